#include "registers/code_values.h"

#include "registers/field_values.h"

namespace quorvane::codes {

StoreResult<QStringList> orientations(const Store& store) {
  return fieldValues(store, Select(kOrientationTable), kOrientation);
}

StoreResult<QStringList> ownershipTypes(const Store& store) {
  return fieldValues(store, Select(kOwnershipTable), kOwnership);
}

}  // namespace quorvane::codes
