#pragma once
// The program's store on the test's server database: a program folder whose database/server.ini
// names the database PgTest made, the stores opened on it (in this process or in a child made
// by fork) and the server's view of their connections.
#include <sys/types.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "data/store.h"
#include "support/pg_cluster.h"

namespace quorvane::test {

class ServerStoreTest : public PgTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  QString programFolder() const { return dir_.path(); }
  QString databaseFolder() const { return dir_.filePath(QStringLiteral("database")); }
  // The store as the program opens it on the folder (it makes the tables at its first start).
  std::shared_ptr<Store> openStore(int busyTimeoutMs = 2000);

  // Runs `work` in a child process of its own (its own store, its own connections); the exit
  // code is the work's result (0: done).
  pid_t startChild(const std::function<int()>& work);
  // Waits for the child's end: its exit code, or -signal when a signal ended it.
  int waitForChild(pid_t pid);

  // The server processes serving the test's database, other than the test's own connection and
  // those listed, that meet the condition on pg_stat_activity (e.g. "wait_event_type = 'Lock'").
  QStringList backends(const QString& condition = QStringLiteral("true"), const QStringList& except = {});
  // Waits up to timeoutMs until such a backend is there; its pid, or "" when none came.
  QString awaitBackend(const QString& condition, const QStringList& except = {}, int timeoutMs = 20000);
  // Waits up to timeoutMs until the backend is gone; false when it is still there.
  bool awaitGone(const QString& pid, int timeoutMs = 20000);
  // The rows of a table of schema quorvane, counted on the test's own connection.
  qint64 rowsOf(const QString& table);

  // The server stopped as an administrator stops it (every connection ends) and started again;
  // the test's own connection is made anew. A test that fails with the server down leaves it
  // running for the next.
  void shutDown();
  void startUp();
  // The test's own connection made anew after its server process ended.
  bool reconnect();

 private:
  QTemporaryDir dir_;
  bool down_ = false;
};

}  // namespace quorvane::test
