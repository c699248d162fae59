#pragma once
// The office's records checked where they lie, changing nothing: in the files (both opened
// read-only) the engine's own integrity check, then the rules the records keep together; on the
// server that database/server.ini names, the rules in one read-only transaction.
#include <QString>
#include <QVector>

#include "data/store_error.h"

namespace quorvane::admin {

enum class Rule {
  Integrity,      // the engine's own check of a file
  OwnerHouse,     // an owner's house exists, names that owner and is not free
  HouseOwners,    // a house with an owner has exactly one owner
  HouseHead,      // ... and exactly one head of household
  ChargeHouse,    // every charge names an existing house
  NumberForm,     // generated numbers are prefix + at least five digits
  NumberTwice,    // ... and unique in their table
  BlankKey,       // no record with a blank key
};

struct Finding {
  Rule rule;
  QString table;
  QString key;   // the record's key (for a blank key: "第N条记录", its stored position)
  QString text;  // the finding in plain words, key included
};

// Every finding for the database folder; an error when a file cannot be read at all.
StoreResult<QVector<Finding>> check(const QString& databaseFolder);

// The generated numbers: each numbered table's key and the prefix its numbers carry.
struct Numbered {
  QString table, key, prefix, what;
};
const QVector<Numbered>& numberedTables();

}  // namespace quorvane::admin
