#pragma once
// The save policy of a registration screen over any table with a key: a new key is inserted;
// an existing key is found (the screen asks before overwriting it); a generated number taken
// meanwhile by another workstation is replaced by the next free one.
#include <QString>
#include <QVector>
#include <functional>

#include "data/query.h"
#include "data/record.h"
#include "data/store_error.h"
#include "data/table_def.h"

namespace quorvane {
class Store;
}

namespace quorvane::records {

// The outcome of an insert attempt: the record went in, or its key exists already.
struct Insertion {
  bool inserted = false;
  qint64 rowKey = -1;  // of the record inserted, or of the record holding the key
  QString key;        // the key the record went in under (a renumbered one included)
};

// A generated key: the number given when the adding began and the prefix of its numbers.
struct Numbering {
  QString given;  // empty for typed and composed keys
  QString prefix;
};

// Inserts the record when its key is new, all in one transaction. While the key is still the
// given number and that number is taken meanwhile, the next free number is formed in the same
// transaction, so no record is ever overwritten unseen.
// The insert itself may be the caller's (a screen that writes more than the record, or writes it
// otherwise); it runs inside the same transaction and returns the new record's row key.
using Inserter = std::function<StoreResult<qint64>(const Record&)>;
StoreResult<Insertion> insertIfNew(Store& store, const TableDef& table, Record record, const Numbering& numbering = {},
                                   const Inserter& insert = {});
// Whether any record of the table matches the condition.
StoreResult<bool> exists(const Store& store, const TableDef& table, const Condition& where);
// The number an added record of a generated key is given: the prefix and the next free digits.
StoreResult<QString> nextNumber(const Store& store, const TableDef& table, const QString& prefix);
// Inserts the record as it stands; returns its row key (the plain insert of insertIfNew).
StoreResult<qint64> insert(Store& store, const TableDef& table, const Record& record);
// Deletes the record holding the key together with every record whose key is blank.
StoreResult<int> remove(Store& store, const TableDef& table, const QString& key);
// Sets every field of the values but the key in the record holding the key.
StoreResult<int> overwrite(Store& store, const TableDef& table, const QString& key, Record values);

// Generation: inserts, in one transaction and in the given order, every record whose key is not
// in the table yet; the records whose key exists keep their stored values. Returns how many
// went in.
StoreResult<int> insertMissing(Store& store, const TableDef& table, const QVector<Record>& records);

}  // namespace quorvane::records
