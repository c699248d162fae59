// The start-up's opening of the store, and the busy cursor while the store waits for another
// workstation. Other workstations are other processes or threads with their own SQLite handles.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <thread>

#include "core/app_context.h"
#include "support/server_pass.h"
#include "support/sqlite_access.h"
#include "support/test_context.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {
QByteArray bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another process holding the database in a write transaction until told to end.
struct OtherProcess {
  explicit OtherProcess(const QString& databaseFolder) {
    EXPECT_EQ(pipe(locked), 0);
    EXPECT_EQ(pipe(release), 0);
    pid = fork();
    if (pid == 0) {
      bool ok = false;
      {
        RawConnection h(databaseFolder, Database::Main);
        char c = 0;
        ok = h.exec("BEGIN EXCLUSIVE; INSERT INTO tabbminfo (部门名称) VALUES ('生成中')");
        c = ok ? 'y' : 'n';
        if (write(locked[1], &c, 1) != 1) _exit(2);
        if (read(release[0], &c, 1) != 1) _exit(2);
        h.exec("ROLLBACK");
      }
      _exit(ok ? 0 : 1);
    }
    char c = 0;
    holds = read(locked[0], &c, 1) == 1 && c == 'y';
  }
  int end() {
    char c = 'x';
    EXPECT_EQ(write(release[1], &c, 1), 1);
    int status = 0;
    waitpid(pid, &status, 0);
    for (int fd : {locked[0], locked[1], release[0], release[1]}) close(fd);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int locked[2], release[2];
  pid_t pid = -1;
  bool holds = false;
};
}  // namespace

// The program started while another process holds the database: it says the database is in use
// and offers to try again (Yes tries again, No ends), never that the file is damaged, and it
// leaves both files exactly as they were.
TEST(StoreAtStartUp, ADatabaseHeldByAnotherProcessIsCalledBusyAndLeftUntouched) {
  FILES_ONLY("another process holds SQLite's lock on the file");
  QTemporaryDir dir;
  const QString db = dir.path() + "/database";
  { ASSERT_TRUE(Store::open(db).ok()); }
  const QByteArray main = bytes(db + "/quorvane.db"), organisation = bytes(db + "/roommanage.db");

  OtherProcess other(db);
  ASSERT_TRUE(other.holds);
  RecordingDialogs dialogs;
  const QString busy = "正被其他工作站使用";
  dialogs.expect(Box::Question, "Quorvane", "", true).expect(Box::Question, "Quorvane", "", false);
  EXPECT_EQ(openStoreAtStartUp(db, dialogs, Store::Options{100}), nullptr);
  ASSERT_TRUE(dialogs.allShown());
  ASSERT_EQ(dialogs.shown().size(), 2u);
  for (const ShownBox& box : dialogs.shown()) {
    EXPECT_TRUE(box.text.contains(busy)) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("quorvane.db"));
    EXPECT_TRUE(box.text.contains("重试"));
    EXPECT_FALSE(box.text.contains("损坏"));
  }
  EXPECT_EQ(bytes(db + "/quorvane.db"), main);
  EXPECT_EQ(bytes(db + "/roommanage.db"), organisation);
  EXPECT_EQ(other.end(), 0);
  EXPECT_EQ(bytes(db + "/quorvane.db"), main);

  // Once the other process has ended, trying again opens the store.
  dialogs.clearShown();
  EXPECT_NE(openStoreAtStartUp(db, dialogs, Store::Options{100}), nullptr);
  EXPECT_TRUE(dialogs.shown().empty());
}

// While a save waits for another workstation's lock the busy cursor shows; afterwards it is
// restored, whether the lock came in time or not.
TEST(StoreAtStartUp, WaitingForAnotherWorkstationShowsTheBusyCursor) {
  FILES_ONLY("another process holds SQLite's lock on the file");
  TestContext t;  // a busy timeout of 500 ms
  QVector<int> seen;
  const auto hook = t.store().waitHook();
  t.store().setWaitHook([&](bool waiting) {
    hook(waiting);
    seen << (QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1);
  });
  for (bool released : {true, false}) {
    SCOPED_TRACE(released ? "lock released in time" : "timeout");
    seen.clear();
    std::atomic<bool> holding{false};
    std::thread other([&] {
      RawConnection h(t.databaseFolder(), Database::Main);
      holding = h.exec("BEGIN IMMEDIATE");
      std::this_thread::sleep_for(std::chrono::milliseconds(released ? 150 : 800));
      h.exec("ROLLBACK");
    });
    while (!holding) std::this_thread::yield();
    const auto saved = t.store().insert("tabbminfo", {{"部门名称", "保安"}});
    other.join();
    EXPECT_EQ(saved.ok(), released);
    EXPECT_EQ(seen, (QVector<int>{Qt::WaitCursor, -1}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  }
}
