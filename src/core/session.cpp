/*
 * Compares two texts by mode; under Prefix "AB" matches "A", not the reverse.
 */
#include "core/session.h"

#include "data/formats.h"

namespace quorvane {

bool textEquals(const QString& a, const QString& b, CompareMode mode) {
  if (mode == CompareMode::Exact) return sameApartFromTrailingBlanks(a, b);
  return a.startsWith(b);
}

}  // namespace quorvane
