/*
 * Gives tables described by a TableDef the same insert, overwrite and delete steps, mostly by
 * passing the table's names to the store. The exception is insertIfNew, which checks the key,
 * takes a fresh number if needed and inserts within one transaction.
 */
#include "registers/records.h"

#include "data/store.h"

namespace quorvane::records {

StoreResult<Insertion> insertIfNew(Store& store, const TableDef& table, Record record, const Numbering& numbering,
                                   const Inserter& insert) {
  auto tx = store.transaction(table.database);
  if (!tx) return tx.error();
  const QString key = record.value(table.key).toString();
  auto found = store.first(Select(table).where(equals(table.key, key)));
  if (!found) return found.error();
  // Only a key still equal to the given number may be replaced. If "X5" was given and is taken,
  // key "X5" gets the next number; a different key "X3" that is taken is reported with the
  // existing row key, and nothing is written.
  const bool renumber = !numbering.given.isEmpty() && key == numbering.given;
  if (found.value() && !renumber) return Insertion{false, found.value()->value(kRowKey).toLongLong(), key};
  if (found.value()) {
    auto next = store.nextNumber(table, numbering.prefix);
    if (!next) return next.error();
    record.insert(table.key, next.value());
  }
  // A custom inserter runs inside the open transaction and receives the final key. The records::
  // prefix is needed because the parameter hides the function of the same name.
  auto rowKey = insert ? insert(record) : records::insert(store, table, record);
  if (!rowKey) return rowKey.error();
  if (auto c = tx.value().commit(); !c) return c.error();
  return Insertion{true, rowKey.value(), record.value(table.key).toString()};
}

StoreResult<bool> exists(const Store& store, const TableDef& table, const Condition& where) {
  return store.exists(table.name, where);
}

StoreResult<QString> nextNumber(const Store& store, const TableDef& table, const QString& prefix) {
  return store.nextNumber(table, prefix);
}

StoreResult<qint64> insert(Store& store, const TableDef& table, const Record& record) {
  return store.insert(table.name, record);
}

StoreResult<int> remove(Store& store, const TableDef& table, const QString& key) {
  return store.removeWithBlanks(table.name, table.key, key);
}

StoreResult<int> overwrite(Store& store, const TableDef& table, const QString& key, Record values) {
  values.remove(table.key);
  return store.update(table.name, equals(table.key, key), values);
}

StoreResult<int> insertMissing(Store& store, const TableDef& table, const QVector<Record>& records) {
  return store.insertMissing(table.name, records);
}

}  // namespace quorvane::records
