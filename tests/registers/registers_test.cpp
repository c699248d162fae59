// The registers without widgets: estates, buildings, houses, operators and the save policy of a
// registration, over a test store (and a second workstation where two meet).
#include <gtest/gtest.h>

#include "data/store.h"
#include "forms/record_editor/record_cursor.h"
#include "registers/buildings.h"
#include "registers/estates.h"
#include "registers/houses.h"
#include "registers/operators.h"
#include "registers/records.h"
#include "support/server_pass.h"
#include "support/test_context.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// A name that would change the meaning of a condition pasted together from it.
const QString kOddName = QStringLiteral("B' OR '1'='1%");

class RegistersTest : public ::testing::Test {
 protected:
  void addBuilding(const QString& number, const QString& name, const QString& estate, const QString& head = {}) {
    ASSERT_TRUE(t.store().insert(buildings::kTable, {{buildings::kNumber, number}, {buildings::kName, name},
                                                     {buildings::kEstate, estate}, {buildings::kHead, head}}).ok());
  }
  void addHouse(const QString& estate, const QString& building, const QString& room, bool free = true) {
    ASSERT_TRUE(t.store().insert(houses::kTable, {{houses::kKey, estate + building + room}, {houses::kEstate, estate},
                                                  {houses::kBuilding, building}, {houses::kRoom, room}, {houses::kFree, free}}).ok());
  }
  QStringList keysOf(const Select& s) {
    QStringList out;
    auto rows = t.store().select(s);
    EXPECT_TRUE(rows.ok()) << (rows.ok() ? "" : rows.error().message.toStdString());
    if (!rows.ok()) return out;
    for (const Record& r : rows.value()) out << r.value(s.table().key).toString();
    return out;
  }

  TestContext t;
};

TEST_F(RegistersTest, BuildingsOfAnEstateByItsNameAndEachNameOnce) {
  ASSERT_TRUE(estates::generate(t.store(), "pic", 1, 3).ok());
  ASSERT_TRUE(t.store().update(estates::kTable, equals(estates::kNumber, "2"), {{estates::kName, "东苑"}}).ok());
  EXPECT_EQ(estates::names(t.store()).value(), (QStringList{"", "东苑", ""}));
  // Generating again over the range keeps what is there and adds only the new numbers.
  EXPECT_EQ(estates::generate(t.store(), "pic", 2, 4).value(), 1);

  addBuilding("D2", "B", "东苑", "张工");
  addBuilding("D1", kOddName, "东苑");
  addBuilding("X1", "B", "西苑", "王工");
  addBuilding("N1", "C", "");
  EXPECT_EQ(buildings::namesOfEstate(t.store(), "东苑").value(), (QStringList{"B", kOddName}));  // stored order
  EXPECT_EQ(buildings::namesOfEstate(t.store(), "东苑   ").value(), (QStringList{"B", kOddName}));
  EXPECT_TRUE(buildings::namesOfEstate(t.store(), kOddName).value().isEmpty());
  EXPECT_EQ(buildings::names(t.store()).value(), (QStringList{"B", kOddName, "C"}));
  EXPECT_EQ(keysOf(Select(buildings::kTable).where(buildings::ofEstates({"西苑", "东苑"}))), (QStringList{"D2", "D1", "X1"}));
  EXPECT_TRUE(keysOf(Select(buildings::kTable).where(buildings::ofEstates({}))).isEmpty());
  EXPECT_FALSE(buildings::estateHasBuildings(t.store(), "空苑").value());
  // The first building of a name, in whichever estate.
  EXPECT_EQ(buildings::firstNamed(t.store(), "B").value()->value(buildings::kHead).toString(), "张工");
  EXPECT_FALSE(buildings::firstNamed(t.store(), "无").value());
}

TEST_F(RegistersTest, GeneratedBuildingsFollowTheEstateAndTheStem) {
  const QVector<Record> r = buildings::generated({.estate = "X", .stem = "N", .head = "王工", .emptyImage = "pic", .first = 9, .last = 11});
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0].value(buildings::kNumber).toString(), "X9");
  EXPECT_EQ(r[2].value(buildings::kNumber).toString(), "X11");
  EXPECT_EQ(r[2].value(buildings::kName).toString(), "N11");
  EXPECT_EQ(r[2].value(buildings::kEstate).toString(), "X");
  EXPECT_EQ(r[2].value(buildings::kHead).toString(), "王工");
  EXPECT_TRUE(buildings::generated({.first = 2, .last = 1}).isEmpty());
}

TEST_F(RegistersTest, HouseKeyAndRoomNumberAreComposedFromTheirParts) {
  EXPECT_EQ(houses::composeKey(" 东苑 ", "B ", " 1101"), "东苑B1101");
  for (const auto& [e, b, r] : {std::tuple{"", "B", "1"}, {"E", " ", "1"}, {"E", "B", ""}})
    EXPECT_FALSE(houses::composeKey(e, b, r)) << e << b << r;

  const std::tuple<int, int, int, const char*> rooms[] = {
      {1, 3, 3, "1303"}, {2, 12, 1, "21201"}, {1, 11, 1, "11101"}, {11, 1, 1, "11101"}, {1, 2, 10, "1210"}, {1, 1, 99, "1199"}};
  for (const auto& [unit, floor, position, room] : rooms) EXPECT_EQ(houses::roomNumber(unit, floor, position), room);
}

TEST_F(RegistersTest, GeneratedHousesGoUnitFloorPositionAndAreFree) {
  const QVector<Record> r = houses::generated(
      {.estate = "E", .building = "B", .firstUnit = 1, .lastUnit = 2, .floors = 2, .perFloor = 2, .shared = {{houses::kOrientation, "南"}}});
  QStringList keys;
  for (const Record& h : r) keys << h.value(houses::kKey).toString();
  EXPECT_EQ(keys, (QStringList{"EB1101", "EB1102", "EB1201", "EB1202", "EB2101", "EB2102", "EB2201", "EB2202"}));
  const Record& last = r.last();
  EXPECT_EQ(last.value(houses::kUnit).toString(), "2");
  EXPECT_EQ(last.value(houses::kFloor).toString(), "2");
  EXPECT_EQ(last.value(houses::kRoom).toString(), "2202");
  EXPECT_EQ(last.value(houses::kEstate).toString(), "E");
  EXPECT_EQ(last.value(houses::kOrientation).toString(), "南");
  EXPECT_TRUE(last.value(houses::kFree).toBool());
  // Written whole: the generation's records are fields of the house table.
  EXPECT_EQ(t.store().insertMissing(houses::kTable, r).value(), 8);

  const Record added = houses::addedByHand({{houses::kKey, "K"}, {houses::kOwnerName, "张三"}});
  EXPECT_FALSE(added.value(houses::kFree).toBool());
  EXPECT_EQ(added.value(houses::kOwnerName).toString(), "");
  EXPECT_EQ(added.value(houses::kKey).toString(), "K");
}

TEST_F(RegistersTest, HousesOfABuildingByItsNameAloneAndCountedByFree) {
  addHouse("东苑", "B", "1102");
  addHouse("西苑", "B", "1101", false);
  addHouse("东苑", "C", "1101", false);
  addHouse("东苑", kOddName, "0101");
  EXPECT_EQ(keysOf(houses::ofBuilding("B ")), (QStringList{"东苑B1102", "西苑B1101"}));
  EXPECT_EQ(keysOf(Select(houses::kTable).where(houses::ofBuildings({kOddName}))), QStringList{"东苑" + kOddName + "0101"});
  EXPECT_TRUE(houses::buildingHasHouses(t.store(), "B").value());
  EXPECT_FALSE(houses::buildingHasHouses(t.store(), "D").value());
  EXPECT_EQ(houses::byKey(t.store(), "西苑B1101").value()->value(houses::kRoom).toString(), "1101");
  EXPECT_FALSE(houses::byKey(t.store(), "西苑B").value());

  const std::tuple<QStringList, qint64, qint64> counts[] = {
      {{"B"}, 1, 1}, {{"B", "C"}, 1, 2}, {{"B", "B"}, 1, 1}, {{"D"}, 0, 0}, {{}, 0, 0}};
  for (const auto& [names, free, taken] : counts) {
    const auto c = houses::countByFree(t.store(), names);
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.value().free, free) << names.join(',').toStdString();
    EXPECT_EQ(c.value().taken, taken) << names.join(',').toStdString();
  }
}

// The houses of equally named buildings of two estates, as the house registration moves through
// them: by house key in the text order (阳光 before 明珠: 阳 has 6 strokes, 明 8, though 明 comes
// first in bytes), forwards and back, whatever order they were stored in.
TEST_F(RegistersTest, HousesOfBuildingsGoInTheTextOrderOfTheirKeys) {
  for (const char* estate : {"明珠", "阳光"})
    for (const char* room : {"1102", "1101"}) addHouse(estate, "1号楼", room);
  const QStringList expected{"阳光1号楼1101", "阳光1号楼1102", "明珠1号楼1101", "明珠1号楼1102"};
  RecordCursor cursor(t.store(), tableDef(houses::kTable));
  cursor.setSelection(houses::ofBuildings({"1号楼"}), houses::kKey);
  const auto key = [&] { return cursor.current()->value(houses::kKey).toString(); };
  QStringList forwards, backwards;
  ASSERT_TRUE(cursor.first().value());
  do forwards << key();
  while (cursor.next().value() == RecordCursor::Step::Moved);
  EXPECT_EQ(forwards, expected);
  do backwards.prepend(key());
  while (cursor.previous().value() == RecordCursor::Step::Moved);
  EXPECT_EQ(backwards, expected);
}

TEST_F(RegistersTest, OperatorsAsTheLoginReadsThem) {
  EXPECT_TRUE(operators::none(t.store()).value());
  // Without a system administrator, the list keeps an empty place for one.
  addOperator(t.store(), "2", "乙", "x", "2", Rights::all());
  auto listed = operators::listed(t.store());
  ASSERT_TRUE(listed.ok());
  ASSERT_EQ(listed.value().size(), 2);
  EXPECT_EQ(listed.value()[0].name, "");
  EXPECT_EQ(listed.value()[0].level, 1);
  EXPECT_EQ(listed.value()[1].name, "乙");

  addOperator(t.store(), "1", "管理员", "x", "1", Rights::all());
  addOperator(t.store(), "3", "丙", "x", "1", Rights::all());
  addOperator(t.store(), "4", "丁", "x", "4", Rights::all());
  QStringList names;
  for (const operators::Listed& op : operators::listed(t.store()).value()) names << op.name + QString::number(op.level);
  EXPECT_EQ(names, (QStringList{"丙1", "乙2", "丁4"}));  // one administrator, the first by name
  EXPECT_FALSE(operators::none(t.store()).value());
  EXPECT_EQ(operators::byName(t.store(), "丁  ").value()->value(operators::kLevel).toString(), "4");
  EXPECT_FALSE(operators::byName(t.store(), "戊").value());
}

// The save policy: a new key goes in, an existing one is found (the screen asks before
// overwriting), and only the number given at the adding is renumbered when taken meanwhile.
TEST_F(RegistersTest, InsertIfNewFindsTakesOrRenumbersTheKey) {
  const TableDef& table = tableDef("tabtsinfo");
  auto second = t.openSecondStore();
  ASSERT_TRUE(second);
  ASSERT_TRUE(second->insert(table.name, {{"投诉编号", "TS00001"}, {"投诉人", "张三"}}).ok());

  struct Case {
    const char* key;
    const char* given;
    bool inserted;
    const char* storedAs;
  };
  const Case cases[] = {
      {"TS00005", "", true, "TS00005"},          // a new key
      {"TS00001", "", false, "TS00001"},         // typed, existing: found
      {"TS00001", "TS00001", true, "TS00006"},   // the given number, taken meanwhile: the next one
      {"TS00001", "TS00002", false, "TS00001"},  // not the given number: found, never renumbered
  };
  for (const Case& c : cases) {
    auto r = records::insertIfNew(t.store(), table, {{"投诉编号", c.key}, {"投诉人", "李四"}}, {c.given, "TS"});
    ASSERT_TRUE(r.ok()) << c.key << c.given;
    EXPECT_EQ(r.value().inserted, c.inserted) << c.key << c.given;
    EXPECT_EQ(r.value().key, c.storedAs) << c.key << c.given;
    auto at = t.store().first(Select(table).where(rowKeyIs(r.value().rowKey)));
    EXPECT_EQ(at.value()->value("投诉编号").toString(), c.storedAs);
  }
  EXPECT_EQ(second->first(Select(table).where(equals("投诉编号", "TS00001"))).value()->value("投诉人").toString(), "张三");

  // Overwriting sets every given field but the key, and no other record.
  ASSERT_EQ(records::overwrite(t.store(), table, "TS00001", {{"投诉编号", "TS09999"}, {"投诉人", "王五"}}).value(), 1);
  EXPECT_EQ(t.store().first(Select(table).where(equals("投诉编号", "TS00001"))).value()->value("投诉人").toString(), "王五");
  EXPECT_EQ(t.store().first(Select(table).where(equals("投诉编号", "TS00005"))).value()->value("投诉人").toString(), "李四");
  EXPECT_EQ(t.store().count(Select(table)).value(), 3);
}

// A workstation holding the write lock: the insert fails as a whole and leaves nothing.
TEST_F(RegistersTest, InsertIfNewOnABusyStoreWritesNothing) {
  const TableDef& table = tableDef("tabtsinfo");
  auto second = t.openSecondStore();
  auto lock = second->transaction(Database::Main);
  ASSERT_TRUE(lock.ok());
  auto busy = Store::open(t.databaseFolder(), {.busyTimeoutMs = 100});
  ASSERT_TRUE(busy.ok());
  auto r = records::insertIfNew(*busy.value(), table, {{"投诉编号", "TS00001"}}, {});
  EXPECT_FALSE(r.ok());
  ASSERT_TRUE(lock.value().commit().ok());
  EXPECT_EQ(t.store().count(Select(table)).value(), 0);
}

}  // namespace
