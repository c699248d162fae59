/*
 * Drives the screen that generates houses through its own widgets and checks the rows it writes to
 * tabfwinfo. The fixture seeds estates and buildings; openWith fills the inputs, generate answers
 * the dialogs and presses the button, and column reads back what was stored. Expected dialogs are
 * queued before the click that raises them. A successful run closes the window, while a refused
 * one leaves it open and writes no house, so the tests look at both the window and the table.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QSet>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "data/store.h"
#include "estate/house_generation.h"
#include "registers/houses.h"
#include "support/server_pass.h"
#include "support/sqlite_access.h"
#include "support/sqlite_access.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

class HouseGenerationTest : public ::testing::Test {
 protected:
  // Two estates each have a building named "B" under different building numbers, so a test can
  // tell whether a rule goes by building name or by estate.
  void SetUp() override {
    Store& s = t.store();
    for (const char* e : {"东苑", "西苑"}) ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", e}, {"小区名称", e}}).ok());
    ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", "东苑1"}, {"大楼名称", "B"}, {"所属区域", "东苑"}}).ok());
    ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", "西苑1"}, {"大楼名称", "B"}, {"所属区域", "西苑"}}).ok());
    ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", "西苑2"}, {"大楼名称", "C"}, {"所属区域", "西苑"}}).ok());
  }

  // Fills the inputs as a user would, without starting the generation. The estate comes first
  // because it decides which buildings the grid lists; the first row is then clicked, which is "B"
  // for both estates.
  QWidget* openWith(const QString& estate, int firstUnit, int lastUnit, int floors, int perFloor) {
    QWidget* w = t.ctx().screens().open("房屋信息生成");
    typeInto(input(w, "小区名称："), estate);
    auto* grid = w->findChild<QTableView*>();
    if (grid->model()->rowCount() > 0) {
      const QRect cell = grid->visualRect(grid->model()->index(0, 0));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    inputAs<QSpinBox>(w, "单  元：")->setValue(firstUnit);
    inputAs<QSpinBox>(w, "至")->setValue(lastUnit);
    inputAs<QSpinBox>(w, "楼层数：")->setValue(floors);
    inputAs<QSpinBox>(w, "每层户数：")->setValue(perFloor);
    typeInto(input(w, "房间结构："), "楼房");
    return w;
  }

  // Covers the accepted path alone: the question is confirmed and the success message must follow.
  // Tests of a refusal queue their own dialogs instead.
  void generate(QWidget* w, const QString& building) {
    t.dialogs()
        .expect(Box::Question, "房屋信息生成", QString("确认生成大楼 %1 的房屋信息吗？").arg(building))
        .expect(Box::Exclamation, "房屋信息生成", "数据保存成功！");
    click(w, "开始生成");
    settle();
  }

  // One entry per stored house, in the order the unsorted select returns them, so comparisons with
  // a list also check the order of writing.
  QStringList column(const QString& field) {
    QStringList out;
    for (const Record& r : t.store().select(Select("tabfwinfo")).value()) out << r.value(field).toString();
    return out;
  }

  TestContext t;
};

TEST_F(HouseGenerationTest, UnitsFloorsAndHousesInThatNesting) {
  // A QPointer turns null once the window is destroyed, which is how the test sees that success
  // closes the screen.
  QPointer<QWidget> w = openWith("东苑", 1, 2, 3, 2);
  EXPECT_EQ(static_cast<HouseGeneration*>(w.data())->chosenBuilding(), "B");
  generate(w, "B");
  EXPECT_TRUE(w.isNull());
  // Unit, floor, then the house in two digits: unit 2, floor 3, house 2 gives "2302". 2 units x 3
  // floors x 2 houses make 12 rows, with the house number changing fastest.
  const QStringList rooms{"1101", "1102", "1201", "1202", "1301", "1302", "2101", "2102", "2201", "2202", "2301", "2302"};
  EXPECT_EQ(column("房间号码"), rooms);
  QStringList keys;
  for (const QString& r : rooms) keys << "东苑B" + r;
  EXPECT_EQ(column("房间编号"), keys);
  EXPECT_EQ(column("单元"), (QStringList{"1", "1", "1", "1", "1", "1", "2", "2", "2", "2", "2", "2"}));
  EXPECT_EQ(column("楼层").mid(0, 6), (QStringList{"1", "1", "2", "2", "3", "3"}));
  EXPECT_EQ(column("房间结构"), QStringList(12, "楼房"));
  EXPECT_EQ(column("是否空闲"), QStringList(12, "true"));  // generated houses are free
  EXPECT_EQ(column("房屋状态"), QStringList(12, ""));
}

TEST_F(HouseGenerationTest, ABuildingNameWithHousesIsNeverGeneratedAgain) {
  generate(openWith("东苑", 1, 1, 1, 1), "B");
  // The equally named building of another estate is refused as well.
  QWidget* w = openWith("西苑", 1, 2, 2, 2);
  t.dialogs()
      .expect(Box::Question, "房屋信息生成", "确认生成大楼 B 的房屋信息吗？")
      .expect(Box::Exclamation, "操作失败", "重复房间号，此房间已经存在！");
  click(w, "开始生成");
  EXPECT_TRUE(w->isVisible());
  // The second run would have made keys beginning with 西苑B, none of them equal to 东苑B1101. The
  // refusal therefore rests on the building name, and none of its 8 houses is stored.
  EXPECT_EQ(column("房间编号"), QStringList{"东苑B1101"});
  w->close();
}

// Unit and floor are written without padding, so unit 1 floor 11 and unit 11 floor 1 give the
// same room numbers: such a range is refused whole, before the question, and nothing is written.
TEST_F(HouseGenerationTest, RoomNumbersThatWouldMeetRefuseTheWholeGeneration) {
  // The house number is padded to two digits, unit and floor are not: "1" + "11" + "01" and "11" +
  // "1" + "01" are both "11101".
  EXPECT_EQ(houses::roomNumber(1, 11, 1), "11101");
  EXPECT_EQ(houses::roomNumber(11, 1, 1), "11101");
  EXPECT_EQ(houses::roomNumber(2, 12, 1), "21201");
  struct Case {
    int firstUnit, lastUnit, floors, perFloor;
    QString pair;
  };
  // An empty pair means the range is free of clashes. In units 11 to 20 with 9 floors, each unit
  // has two digits and each floor one, so a number can be split in one way only. The pair named is
  // the first clash: units 2 to 21 with 12 floors also meet at 212, but 211 is reported.
  const Case cases[] = {
      {1, 11, 11, 1, "单元1第11层与单元11第1层的房间号重复（如 11101）"},
      {1, 20, 99, 99, "单元1第11层与单元11第1层的房间号重复（如 11101）"},
      {2, 21, 12, 3, "单元2第11层与单元21第1层的房间号重复（如 21101）"},
      {10, 10, 1, 1, ""},
      {11, 20, 9, 99, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.firstUnit << "-" << c.lastUnit << " x " << c.floors);
    // Houses per floor are not passed: they fill the same last two digits in every unit and cannot
    // cause or prevent a clash here.
    const auto clash = HouseGeneration::firstRoomClash(c.firstUnit, c.lastUnit, c.floors);
    EXPECT_EQ(clash.has_value(), !c.pair.isEmpty());
    if (c.pair.isEmpty()) continue;
    QPointer<QWidget> w = openWith("东苑", c.firstUnit, c.lastUnit, c.floors, c.perFloor);
    t.dialogs().expect(Box::Exclamation, "操作失败", c.pair + "，未生成任何房屋。请减少单元数或楼层数后重新生成。");
    QElapsedTimer clock;
    clock.start();
    click(w, "开始生成");
    // The second case spans 20 x 99 x 99 = 196020 houses, so the refusal has to come without
    // building them all.
    EXPECT_LT(clock.elapsed(), 500);
    settle();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(t.store().count(Select("tabfwinfo")).value(), 0);
    w->close();
    settle();
  }
  // Ten units from 11 on, nine floors: every number is unique and all are generated.
  generate(openWith("东苑", 11, 20, 9, 2), "B");
  const QStringList rooms = column("房间号码");
  EXPECT_EQ(rooms.size(), 10 * 9 * 2);
  EXPECT_EQ(QSet<QString>(rooms.begin(), rooms.end()).size(), rooms.size());
  EXPECT_EQ(rooms.front(), "11101");
  EXPECT_EQ(rooms.back(), "20902");
}

TEST_F(HouseGenerationTest, TenHousesPerFloorRunFromOneToTen) {
  generate(openWith("东苑", 1, 1, 2, 10), "B");
  // Skips the ten houses of floor 1. The tenth house of floor 2 is "1" + "2" + "10", so the two
  // digits are filled without shifting the floor.
  EXPECT_EQ(column("房间号码").mid(10), (QStringList{"1201", "1202", "1203", "1204", "1205", "1206", "1207", "1208", "1209", "1210"}));
}

TEST_F(HouseGenerationTest, EstateAndBuildingMustBeChosen) {
  QWidget* w = t.ctx().screens().open("房屋信息生成");
  t.dialogs().expect(Box::Exclamation, "操作失败", "请选择小区名称和大楼名称！");
  click(w, "开始生成");
  // At opening the list shows every building; choosing an estate shows only its buildings.
  auto* grid = w->findChild<QTableView*>();
  EXPECT_EQ(grid->model()->rowCount(), 3);
  typeInto(input(w, "小区名称："), "西苑");
  EXPECT_EQ(grid->model()->rowCount(), 2);
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "大楼名称");
  // The estate is set now but no building row was clicked, so narrowing the list does not choose a
  // building by itself.
  t.dialogs().expect(Box::Exclamation, "操作失败", "请选择小区名称和大楼名称！");
  click(w, "开始生成");
  EXPECT_EQ(t.store().count(Select("tabfwinfo")).value(), 0);
  w->close();
}

}  // namespace

namespace {

// A disk that fills up in the middle of a generation: one clear message, not one house kept,
// and the screen stays open so the user can try again once there is room.
TEST_F(HouseGenerationTest, AFullDiskKeepsNoHouseOfTheGeneration) {
  FILES_ONLY("a full disk made by the largest size SQLite lets the file grow to");
  auto count = test::rawExec(t.store(), Database::Main, "PRAGMA page_count");
  ASSERT_TRUE(count.ok() && count.value().next());
  const int pages = count.value().value(0).toInt();
  // Leaves room for two more pages, far too few for 3000 houses, so the write fails after it has
  // begun. The limit belongs to the connection, which is why it is set through the store.
  ASSERT_TRUE(test::rawExec(t.store(), Database::Main, QString("PRAGMA max_page_count = %1").arg(pages + 2)).ok());

  // 10 x 30 x 10 = 3000 houses without a clash: unit 10 is the only one with two digits, and it
  // could meet unit 1 only on a floor written with a leading 0.
  QPointer<QWidget> w = openWith("东苑", 1, 10, 30, 10);
  t.dialogs()
      .expect(Box::Question, "房屋信息生成", "确认生成大楼 B 的房屋信息吗？")
      .expect(Box::Error, "操作失败", "磁盘已满，数据未能保存。本次操作未做任何修改。");
  click(w, "开始生成");
  settle();
  EXPECT_FALSE(w.isNull());
  EXPECT_EQ(t.store().count(Select("tabfwinfo")).value(), 0);

  ASSERT_TRUE(test::rawExec(t.store(), Database::Main, "PRAGMA max_page_count = 1073741823").ok());
  // The same window is used again with its inputs untouched. All 3000 houses now go in, so the
  // failed run left nothing behind that would count as a duplicate.
  generate(w, "B");
  EXPECT_EQ(t.store().count(Select("tabfwinfo")).value(), 3000);
}

}  // namespace
