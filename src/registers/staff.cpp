/*
 * Builds the staff queries. firstFound reuses the ordered one, so its first row is the first by
 * staff number.
 */
#include "registers/staff.h"

#include "registers/field_values.h"

namespace quorvane::staff {

Select all() { return Select(kTable); }

Select found(const Condition& where) { return Select(kTable).where(where).orderByKey(kNumber); }

StoreResult<std::optional<qint64>> firstFound(const Store& store, const Condition& where) {
  return firstRowKey(store, found(where));
}

}  // namespace quorvane::staff
