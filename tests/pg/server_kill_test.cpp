// A workstation killed (SIGKILL: no clean-up of its own) in the middle of a save on the server
// leaves all of it or nothing: an owner save caught between its owner record and the member
// record of the head, and a generation of 88,209 houses caught while the server takes them in.
#include <gtest/gtest.h>
#include <signal.h>

#include "registers/houses.h"
#include "registers/members.h"
#include "registers/owners.h"
#include "server_store.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

const QString kHouse = QStringLiteral("东苑B1101");

Record ownerOf(const QString& house, const QString& name) {
  return {{owners::kCode, house},      {owners::kName, name},       {owners::kSex, "女"},
          {owners::kOccupancy, owners::kNotMovedIn}, {owners::kHouse, house}, {owners::kEstate, "东苑"},
          {owners::kBuilding, "B"},    {owners::kRoom, "1101"}};
}

// 9 units of 99 floors with 99 houses each: every room number its own.
houses::Generation largeGeneration() {
  return {.estate = "东苑", .building = "C", .firstUnit = 1, .lastUnit = 9, .floors = 99, .perFloor = 99, .shared = {}};
}

}  // namespace

using ServerKill = ServerStoreTest;

TEST_F(ServerKill, AnOwnerSaveKilledHalfwayLeavesNothingOfIt) {
  auto store = openStore();
  ASSERT_TRUE(store);
  ASSERT_TRUE(store->insert(houses::kTable, {{houses::kKey, kHouse}, {houses::kEstate, "东苑"}, {houses::kBuilding, "B"},
                                             {houses::kRoom, "1101"}, {houses::kFree, true}, {houses::kState, "空闲"}}).ok());
  const QStringList ours = backends();
  const qint64 houseRows = rowsOf(houses::kTable);

  // The members table held by another session: the save stops at its head's member record,
  // with its owner record written inside its transaction.
  ASSERT_EQ(db().run("BEGIN; LOCK TABLE quorvane.tabrkinfo IN SHARE MODE"), "");
  const pid_t child = startChild([&] {
    auto s = Store::open(databaseFolder(), Store::Options{60000});
    if (!s) return 2;
    return owners::save(*s.value(), ownerOf(kHouse, "李四")).ok() ? 0 : 1;
  });
  const QString waiting = awaitBackend("wait_event_type = 'Lock'", ours);
  if (waiting.isEmpty()) ::kill(child, SIGKILL);
  ASSERT_FALSE(waiting.isEmpty()) << "the save never reached the member record (exit " << waitForChild(child) << ")";
  ::kill(child, SIGKILL);
  EXPECT_EQ(waitForChild(child), -SIGKILL);
  ASSERT_EQ(db().run("COMMIT"), "");
  ASSERT_TRUE(awaitGone(waiting)) << "the killed workstation's server process stays";

  EXPECT_EQ(rowsOf(owners::kTable), 0);
  EXPECT_EQ(rowsOf(members::kTable), 0);
  EXPECT_EQ(rowsOf(houses::kTable), houseRows);
  auto house = houses::byKey(*store, kHouse);
  ASSERT_TRUE(house.ok() && house.value());
  EXPECT_TRUE(house.value()->value(houses::kFree).toBool());  // the house was not marked taken
  EXPECT_EQ(house.value()->value(houses::kState).toString(), "空闲");
  // The same save from a live workstation goes through whole.
  auto saved = owners::save(*store, ownerOf(kHouse, "李四"));
  ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
  EXPECT_EQ(rowsOf(owners::kTable), 1);
  EXPECT_EQ(rowsOf(members::kTable), 1);
}

TEST_F(ServerKill, AGenerationKilledWhileTheServerTakesItInLeavesNoHouse) {
  auto store = openStore();
  ASSERT_TRUE(store);
  const QVector<Record> generated = houses::generated(largeGeneration());
  ASSERT_EQ(generated.size(), 88209);
  const QStringList ours = backends();

  const pid_t child = startChild([&] {
    auto s = Store::open(databaseFolder(), Store::Options{60000});
    if (!s) return 2;
    return s.value()->insertMissing(houses::kTable, generated).ok() ? 0 : 1;
  });
  // Killed once its transaction has taken in a share of the houses (while a COPY reports its
  // progress), or once a statement of it has run for a while whatever way the rows go in.
  const QString writing = awaitBackend("xact_start IS NOT NULL AND state = 'active' AND (pid IN (SELECT pid FROM "
                                       "pg_stat_progress_copy WHERE tuples_processed > 5000) OR now() - query_start > interval '100 ms')",
                                       ours, 60000);
  const auto statement = db().rows("SELECT left(query, 60) FROM pg_stat_activity WHERE pid = " + (writing.isEmpty() ? "0" : writing));
  const bool killedInTime = !writing.isEmpty() && ::kill(child, SIGKILL) == 0;
  RecordProperty("killed_during", statement.isEmpty() ? std::string() : statement.first().value(0).toStdString());
  const int exit = waitForChild(child);
  ASSERT_TRUE(killedInTime && exit == -SIGKILL) << "the generation ended before it could be killed (exit " << exit << ")";
  ASSERT_TRUE(awaitGone(writing)) << "the killed workstation's server process stays";

  EXPECT_EQ(rowsOf(houses::kTable), 0);
  EXPECT_EQ(store->count(Select(houses::kTable)).value(), 0);
  // Run again from a live workstation, the generation keeps every house.
  auto inserted = store->insertMissing(houses::kTable, generated);
  ASSERT_TRUE(inserted.ok()) << inserted.error().message.toStdString();
  EXPECT_EQ(inserted.value(), 88209);
  EXPECT_EQ(rowsOf(houses::kTable), 88209);
}
