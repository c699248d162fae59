#pragma once
// The tables of the table definitions as SQLite files hold them, and the steps that bring a
// file of an earlier version to the form the store relies on, whatever wrote it: files of
// earlier versions of the program and rows other tools wrote. The version reached is kept in
// the file (PRAGMA user_version).
#include <QStringList>

#include "data/store_error.h"
#include "data/table_def.h"

namespace quorvane::sqlite {

class SqliteEngine;

// 1: tables as first created. 2: numbered keys indexed by (length, key); character fields
// without trailing blanks. 3: the indexes over several fields (the charges' lookups of a house).
// 4: typed keys indexed in the program's text order.
constexpr int kCurrentVersion = 4;

// The statements that create the table with every index it has.
QStringList createTableDdl(const TableDef& table);
// The index that finds the largest number of a numbered key: keys shortest first, then in byte
// order ("CREATE INDEX IF NOT EXISTS", so creation and upgrade share it).
QString numberIndexDdl(const TableDef& table);
// The index that lists a typed key in the program's text order (COLLATE STROKE; as above).
QString textOrderIndexDdl(const TableDef& table);
// The index over several fields in this order (as above).
QString compoundIndexDdl(const TableDef& table, const QStringList& fields);

// Runs the steps after the given version on the database, inside the caller's transaction.
StoreStatus upgradeFrom(SqliteEngine& engine, Database db, int version);

}  // namespace quorvane::sqlite
