#!/bin/sh
# usage: make_stroke_table.sh Unihan_IRGSources.txt.bz2 out.inc
# Writes "{0xCODE, STROKES}," lines sorted by code point (Unihan lists them in that order).
set -e
bzcat "$1" | awk -F'\t' '$2 == "kTotalStrokes" && $1 ~ /^U\+/ {
  cp = substr($1, 3); split($3, v, " ");
  printf "{0x%s, %d},\n", cp, v[1] }' > "$2.tmp"
mv "$2.tmp" "$2"
