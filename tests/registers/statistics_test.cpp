// The statistics register without widgets: the counts of houses by owner, household members by
// sex and complaints by state, written into the fixed rows of the statistics tables.
#include <gtest/gtest.h>

#include "data/store.h"
#include "registers/houses.h"
#include "registers/members.h"
#include "registers/statistics.h"
#include "support/server_pass.h"
#include "support/test_context.h"

using namespace quorvane;
using namespace quorvane::test;
using statistics::Outcome;
using statistics::Slice;

namespace {

// A building name that would change a condition pasted together from it.
const QString kOddName = QStringLiteral("B' OR '1'='1%");

class StatisticsTest : public ::testing::Test {
 protected:
  void addHouses(const QString& building, int count, int taken) {
    for (int i = 0; i < count; ++i)
      ASSERT_TRUE(t.store().insert(houses::kTable, {{houses::kKey, building + QString::number(i)}, {houses::kBuilding, building},
                                                    {houses::kFree, i >= taken}}).ok());
  }
  void addMember(const QString& building, const QString& sex) {
    ASSERT_TRUE(t.store().insertNumbered(members::kTable, {{members::kBuilding, building}, {members::kSex, sex}}, members::kPrefix).ok());
  }
  void addComplaint(const QString& state) {
    ASSERT_TRUE(t.store().insertNumbered(statistics::kComplaintTable, {{statistics::kComplaintState, state}}, "TS").ok());
  }
  QVector<Slice> rows(const statistics::Table& table) { return statistics::slices(t.store(), table).value(); }

  TestContext t;
};

TEST_F(StatisticsTest, FixedRowsStartAtNothingCounted) {
  EXPECT_EQ(rows(statistics::kHouses), (QVector<Slice>{{"已签约", 0}, {"未签约", 0}}));
  EXPECT_EQ(rows(statistics::kResidents), (QVector<Slice>{{"男", 0}, {"女", 0}}));
  EXPECT_EQ(rows(statistics::kComplaints), (QVector<Slice>{{"维修中", 0}, {"施工中", 0}, {"谈判中", 0}}));
}

TEST_F(StatisticsTest, HousesOfTheChosenBuildingsByOwner) {
  addHouses("B1", 6, 3);
  addHouses("B2", 4, 1);
  addHouses("B3", 5, 5);  // not chosen
  addHouses(kOddName, 2, 1);
  ASSERT_EQ(statistics::countHouses(t.store(), {"B1", "B2"}).value(), Outcome::Counted);
  EXPECT_EQ(rows(statistics::kHouses), (QVector<Slice>{{"已签约", 4}, {"未签约", 6}}));
  // A name is compared as a value, whatever characters it holds.
  ASSERT_EQ(statistics::countHouses(t.store(), {kOddName}).value(), Outcome::Counted);
  EXPECT_EQ(rows(statistics::kHouses), (QVector<Slice>{{"已签约", 1}, {"未签约", 1}}));
  // Buildings without a house leave the counts of the last analysis.
  EXPECT_EQ(statistics::countHouses(t.store(), {"无", "B"}).value(), Outcome::Nothing);
  EXPECT_EQ(statistics::countHouses(t.store(), {}).value(), Outcome::Nothing);
  EXPECT_EQ(rows(statistics::kHouses), (QVector<Slice>{{"已签约", 1}, {"未签约", 1}}));
}

TEST_F(StatisticsTest, MembersOfTheChosenBuildingsBySex) {
  for (int i = 0; i < 3; ++i) addMember("B1", "男");
  addMember("B2", "男");
  addMember("B2", "");  // neither sex: in no count, but the building is lived in
  addMember("B3", "女");  // not chosen
  addMember("B4", "");
  ASSERT_TRUE(t.store().update(statistics::kResidents.name, Condition(), {{statistics::kResidents.count, 9}}).ok());
  ASSERT_EQ(statistics::countResidents(t.store(), {"B1", "B2"}).value(), Outcome::Counted);
  EXPECT_EQ(rows(statistics::kResidents), (QVector<Slice>{{"男", 4}, {"女", 0}}));
  ASSERT_EQ(statistics::countResidents(t.store(), {"B4"}).value(), Outcome::Counted);
  EXPECT_EQ(rows(statistics::kResidents), (QVector<Slice>{{"男", 0}, {"女", 0}}));
  ASSERT_EQ(statistics::countResidents(t.store(), {"B3", kOddName}).value(), Outcome::Counted);
  EXPECT_EQ(rows(statistics::kResidents), (QVector<Slice>{{"男", 0}, {"女", 1}}));
  EXPECT_EQ(statistics::countResidents(t.store(), {"B5"}).value(), Outcome::Nothing);
  EXPECT_EQ(rows(statistics::kResidents), (QVector<Slice>{{"男", 0}, {"女", 1}}));
}

// A manager may choose every building of a large estate: the names never nest the query so
// deep that the database refuses it.
TEST_F(StatisticsTest, HundredsOfChosenBuildingsAtOnce) {
  addHouses("B7", 3, 1);
  addMember("B250", "女");
  QStringList names;
  for (int i = 0; i < 300; ++i) names << QStringLiteral("B%1").arg(i);
  auto houses = statistics::countHouses(t.store(), names);
  ASSERT_TRUE(houses.ok()) << houses.error().message.toStdString();
  EXPECT_EQ(rows(statistics::kHouses), (QVector<Slice>{{"已签约", 1}, {"未签约", 2}}));
  auto members = statistics::countResidents(t.store(), names);
  ASSERT_TRUE(members.ok()) << members.error().message.toStdString();
  EXPECT_EQ(rows(statistics::kResidents), (QVector<Slice>{{"男", 0}, {"女", 1}}));
}

TEST_F(StatisticsTest, EveryComplaintByItsState) {
  for (const char* state : {"维修中", "谈判中", "维修中", "已解决", "", "维修中"}) addComplaint(state);
  ASSERT_TRUE(statistics::countComplaints(t.store()).ok());
  EXPECT_EQ(rows(statistics::kComplaints), (QVector<Slice>{{"维修中", 3}, {"施工中", 0}, {"谈判中", 1}}));
}

// Another workstation writing meanwhile: the analysis fails as a whole with the store's
// message, and the counts stay those of the last analysis.
TEST_F(StatisticsTest, ABusyTableKeepsTheLastCounts) {
  addHouses("B1", 3, 1);
  ASSERT_EQ(statistics::countHouses(t.store(), {"B1"}).value(), Outcome::Counted);
  addHouses("B2", 2, 2);
  auto other = t.openSecondStore();
  auto held = other->transaction(Database::Main);
  ASSERT_TRUE(held.ok());
  auto busy = statistics::countHouses(t.store(), {"B1", "B2"});
  ASSERT_FALSE(busy.ok());
  EXPECT_EQ(busy.error().kind, StoreError::Kind::Busy);
  held.value().commit();
  EXPECT_EQ(rows(statistics::kHouses), (QVector<Slice>{{"已签约", 1}, {"未签约", 2}}));
}

}  // namespace
