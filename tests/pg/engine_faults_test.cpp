// Faults of a server as the store reports them: a password in server.ini, a server not reached or
// refusing the login at start-up, another workstation holding a table, a connection that breaks.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/app_context.h"
#include "pg/engine_support.h"
#include "support/recording_dialogs.h"
#include "support/test_context.h"

using namespace quorvane;
using namespace quorvane::test;

using EngineFaults = EngineTest;

namespace {

StoreResult<std::shared_ptr<Store>> openWith(const QString& databaseFolder, const QString& conninfo) {
  writeServerIni(databaseFolder, conninfo);
  return Store::open(databaseFolder, Store::Options{300});
}

// Ends every connection of the program to this test's database, as an administrator or a
// server restart would.
void terminateOthers(PgConnection& c) {
  c.rows("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()");
}

}  // namespace

TEST_F(EngineFaults, ConnectionStringsThatCannotServeAreRefusedInTheirOwnWords) {
  QTemporaryDir dir;
  const QString folder = dir.path() + "/database";
  // A password stays out of the program folder: refused, saying where passwords go.
  auto withPassword = openWith(folder, conninfo() + " password=geheim");
  ASSERT_FALSE(withPassword.ok());
  EXPECT_TRUE(withPassword.error().message.contains("server.ini"));
  EXPECT_TRUE(withPassword.error().message.contains(".pgpass"));
  EXPECT_FALSE(withPassword.error().message.contains("geheim"));

  // No server where the string points: named, and the start-up offers to try again.
  const QString nowhere = "host=" + dir.path() + "/no-server port=5432 dbname=办公室 user=quorvane";
  auto unreachable = openWith(folder, nowhere);
  ASSERT_FALSE(unreachable.ok());
  EXPECT_EQ(unreachable.error().kind, StoreError::Kind::ServerUnreachable);
  EXPECT_TRUE(unreachable.error().message.contains(dir.path() + "/no-server"));
  EXPECT_TRUE(unreachable.error().message.contains("办公室"));
  RecordingDialogs dialogs;
  dialogs.expect(Box::Question, "Quorvane", "", false);
  EXPECT_EQ(openStoreAtStartUp(folder, dialogs, Store::Options{300}), nullptr);
  ASSERT_TRUE(dialogs.allShown());
  EXPECT_TRUE(dialogs.shown().back().text.contains("重试"));

  // A role the server does not know: refused in its own words, and the start-up ends.
  auto refused = openWith(folder, conninfo() + " user=nobody_here");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().kind, StoreError::Kind::LoginRefused);
  EXPECT_TRUE(refused.error().message.contains("nobody_here"));
  dialogs.clearShown();
  dialogs.expect(Box::Error, "Quorvane", "");
  EXPECT_EQ(openStoreAtStartUp(folder, dialogs, Store::Options{300}), nullptr);
  ASSERT_TRUE(dialogs.allShown());
  EXPECT_TRUE(dialogs.shown().back().text.contains("拒绝"));

  // A role that may log in but not make the program's schemas: told as missing rights.
  ASSERT_EQ(db().run("CREATE ROLE clerk_without_rights LOGIN"), "");
  auto noRights = openWith(folder, conninfo() + " user=clerk_without_rights");
  ASSERT_FALSE(noRights.ok());
  EXPECT_EQ(noRights.error().kind, StoreError::Kind::NoRights);
  EXPECT_TRUE(noRights.error().message.contains("clerk_without_rights"));
  db().run("DROP ROLE clerk_without_rights");
}

TEST_F(EngineFaults, ADeletionWhileAnotherWorkstationHoldsTheTableIsBusyAndChangesNothing) {
  auto store = openOnServer(300);
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->insert("tabbminfo", {{"部门名称", "财务"}}).ok());
  std::vector<bool> told;
  store->setWaitHook([&](bool waiting) { told.push_back(waiting); });
  // Another program writes to the table and keeps its transaction open.
  ASSERT_EQ(db().run("BEGIN; UPDATE quorvane.tabbminfo SET \"部门名称\" = '财务'"), "");
  auto removed = store->removeWithBlanks("tabbminfo", "部门名称", "财务");
  ASSERT_FALSE(removed.ok());
  EXPECT_EQ(removed.error().kind, StoreError::Kind::Busy);
  EXPECT_TRUE(removed.error().message.contains("其他用户使用"));
  EXPECT_EQ(told, (std::vector<bool>{true, false}));  // the busy cursor while it waited
  ASSERT_EQ(db().run("COMMIT"), "");
  EXPECT_EQ(store->count(Select("tabbminfo")).value(), 1);
  EXPECT_EQ(store->removeWithBlanks("tabbminfo", "部门名称", "财务").value(), 1);
}

TEST_F(EngineFaults, ABrokenConnectionIsToldAndNeverTakenForSuccess) {
  auto store = openOnServer();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->insert("tabbminfo", {{"部门名称", "甲"}}).ok());

  // A read is tried once more on a new connection.
  terminateOthers(db());
  auto n = store->count(Select("tabbminfo"));
  ASSERT_TRUE(n.ok()) << n.error().message.toStdString();
  EXPECT_EQ(n.value(), 1);

  // A write is not repeated: its outcome is unknown and the message says so.
  terminateOthers(db());
  auto inserted = store->insert("tabbminfo", {{"部门名称", "乙"}});
  ASSERT_FALSE(inserted.ok());
  EXPECT_EQ(inserted.error().kind, StoreError::Kind::ConnectionLost);
  EXPECT_TRUE(inserted.error().message.contains("无法确定刚才的保存是否已完成"));

  // Inside a transaction nothing more runs once the connection broke, and nothing is kept.
  {
    auto tx = store->transaction(Database::Main);
    ASSERT_TRUE(tx.ok());
    ASSERT_TRUE(store->insert("tabbminfo", {{"部门名称", "丙"}}).ok());
    terminateOthers(db());
    EXPECT_EQ(store->insert("tabbminfo", {{"部门名称", "丁"}}).error().kind, StoreError::Kind::ConnectionLost);
    EXPECT_EQ(store->insert("tabbminfo", {{"部门名称", "戊"}}).error().kind, StoreError::Kind::ConnectionLost);
    EXPECT_FALSE(tx.value().commit().ok());
  }
  // The next action works on a new connection.
  ASSERT_TRUE(store->insert("tabbminfo", {{"部门名称", "己"}}).ok());
  EXPECT_EQ(db().rows("SELECT \"部门名称\" FROM quorvane.tabbminfo ORDER BY rowid"), (QVector<QStringList>{{"甲"}, {"己"}}));
}

TEST_F(EngineFaults, TwoWorkstationsNumberingAtOnceKeepEveryRecordWithItsOwnNumber) {
  auto first = openOnServer(5000);
  auto second = openOnServer(5000);
  ASSERT_TRUE(first && second);
  std::atomic<int> failed{0};
  auto save = [&](Store* s) {
    for (int i = 0; i < 40; ++i)
      if (!s->insertNumbered("tabtsinfo", {}, "TS").ok()) ++failed;
  };
  std::thread a(save, first.get()), b(save, second.get());
  a.join();
  b.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(db().rows("SELECT count(*), count(DISTINCT \"投诉编号\"), max(\"投诉编号\") FROM quorvane.tabtsinfo"),
            (QVector<QStringList>{{"80", "80", "TS00080"}}));
}
