#include "data/schema_upgrade.h"

#include <QSqlQuery>

namespace quorvane {
namespace {

// 1: tables as first created. 2: numbered keys indexed by (length, key); character fields
// without trailing blanks. 3: the indexes over several fields (the charges' lookups of a house).
// 4: typed keys indexed in the program's text order.
constexpr int kCurrentVersion = 4;

StoreResult<int> fileVersion(Store& store, Database db) {
  auto q = store.exec(db, QStringLiteral("PRAGMA user_version"));
  if (!q) return q.error();
  return q.value().next() ? q.value().value(0).toInt() : 0;
}

// The characters the store trims from the end of a character value when it writes one, as an
// SQL text (none of them is a quote).
const QString& blanks() {
  static const QString literal = [] {
    QString set;
    for (char32_t c = 0; c < 0x10000; ++c)
      if (QChar(c).isSpace()) set += QChar(c);
    return QLatin1Char('\'') + set + QLatin1Char('\'');
  }();
  return literal;
}

// Every character field of the table without trailing blanks, as the store writes them. A key
// whose trimmed form another record already holds keeps its blanks (UPDATE OR IGNORE skips the
// clash): no record is lost, and the store's equality still finds it.
StoreStatus trimCharacterFields(Store& store, const TableDef& t) {
  QStringList sets, changed;
  for (const FieldDef& f : t.fields) {
    if (f.kind != FieldKind::Character || (t.uniqueKey && f.name == t.key)) continue;
    const QString q = quoteName(f.name);
    sets << QStringLiteral("%1 = rtrim(%1, %2)").arg(q, blanks());
    changed << QStringLiteral("%1 <> rtrim(%1, %2)").arg(q, blanks());
  }
  const QString table = quoteName(t.name);
  if (!sets.isEmpty()) {
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                            .arg(table, sets.join(QStringLiteral(", ")), changed.join(QStringLiteral(" OR ")));
    if (auto r = store.exec(t.database, sql); !r) return r.error();
  }
  if (t.uniqueKey) {
    const QString k = quoteName(t.key);
    const QString sql = QStringLiteral("UPDATE OR IGNORE %1 SET %2 = rtrim(%2, %3) WHERE %2 <> rtrim(%2, %3)").arg(table, k, blanks());
    if (auto r = store.exec(t.database, sql); !r) return r.error();
  }
  return done();
}

}  // namespace

QString numberIndexDdl(const TableDef& t) {
  const QString k = quoteName(t.key);
  return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (length(%3), %3)")
      .arg(quoteName(t.numberIndexName()), quoteName(t.name), k);
}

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

StoreStatus upgradeDatabase(Store& store, Database db) {
  auto before = fileVersion(store, db);
  if (!before) return before.error();
  if (before.value() >= kCurrentVersion) return done();  // the usual opening: one pragma read

  auto tx = store.transaction(db);
  if (!tx) return tx.error();
  // Another workstation may have upgraded the file while this one waited for the write lock.
  auto version = fileVersion(store, db);
  if (!version) return version.error();
  if (version.value() < kCurrentVersion) {
    for (const TableDef& t : allTables()) {
      if (t.database != db) continue;
      if (t.numberedKey)
        if (auto r = store.exec(db, numberIndexDdl(t)); !r) return r.error();
      if (version.value() < 2)
        if (StoreStatus s = trimCharacterFields(store, t); !s) return s;
      for (const QStringList& fields : t.compoundIndexes)
        if (auto r = store.exec(db, compoundIndexDdl(t, fields)); !r) return r.error();
      if (t.keyInTextOrder())
        if (auto r = store.exec(db, textOrderIndexDdl(t)); !r) return r.error();
    }
    if (auto r = store.exec(db, QStringLiteral("PRAGMA user_version=%1").arg(kCurrentVersion)); !r) return r.error();
  }
  return tx.value().commit();
}

}  // namespace quorvane
