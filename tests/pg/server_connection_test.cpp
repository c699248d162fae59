// Connections that break under an open store: the server stopped and started, the server down,
// and a connection an administrator ends while a save waits on the server (connections ended
// between actions: engine_faults_test.cpp). None is ever reported as success, a save whose
// outcome is unknown is not made again behind the user's back, and the next action works once
// the server is there.
#include <gtest/gtest.h>

#include <QThread>
#include <future>

#include "server_store.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

using Kind = StoreError::Kind;

const QString kTable = QStringLiteral("tabsmoney");

Record charge(const QString& number) { return {{QStringLiteral("水表编号"), number}, {QStringLiteral("户主姓名"), QStringLiteral("张三")}}; }

StoreResult<qint64> save(Store& store, const QString& number) { return store.insert(kTable, charge(number)); }

qint64 stored(Store& store, const QString& number) {
  return store.count(Select(kTable).where(equals(QStringLiteral("水表编号"), number))).value();
}

// Both kinds a broken connection is told by, with a message for the user.
::testing::AssertionResult brokenConnection(const StoreError& e) {
  if ((e.kind == Kind::ConnectionLost || e.kind == Kind::ServerUnreachable) && !e.message.isEmpty())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "kind " << int(e.kind) << ": " << e.message.toStdString();
}

}  // namespace

using ServerConnection = ServerStoreTest;

TEST_F(ServerConnection, AfterARestartASaveIsToldAsLostAndTheNextOneIsKept) {
  auto store = openStore();
  ASSERT_TRUE(store);
  ASSERT_TRUE(save(*store, "SB00001").ok());
  shutDown();
  startUp();

  // The connection the save would go through broke: told, never as success, and not made again
  // on a new connection.
  auto lost = save(*store, "SB00002");
  ASSERT_FALSE(lost.ok());
  EXPECT_TRUE(brokenConnection(lost.error()));
  auto next = save(*store, "SB00003");
  ASSERT_TRUE(next.ok()) << next.error().message.toStdString();
  EXPECT_EQ(stored(*store, "SB00001"), 1);
  EXPECT_EQ(stored(*store, "SB00002"), 0);
  EXPECT_EQ(stored(*store, "SB00003"), 1);
}

TEST_F(ServerConnection, AfterARestartAReadTriesOnceMoreOnANewConnection) {
  auto store = openStore();
  ASSERT_TRUE(store);
  ASSERT_TRUE(save(*store, "SB00001").ok());
  shutDown();
  startUp();
  auto rows = store->select(Select(kTable));
  ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
  ASSERT_EQ(rows.value().size(), 1);
  EXPECT_EQ(rows.value().first().value("水表编号").toString(), "SB00001");
}

TEST_F(ServerConnection, WhileTheServerIsDownEveryActionSaysSoAndTheFirstAfterItWorks) {
  auto store = openStore();
  ASSERT_TRUE(store);
  ASSERT_TRUE(save(*store, "SB00001").ok());
  shutDown();

  auto read = store->count(Select(kTable));
  ASSERT_FALSE(read.ok());
  EXPECT_TRUE(brokenConnection(read.error()));
  auto write = save(*store, "SB00002");
  ASSERT_FALSE(write.ok());
  EXPECT_TRUE(brokenConnection(write.error()));
  auto numbered = store->insertNumbered(kTable, charge({}), "SB");
  ASSERT_FALSE(numbered.ok());
  EXPECT_TRUE(brokenConnection(numbered.error()));
  // Opening the store meanwhile: the server cannot be reached, named by its database.
  auto opened = Store::open(databaseFolder(), Store::Options{500});
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().kind, Kind::ServerUnreachable) << opened.error().message.toStdString();
  EXPECT_TRUE(opened.error().message.contains(databaseName())) << opened.error().message.toStdString();

  startUp();
  auto again = store->count(Select(kTable));
  ASSERT_TRUE(again.ok()) << again.error().message.toStdString();
  EXPECT_EQ(again.value(), 1);
  EXPECT_TRUE(save(*store, "SB00003").ok());
  EXPECT_EQ(store->count(Select(kTable)).value(), 2);
}

// The connection ends while the save waits for a table another session holds: whether the
// server committed it cannot be known from the client, so the message says so, and the save
// is not sent again.
TEST_F(ServerConnection, ASaveWhoseOutcomeIsUnknownSaysSoAndIsNotMadeAgain) {
  auto store = openStore(30000);
  ASSERT_TRUE(store);
  ASSERT_EQ(db().run("BEGIN; LOCK TABLE quorvane.tabsmoney IN SHARE MODE"), "");
  auto saving = std::async(std::launch::async, [&] { return save(*store, "SB00001"); });
  const QString waiting = awaitBackend("wait_event_type = 'Lock'");
  ASSERT_FALSE(waiting.isEmpty()) << "the save never waited for the table";
  ASSERT_EQ(db().rows("SELECT pg_terminate_backend(" + waiting + ")"), (QVector<QStringList>{{"t"}}));
  const auto outcome = saving.get();
  ASSERT_EQ(db().run("COMMIT"), "");

  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error().kind, Kind::ConnectionLost) << outcome.error().message.toStdString();
  EXPECT_TRUE(outcome.error().message.contains("无法确定")) << outcome.error().message.toStdString();
  QThread::msleep(200);  // a save sent again would be in by now
  EXPECT_EQ(rowsOf(kTable), 0);
  EXPECT_TRUE(save(*store, "SB00002").ok());
  EXPECT_EQ(stored(*store, "SB00001"), 0);
}
