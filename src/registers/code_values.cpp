#include "registers/code_values.h"

#include "data/store.h"
#include "registers/field_values.h"

namespace quorvane::codes {

StoreResult<QStringList> orientations(const Store& store) {
  return fieldValues(store, Select(kOrientationTable), kOrientation);
}

StoreResult<QStringList> ownershipTypes(const Store& store) {
  return fieldValues(store, Select(kOwnershipTable), kOwnership);
}

StoreResult<std::optional<Record>> firstEntry(const Store& store, const TableDef& list) {
  return store.first(Select(list));
}

StoreResult<std::optional<Record>> entryAt(const Store& store, const TableDef& list, qint64 rowid) {
  return store.first(Select(list).where(rowidIs(rowid)));
}

StoreResult<Record> addBlankEntry(Store& store, const TableDef& list) {
  Record entry = blankRecord(list);
  auto rowid = store.insert(list.name, entry);
  if (!rowid) return rowid.error();
  entry.insert(QStringLiteral("rowid"), rowid.value());
  return entry;
}

StoreResult<int> changeEntry(Store& store, const TableDef& list, qint64 rowid, const Record& values) {
  return store.update(list.name, rowidIs(rowid), values);
}

StoreResult<int> removeValue(Store& store, const TableDef& list, const QString& field, const QString& value) {
  return store.removeWithBlanks(list.name, field, value);
}

StoreResult<int> removeBlankEntries(Store& store, const TableDef& list, const QString& field) {
  return store.remove(list.name, isBlank(field));
}

}  // namespace quorvane::codes
