/*
 * Reduces a selection to one field's values or to its first row key, passing store errors on
 * unchanged.
 */
#include "registers/field_values.h"

#include "data/store.h"

namespace quorvane {

StoreResult<QStringList> fieldValues(const Store& store, const Select& selection, const QString& field) {
  auto rows = store.select(selection);
  if (!rows) return rows.error();
  QStringList values;
  values.reserve(rows.value().size());
  // Each record adds one entry, blank and repeated values included, so list positions match the
  // selection's rows.
  for (const Record& r : rows.value()) values << r.value(field).toString();
  return values;
}

StoreResult<std::optional<qint64>> firstRowKey(const Store& store, const Select& selection) {
  auto first = store.first(selection);
  if (!first) return first.error();
  if (!first.value()) return std::optional<qint64>();
  return std::optional<qint64>(first.value()->value(kRowKey).toLongLong());
}

}  // namespace quorvane
