/*
 * Ties a temporary program folder to the test's server database and watches, over the test's own
 * connection, the server processes that stores and forked children get there. A kill test lists
 * backends() before startChild(), so that awaitBackend() can leave those out and find the child's
 * process. After the kill, waitForChild() reaps the child and awaitGone() polls until the server
 * has dropped its process too. shutDown() and startUp() keep down_ for TearDown().
 */
#include "server_store.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>

#include "support/server_pass.h"

namespace quorvane::test {

void ServerStoreTest::SetUp() {
  PgTest::SetUp();
  // A fatal failure in the base SetUp returns only from that function, so it has to be asked for
  // here.
  if (HasFatalFailure()) return;
  ASSERT_TRUE(nameServerDatabase(databaseFolder(), conninfo()));
}

void ServerStoreTest::TearDown() {
  if (down_) {
    EXPECT_EQ(cluster().startUp(), "");
    reconnect();
  }
  PgTest::TearDown();
}

void ServerStoreTest::shutDown() {
  ASSERT_EQ(cluster().shutDown(), "");
  down_ = true;
}

void ServerStoreTest::startUp() {
  ASSERT_EQ(cluster().startUp(), "");
  // Cleared before the reconnect: if that fails, TearDown() does not start a running server again.
  down_ = false;
  ASSERT_TRUE(reconnect());
}

bool ServerStoreTest::reconnect() {
  PQreset(db().get());
  return db().ok();
}

std::shared_ptr<Store> ServerStoreTest::openStore(int busyTimeoutMs) {
  auto store = Store::open(databaseFolder(), Store::Options{busyTimeoutMs});
  EXPECT_TRUE(store.ok()) << store.error().message.toStdString();
  if (!store.ok()) return nullptr;
  EXPECT_TRUE(store.value()->onServer());
  return store.value();
}

pid_t ServerStoreTest::startChild(const std::function<int()>& work) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(work());  // no destructors: the parent's connections stay the parent's
  EXPECT_GT(pid, 0);
  return pid;
}

int ServerStoreTest::waitForChild(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1000;
  // Exit code 2 gives 2, SIGKILL gives -9; -1000 lies outside both ranges.
  return WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? -WTERMSIG(status) : -1000;
}

QStringList ServerStoreTest::backends(const QString& condition, const QStringList& except) {
  QStringList pids;
  // Inside a transaction the server keeps the activity it showed first: asked afresh each time.
  db().rows(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
  // The parentheses around %1 keep an OR in the condition from getting past the database and pid
  // filters.
  const auto rows = db().rows(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                                             "AND pid <> pg_backend_pid() AND (%1)")
                                  .arg(condition));
  for (const QStringList& r : rows)
    if (!except.contains(r.value(0))) pids << r.value(0);
  return pids;
}

QString ServerStoreTest::awaitBackend(const QString& condition, const QStringList& except, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < timeoutMs) {
    const QStringList found = backends(condition, except);
    if (!found.isEmpty()) return found.first();
    QThread::msleep(2);
  }
  return {};
}

bool ServerStoreTest::awaitGone(const QString& pid, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < timeoutMs) {
    if (!backends(QStringLiteral("true")).contains(pid)) return true;
    QThread::msleep(5);
  }
  return false;
}

qint64 ServerStoreTest::rowsOf(const QString& table) {
  const auto rows = db().rows(QStringLiteral("SELECT count(*) FROM quorvane.%1").arg(table));
  // -1 tells a count that brought no row from an empty table's 0.
  return rows.isEmpty() ? -1 : rows.first().value(0).toLongLong();
}

}  // namespace quorvane::test
