#pragma once
// Brings a database file to the form the store relies on, whatever wrote it: files of earlier
// versions of the program and rows other tools wrote. Each step runs once per file; the
// version reached is kept in the file (PRAGMA user_version).
#include "data/store.h"

namespace quorvane {

// The index that finds the largest number of a numbered key: keys shortest first, then in byte
// order ("CREATE INDEX IF NOT EXISTS", so creation and upgrade share it).
QString numberIndexDdl(const TableDef& table);
// The index that lists a typed key in the program's text order (COLLATE STROKE; "CREATE INDEX IF
// NOT EXISTS", as above).
QString textOrderIndexDdl(const TableDef& table);
// The index over several fields in this order ("CREATE INDEX IF NOT EXISTS", as above).
QString compoundIndexDdl(const TableDef& table, const QStringList& fields);

// Runs the steps the file has not had yet, each database in one write transaction: it happens
// whole or not at all, and a second workstation opening at the same time waits and finds it done.
StoreStatus upgradeDatabase(Store& store, Database db);

}  // namespace quorvane
