#include "registers/staff.h"

#include "data/store.h"

namespace quorvane::staff {

Select all() { return Select(kTable); }

Select found(const Condition& where) { return Select(kTable).where(where).orderByKey(kNumber); }

StoreResult<std::optional<Record>> firstFound(const Store& store, const Condition& where) {
  return store.first(found(where));
}

}  // namespace quorvane::staff
