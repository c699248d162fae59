/*
 * Reaches beneath a Store to its SQLite connection so that tests can run raw SQL, read query plans
 * and trace statements. The helpers taking a Store work on the store's own connection, found
 * through engineOf, while RawConnection opens a separate one on the same file.
 */
#include "support/sqlite_access.h"

#include <sqlite3.h>

#include <QSqlError>

#include "data/engine_access.h"
#include "data/sqlite/sqlite_binding.h"
#include "data/sqlite/sqlite_engine.h"

namespace quorvane::test {
namespace {

const sqlite::SqliteEngine& engineOf(const Store& store) {
  // A cast to a reference throws std::bad_cast when the store runs on another engine, so these
  // helpers are for stores on SQLite files.
  return dynamic_cast<const sqlite::SqliteEngine&>(EngineAccess::engine(store));
}

}  // namespace

sqlite3* rawHandle(const Store& store, Database db) { return engineOf(store).handle(db); }

StoreResult<QSqlQuery> rawExec(const Store& store, Database db, const QString& sql, const QVariantList& binds) {
  QSqlQuery q(engineOf(store).connection(db));
  // Must be set before the query runs; the rows can then be read only once, front to back.
  q.setForwardOnly(true);
  if (!q.prepare(sql)) return StoreError{StoreError::Kind::Other, q.lastError().text()};
  for (const QVariant& v : binds) q.addBindValue(v);
  if (!q.exec()) return StoreError{StoreError::Kind::Other, q.lastError().text()};
  return q;
}

QString explainPlan(const Store& store, Database db, const QString& sql, const QVariantList& binds) {
  // Values not given stay unbound (NULL): the plan does not depend on them.
  sqlite3* h = rawHandle(store, db);
  const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sqlite::SqliteEngine::render(sql)).toUtf8();
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
    sqlite3_finalize(st);
    return QStringLiteral("(no plan: %1)").arg(QString::fromUtf8(sqlite3_errmsg(h)));
  }
  // SQLite numbers parameters from 1, so binds[0] goes to parameter 1.
  for (int i = 0; i < binds.size(); ++i) sqlite::bindValue(st, i + 1, binds[i]);
  // Column 3 of each plan row holds the readable detail.
  QStringList plan;
  while (sqlite3_step(st) == SQLITE_ROW) plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
  sqlite3_finalize(st);
  return plan.join(QStringLiteral(" | "));
}

QStringList statementsRunBy(const Store& store, Database db, const std::function<void()>& call, bool expanded) {
  struct Trace {
    QStringList statements;
    bool expanded;
  } trace{{}, expanded};
  sqlite3* h = rawHandle(store, db);
  sqlite3_trace_v2(
      h, SQLITE_TRACE_STMT,
      [](unsigned, void* out, void* stmt, void*) {
        auto* t = static_cast<Trace*>(out);
        auto* st = static_cast<sqlite3_stmt*>(stmt);
        if (t->expanded) {
          // The expanded text is allocated by SQLite for the caller and has to be released with
          // sqlite3_free; the text from sqlite3_sql belongs to the statement.
          char* sql = sqlite3_expanded_sql(st);
          t->statements << QString::fromUtf8(sql);
          sqlite3_free(sql);
        } else {
          t->statements << QString::fromUtf8(sqlite3_sql(st));
        }
        return 0;
      },
      &trace);
  call();
  // The callback writes into the local trace, so it must be removed before this function returns.
  sqlite3_trace_v2(h, 0, nullptr, nullptr);
  return trace.statements;
}

RawConnection::RawConnection(const QString& databaseFolder, Database db) {
  const QByteArray file = (databaseFolder + QLatin1Char('/') + databaseFileName(db)).toUtf8();
  if (sqlite3_open(file.constData(), &handle_) != SQLITE_OK) {
    // sqlite3_open usually hands out a handle even when it fails, and that too must be closed. The
    // null left behind makes ok() and exec() return false.
    sqlite3_close(handle_);
    handle_ = nullptr;
  }
}

RawConnection::~RawConnection() { sqlite3_close(handle_); }

bool RawConnection::exec(const char* sql) { return handle_ && sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

}  // namespace quorvane::test
