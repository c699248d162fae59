#include "registers/field_values.h"

#include "data/store.h"

namespace quorvane {

StoreResult<QStringList> fieldValues(const Store& store, const Select& selection, const QString& field) {
  auto rows = store.select(selection);
  if (!rows) return rows.error();
  QStringList values;
  values.reserve(rows.value().size());
  for (const Record& r : rows.value()) values << r.value(field).toString();
  return values;
}

}  // namespace quorvane
