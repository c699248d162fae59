# Generates the stroke-count table of Chinese characters from Unihan's kTotalStrokes
# (first value: the mainland count) in Debian's unicode-data package.
set(UNIHAN_IRG /usr/share/unicode/Unihan_IRGSources.txt.bz2 CACHE FILEPATH "Unihan IRG sources (bzip2)")
if(NOT EXISTS ${UNIHAN_IRG})
  message(FATAL_ERROR "Unihan data not found at ${UNIHAN_IRG}; install Debian's unicode-data")
endif()
set(STROKE_TABLE_INC ${CMAKE_BINARY_DIR}/generated/stroke_table.inc)
add_custom_command(
  OUTPUT ${STROKE_TABLE_INC}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND sh ${CMAKE_SOURCE_DIR}/cmake/make_stroke_table.sh ${UNIHAN_IRG} ${STROKE_TABLE_INC}
  DEPENDS ${UNIHAN_IRG} ${CMAKE_SOURCE_DIR}/cmake/make_stroke_table.sh
  COMMENT "Generating the stroke-count table from Unihan"
  VERBATIM)
add_custom_target(stroke_table DEPENDS ${STROKE_TABLE_INC})
