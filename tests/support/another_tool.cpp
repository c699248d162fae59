/*
 * Runs plain SQL on a test's database and returns the rows as texts. A store on files goes through
 * rawExec; a store on the server gets its own libpq connection for the one call, opened from the
 * connection string in the store's folder.
 */
#include "support/another_tool.h"

#include <QFile>
#include <QSqlRecord>

#include "data/postgres/pg_schema.h"
#include "support/pg_cluster.h"
#include "support/sqlite_access.h"

namespace quorvane::test {
namespace {

// The connection string server.ini of the store's database folder names.
QString serverConnection(const Store& store) {
  QFile ini(store.folder() + QStringLiteral("/server.ini"));
  if (!ini.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  const QString prefix = QStringLiteral("connection=");
  for (const QString& line : QString::fromUtf8(ini.readAll()).split(QLatin1Char('\n')))
    if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed();
  return {};
}

StoreError failure(const QString& message) { return StoreError{StoreError::Kind::Other, message}; }

}  // namespace

StoreResult<QVector<QStringList>> anotherTool(const Store& store, Database db, const QString& sql) {
  if (!store.onServer()) {
    auto q = rawExec(store, db, sql);
    QVector<QStringList> rows;
    if (!q) return q.error();
    while (q.value().next()) {
      QStringList cells;
      // An SQL NULL turns into a null QString here, as textsOf() does for the server.
      for (int c = 0; c < q.value().record().count(); ++c) cells << q.value().value(c).toString();
      rows << cells;
    }
    return rows;
  }
  PgConnection c(serverConnection(store));
  if (!c.ok()) return failure(c.error());
  // Unqualified table names resolve through this path, so it must be set on the same connection
  // before the statement runs.
  if (QString failed = c.run(QStringLiteral("SET search_path TO ") + postgres::schemaName(db)); !failed.isEmpty())
    return failure(failed);
  // PQexec accepts several statements in one string but hands back only the last result.
  PgResult r(PQexec(c.get(), sql.toUtf8().constData()), &PQclear);
  if (!succeeded(r.get())) return failure(c.error());
  return textsOf(r.get());
}

QStringList firstColumn(const StoreResult<QVector<QStringList>>& rows) {
  QStringList out;
  // A failed result gives an empty list, just like a query without rows.
  if (rows)
    for (const QStringList& r : rows.value()) out << r.value(0);
  return out;
}

}  // namespace quorvane::test
