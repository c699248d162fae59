/*
 * Builds the SQL that creates a table with its indexes and runs the steps that bring an older file
 * to the current form. Creation and upgrade share the builders of the numbered, text-order and
 * compound indexes, so both give the same index under the same name. The upgrade takes the tables
 * of one database in turn and records the new version last. It opens no transaction itself and
 * stops at the first error, leaving the caller to roll back.
 */
#include "data/sqlite/sqlite_schema.h"

#include "data/formats.h"
#include "data/query.h"
#include "data/sqlite/sqlite_engine.h"

namespace quorvane::sqlite {
namespace {

// Texts and figures are never NULL and default to their empty value, so an insert may leave them
// out; a date left out is NULL. Numeric with 0 decimals becomes INTEGER, with 2 it becomes REAL.
QString columnType(const FieldDef& f) {
  switch (f.kind) {
    case FieldKind::Character:
    case FieldKind::Memo:
      return QStringLiteral("TEXT NOT NULL DEFAULT ''");
    case FieldKind::Numeric:
      return f.decimals == 0 ? QStringLiteral("INTEGER NOT NULL DEFAULT 0") : QStringLiteral("REAL NOT NULL DEFAULT 0");
    case FieldKind::Date:
      return QStringLiteral("TEXT");
    case FieldKind::Logical:
      return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
  }
  return QStringLiteral("TEXT");
}

// The characters the store trims from the end of a character value when it writes one
// (formats.h), as an SQL text (none of them is a quote).
const QString& blanks() {
  static const QString literal = QLatin1Char('\'') + blankCharacters() + QLatin1Char('\'');
  return literal;
}

StoreStatus run(SqliteEngine& engine, Database db, const QString& sql) {
  if (auto r = engine.run(db, sql, {}); !r) return r.error();
  return done();
}

// Every character field of the table without trailing blanks, as the store writes them. A key
// whose trimmed form another record already holds keeps its blanks (UPDATE OR IGNORE skips the
// clash): no record is lost, and the store's equality still finds it.
StoreStatus trimCharacterFields(SqliteEngine& engine, const TableDef& t) {
  QStringList sets, changed;
  for (const FieldDef& f : t.fields) {
    // A unique key is left to the second statement, since one clash here would fail the whole
    // update.
    if (f.kind != FieldKind::Character || (t.uniqueKey && f.name == t.key)) continue;
    const QString q = quoteName(f.name);
    sets << QStringLiteral("%1 = rtrim(%1, %2)").arg(q, blanks());
    // Limits the update to rows where some field really ends in a blank; a NULL compares as NULL
    // and doesn't count.
    changed << QStringLiteral("%1 <> rtrim(%1, %2)").arg(q, blanks());
  }
  const QString table = quoteName(t.name);
  // Without a field to trim the SET list would be empty, which is not valid SQL.
  if (!sets.isEmpty()) {
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(table, sets.join(QStringLiteral(", ")), changed.join(QStringLiteral(" OR ")));
    if (StoreStatus s = run(engine, t.database, sql); !s) return s;
  }
  // Kept apart from the other fields because OR IGNORE skips the whole row, which would leave its
  // other fields untrimmed too.
  if (t.uniqueKey) {
    const QString k = quoteName(t.key);
    const QString sql = QStringLiteral("UPDATE OR IGNORE %1 SET %2 = rtrim(%2, %3) WHERE %2 <> rtrim(%2, %3)").arg(table, k, blanks());
    if (StoreStatus s = run(engine, t.database, sql); !s) return s;
  }
  return done();
}

}  // namespace

// The statements must run in list order, as the indexes need the table to exist.
QStringList createTableDdl(const TableDef& t) {
  QStringList cols;
  for (const FieldDef& f : t.fields) cols << quoteName(f.name) + QLatin1Char(' ') + columnType(f);
  QStringList ddl{QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(t.name), cols.join(QStringLiteral(", ")))};
  // When the key is unique, this index is also what insertMissing's ON CONFLICT on the key relies
  // on.
  if (!t.key.isEmpty())
    ddl << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
               .arg(t.uniqueKey ? QStringLiteral("UNIQUE ") : QString(), quoteName(t.name + QLatin1Char('_') + t.key),
                    quoteName(t.name), quoteName(t.key));
  for (const QString& ix : t.indexes)
    ddl << QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(quoteName(t.name + QLatin1Char('_') + ix), quoteName(t.name), quoteName(ix));
  if (t.numberedKey) ddl << numberIndexDdl(t);
  if (t.keyInTextOrder()) ddl << textOrderIndexDdl(t);
  for (const QStringList& fields : t.compoundIndexes) ddl << compoundIndexDdl(t, fields);
  return ddl;
}

// Length comes first because byte order alone puts "P100000" before "P99999"; with lengths 7 and 6
// the larger number sorts last, where largestKey starts looking.
QString numberIndexDdl(const TableDef& t) {
  const QString k = quoteName(t.key);
  return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (length(%3), %3)")
      .arg(quoteName(t.numberIndexName()), quoteName(t.name), k);
}

// STROKE must be registered on the connection before this runs, or SQLite rejects the statement.
QString textOrderIndexDdl(const TableDef& t) {
  return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3 COLLATE STROKE)")
      .arg(quoteName(t.textOrderIndexName()), quoteName(t.name), quoteName(t.key));
}

QString compoundIndexDdl(const TableDef& t, const QStringList& fields) {
  QStringList cols;
  for (const QString& f : fields) cols << quoteName(f);
  return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
      .arg(quoteName(t.name + QLatin1Char('_') + fields.join(QLatin1Char('_'))), quoteName(t.name),
           cols.join(QStringLiteral(", ")));
}

// Index steps run whatever the version, since IF NOT EXISTS passes over those already there; only
// the trimming depends on it.
StoreStatus upgradeFrom(SqliteEngine& engine, Database db, int version) {
  for (const TableDef& t : allTables()) {
    if (t.database != db) continue;
    if (t.numberedKey)
      if (StoreStatus s = run(engine, db, numberIndexDdl(t)); !s) return s;
    if (version < 2)
      if (StoreStatus s = trimCharacterFields(engine, t); !s) return s;
    for (const QStringList& fields : t.compoundIndexes)
      if (StoreStatus s = run(engine, db, compoundIndexDdl(t, fields)); !s) return s;
    if (t.keyInTextOrder())
      if (StoreStatus s = run(engine, db, textOrderIndexDdl(t)); !s) return s;
  }
  return run(engine, db, QStringLiteral("PRAGMA user_version=%1").arg(kCurrentVersion));
}

}  // namespace quorvane::sqlite
