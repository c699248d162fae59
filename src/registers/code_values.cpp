/*
 * Reads the short value lists and edits them through the store. The two list readers fix their
 * table and field themselves, while the editing functions take the list's definition from the
 * caller and so serve any code table. Changing addresses one entry by its row key; the removals
 * select by field value and can therefore delete several entries at once.
 */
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

StoreResult<std::optional<Record>> entryAt(const Store& store, const TableDef& list, qint64 rowKey) {
  return store.first(Select(list).where(rowKeyIs(rowKey)));
}

StoreResult<Record> addBlankEntry(Store& store, const TableDef& list) {
  Record entry = blankRecord(list);
  auto rowKey = store.insert(list.name, entry);
  if (!rowKey) return rowKey.error();
  // The key exists only after the insert, so it is added to the record here; the caller can then
  // pass it on to entryAt or changeEntry.
  entry.insert(kRowKey, rowKey.value());
  return entry;
}

StoreResult<int> changeEntry(Store& store, const TableDef& list, qint64 rowKey, const Record& values) {
  return store.update(list.name, rowKeyIs(rowKey), values);
}

StoreResult<int> removeValue(Store& store, const TableDef& list, const QString& field, const QString& value) {
  return store.removeWithBlanks(list.name, field, value);
}

StoreResult<int> removeBlankEntries(Store& store, const TableDef& list, const QString& field) {
  return store.remove(list.name, isBlank(field));
}

}  // namespace quorvane::codes
