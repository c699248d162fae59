#pragma once
// The SQLite engine behind a test's store, for the tests of the engine itself: query plans, the
// statements a call runs, raw statements (triggers, pragmas, rows another tool writes) and a
// second connection of another process's kind.
#include <QSqlQuery>
#include <QStringList>
#include <functional>

#include "data/store.h"

struct sqlite3;

namespace quorvane::test {

// The store's own connection to the database.
sqlite3* rawHandle(const Store& store, Database db);
// Runs one statement as it stands on the store's connection (rows read through the query).
StoreResult<QSqlQuery> rawExec(const Store& store, Database db, const QString& sql, const QVariantList& binds = {});
// The query plan SQLite gives for the statement (the builders' markers rendered), its details
// joined with " | ".
QString explainPlan(const Store& store, Database db, const QString& sql, const QVariantList& binds = {});
// The statements a call runs on the store's connection, as SQLite ran them (bound values in place
// when expanded).
QStringList statementsRunBy(const Store& store, Database db, const std::function<void()>& call, bool expanded = false);

// A connection of its own to a database file of the folder, as another workstation's program or
// another tool opens it; closed with the object.
class RawConnection {
 public:
  RawConnection(const QString& databaseFolder, Database db);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  bool ok() const { return handle_ != nullptr; }
  // Runs statements; true when they all succeed.
  bool exec(const char* sql);

 private:
  sqlite3* handle_ = nullptr;
};

}  // namespace quorvane::test
