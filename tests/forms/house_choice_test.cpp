// The one estate -> building -> house choice: its model over the registers (no widgets), and
// the widget's parts and signals.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "data/store.h"
#include "forms/house_choice/house_choice.h"
#include "support/server_pass.h"
#include "support/sqlite_access.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Fills the three registers, which are tied together by names: a building to its estate by 所属区域, a
// house to its building by 大楼名称. The houses of the two buildings named B are stored alternately,
// 东苑, 西苑, 东苑, so a list in stored order differs from one sorted by number or grouped by estate. 空苑
// has no building at all.
class HouseChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Store& s = t.store();
    for (const char* e : {"东苑", "西苑", "空苑"}) ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", e}, {"小区名称", e}}).ok());
    // B stands in both 东苑 and 西苑; C of 东苑 has no house.
    for (const auto& [number, name, estate] : {std::tuple{"D1", "B", "东苑"}, {"D2", "C", "东苑"}, {"X1", "B", "西苑"}, {"X2", "W", "西苑"}})
      ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", number}, {"大楼名称", name}, {"所属区域", estate}}).ok());
    // The house number is joined from estate, building and room: 东苑, B and 1101 give 东苑B1101, the
    // form in which the tests expect the chosen house.
    for (const auto& [estate, building, room, owner] :
         {std::tuple{"东苑", "B", "1101", "张三"}, {"西苑", "B", "1101", ""}, {"东苑", "B", "1102", ""}, {"西苑", "W", "0101", ""}})
      ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", QString(estate) + building + room}, {"小区名称", estate}, {"大楼名称", building},
                                         {"房间号码", room}, {"房主姓名", owner}})
                      .ok());
  }

  // Takes the rows the model reports at the moment of the call, as shown text. In the house list
  // column 0 is the number and column 1 the owner.
  static QStringList column(const GridModel* m, int c = 0) {
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, c).data().toString();
    return out;
  }

  TestContext t;
};

TEST_F(HouseChoiceTest, SameNamedBuildingsOfTwoEstatesShareTheirHouses) {
  HouseChoiceModel m(t.ctx().sharedStore(), {});
  // The spies are attached before the first choice, so their counts cover every signal from the
  // start.
  QSignalSpy estates(&m, &HouseChoiceModel::estateChosen), buildings(&m, &HouseChoiceModel::buildingChosen),
      houses(&m, &HouseChoiceModel::houseChosen);
  EXPECT_EQ(m.estateNames().value(), (QStringList{"东苑", "西苑", "空苑"}));
  EXPECT_EQ(m.buildings()->rowCount(), 0);  // nothing before an estate is chosen
  EXPECT_TRUE(m.buildingNames().value().isEmpty());

  // The blanks around the name are dropped, so the estate is found and reported as 东苑.
  m.chooseEstate(" 东苑 ");
  EXPECT_EQ(m.estate(), "东苑");
  EXPECT_EQ(column(m.buildings()), (QStringList{"B", "C"}));
  EXPECT_EQ(m.buildingNames().value(), (QStringList{"B", "C"}));
  m.chooseBuildingAt(0);
  // By the building's name alone, in stored order; the first house becomes the chosen one.
  EXPECT_EQ(column(m.houses()), (QStringList{"东苑B1101", "西苑B1101", "东苑B1102"}));
  EXPECT_EQ(column(m.houses(), 1), (QStringList{"张三", "", ""}));
  EXPECT_EQ(m.houses()->headerData(0, Qt::Horizontal).toString(), "房屋编号");
  EXPECT_EQ(m.house(), "东苑B1101");
  m.chooseHouseAt(1);
  EXPECT_EQ(m.house(), "西苑B1101");
  m.chooseHouseAt(7);  // outside the rows: nothing changes
  EXPECT_EQ(m.house(), "西苑B1101");
  EXPECT_EQ(estates.count(), 1);
  ASSERT_EQ(buildings.count(), 1);
  EXPECT_EQ(buildings.at(0).at(0).toString(), "B");
  // One signal came from the first house, chosen along with the building, and one from row 1; row
  // 7 added none.
  ASSERT_EQ(houses.count(), 2);
  EXPECT_EQ(houses.at(1).at(0).toString(), "西苑B1101");

  // The other estate's B gives the same houses.
  m.chooseEstate("西苑");
  // A new estate drops the building and house chosen before. That 西苑 has a B as well does not
  // carry the choice over; it has to be made again.
  EXPECT_EQ(m.building(), "");
  EXPECT_EQ(m.house(), "");
  EXPECT_EQ(m.houses()->rowCount(), 0);
  EXPECT_EQ(column(m.buildings()), (QStringList{"B", "W"}));
  m.chooseBuilding("B");
  EXPECT_EQ(column(m.houses()), (QStringList{"东苑B1101", "西苑B1101", "东苑B1102"}));
}

TEST_F(HouseChoiceTest, AnEstateWithoutBuildingsAndABuildingWithoutHousesChooseNothingFurther) {
  HouseChoiceModel m(t.ctx().sharedStore(), {});
  QSignalSpy houses(&m, &HouseChoiceModel::houseChosen);
  m.chooseEstate("东苑");
  m.chooseBuilding("C");
  // The building counts as chosen though it has no houses. With no first row to take, no house is
  // chosen and houseChosen stays silent.
  EXPECT_EQ(m.building(), "C");
  EXPECT_EQ(m.houses()->rowCount(), 0);
  EXPECT_EQ(m.house(), "");
  EXPECT_EQ(houses.count(), 0);

  m.chooseEstate("空苑");
  EXPECT_EQ(m.buildings()->rowCount(), 0);
  EXPECT_TRUE(m.buildingNames().value().isEmpty());
  // Changing to 空苑 has also dropped C, the building chosen under 东苑.
  EXPECT_EQ(m.building(), "");
  m.chooseBuildingAt(0);  // no row to choose
  EXPECT_EQ(m.building(), "");
}

// Choosing a building reads its house list once; the first house is taken from the list's row,
// not read again as a whole record.
TEST_F(HouseChoiceTest, ChoosingABuildingReadsItsHouseListOnce) {
  FILES_ONLY("counts the statements through SQLite's trace");
  HouseChoiceModel m(t.ctx().sharedStore(), {});
  m.chooseEstate("东苑");
  // The estate is chosen outside the traced call, so that reading its buildings does not add to
  // the count.
  const QStringList run = statementsRunBy(t.store(), Database::Main, [&] { m.chooseBuilding("B"); });
  ASSERT_EQ(run.size(), 1) << run.join("\n").toStdString();
  EXPECT_TRUE(run[0].contains("tabfwinfo"));
  EXPECT_EQ(m.house(), "东苑B1101");
  // The list already holds the house number of each row, so choosing another row needs no
  // statement.
  EXPECT_TRUE(statementsRunBy(t.store(), Database::Main, [&] { m.chooseHouseAt(2); }).isEmpty());
  EXPECT_EQ(m.house(), "东苑B1102");
}

TEST_F(HouseChoiceTest, RefreshShowsWhatAnotherWorkstationAdded) {
  HouseChoiceModel m(t.ctx().sharedStore(), {});
  m.chooseEstate("东苑");
  m.chooseBuilding("B");
  auto second = t.openSecondStore();
  ASSERT_TRUE(second);
  ASSERT_TRUE(second->insert("tabdlinfo", {{"大楼编号", "D3"}, {"大楼名称", "E"}, {"所属区域", "东苑"}}).ok());
  // This house names no estate. It still joins the list, because houses are found by the
  // building's name alone.
  ASSERT_TRUE(second->insert("tabfwinfo", {{"房间编号", "西苑B9901"}, {"大楼名称", "B"}}).ok());
  ASSERT_TRUE(second->insert("tabxqinfo", {{"小区编号", "南苑"}, {"小区名称", "南苑"}}).ok());
  // The lists keep what they last read; the building E appears only after refresh.
  EXPECT_EQ(m.buildings()->rowCount(), 2);
  m.refresh();
  EXPECT_EQ(column(m.buildings()), (QStringList{"B", "C", "E"}));
  // The three houses of B and the one just added.
  EXPECT_EQ(m.houses()->rowCount(), 4);
  EXPECT_EQ(m.estateNames().value().last(), "南苑");
  // Reading the lists again leaves the choices as they were, so a refresh does not send the user
  // back to the start.
  EXPECT_EQ(m.estate(), "东苑");
  EXPECT_EQ(m.building(), "B");
  EXPECT_EQ(m.house(), "东苑B1101");
}

// The house generation's way: every building before an estate, and the building chosen stays
// when the estate changes; the reach ends at the building.
TEST_F(HouseChoiceTest, RulesForTheHouseGeneration) {
  HouseChoiceModel m(t.ctx().sharedStore(), {.reach = HouseChoiceReach::Building, .allBuildingsBeforeEstate = true, .estateKeepsBuilding = true});
  // With the reach ending at the building there is no house model, and callers get a null pointer.
  EXPECT_EQ(m.houses(), nullptr);
  // All four buildings in stored order, B once for each estate. The list of names below gives B
  // only once, as a name alone cannot tell the two apart.
  EXPECT_EQ(column(m.buildings()), (QStringList{"B", "C", "B", "W"}));
  EXPECT_EQ(m.buildingNames().value(), (QStringList{"B", "C", "W"}));  // each name once
  m.chooseBuildingAt(3);
  m.chooseEstate("东苑");
  EXPECT_EQ(column(m.buildings()), (QStringList{"B", "C"}));
  // W belongs to 西苑 and is missing from the list now shown, yet it stays chosen under
  // estateKeepsBuilding.
  EXPECT_EQ(m.building(), "W");
  m.chooseHouse("东苑B1101");  // beyond the reach
  EXPECT_EQ(m.house(), "");
}

TEST_F(HouseChoiceTest, WidgetShowsItsPartsUnderTheirCaptionsAndSignals) {
  QWidget window;
  // The window is the parent and deletes the widget, so the test does not. The spies are declared
  // later and go first.
  auto* choice = new HouseChoice(t.ctx(), {.rules = {.houseHeaders = {"房间编号", "房主姓名"}}}, &window);
  QSignalSpy estates(choice, &HouseChoice::estateChosen), buildings(choice, &HouseChoice::buildingChosen),
      houses(choice, &HouseChoice::houseChosen);
  window.show();
  EXPECT_EQ(input(&window, "小区名称："), choice->estateList());
  EXPECT_EQ(input(&window, "大楼列表："), choice->buildingGrid());
  EXPECT_EQ(input(&window, "房屋列表："), choice->houseGrid());
  EXPECT_EQ(choice->estateList()->currentIndex(), -1);  // nothing chosen at opening

  typeInto(choice->estateList(), "西苑");
  ASSERT_EQ(estates.count(), 1);
  EXPECT_EQ(estates.at(0).at(0).toString(), "西苑");
  EXPECT_EQ(choice->buildingGrid()->model()->headerData(0, Qt::Horizontal).toString(), "大楼名称");

  // Moving to a row (here by key) chooses its building and the first house.
  choice->buildingGrid()->setFocus();
  choice->buildingGrid()->setCurrentIndex(choice->buildingGrid()->model()->index(0, 0));
  QTest::keyClick(choice->buildingGrid(), Qt::Key_Down);
  // Row 0 gave B and the Down key gave W, one signal for each.
  ASSERT_EQ(buildings.count(), 2);
  EXPECT_EQ(buildings.at(1).at(0).toString(), "W");
  EXPECT_EQ(houses.last().at(0).toString(), "西苑W0101");
  // The configured header replaces the default 房屋编号 that the model test sees.
  EXPECT_EQ(choice->houseGrid()->model()->headerData(0, Qt::Horizontal).toString(), "房间编号");

  // Back to B, whose list has three houses where W has one, so that row 2 exists for the click
  // below.
  choice->buildingGrid()->setCurrentIndex(choice->buildingGrid()->model()->index(0, 0));
  // Counted after B has already chosen its first house, so the click must add exactly one signal.
  const int before = houses.count();
  QTableView* list = choice->houseGrid();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(2, 0)).center());
  ASSERT_EQ(houses.count(), before + 1);
  EXPECT_EQ(houses.last().at(0).toString(), "东苑B1102");
  EXPECT_EQ(choice->model()->house(), "东苑B1102");

  // Choosing another estate empties the house list.
  typeInto(choice->estateList(), "空苑");
  EXPECT_EQ(choice->buildingGrid()->model()->rowCount(), 0);
  EXPECT_EQ(choice->houseGrid()->model()->rowCount(), 0);
}

TEST_F(HouseChoiceTest, AClickChoosesWhereTheScreenSaysSoAndRefreshKeepsTheEstate) {
  QWidget window;
  auto* choice = new HouseChoice(t.ctx(), {.rules = {.reach = HouseChoiceReach::Building}, .buildingOnClick = true}, &window);
  QSignalSpy buildings(choice, &HouseChoice::buildingChosen);
  window.show();
  EXPECT_EQ(choice->houseGrid(), nullptr);
  typeInto(choice->estateList(), "东苑");
  QTableView* grid = choice->buildingGrid();
  grid->setCurrentIndex(grid->model()->index(1, 0));  // moving alone chooses nothing here
  EXPECT_EQ(buildings.count(), 0);
  // Row 1 is already current, so this click moves nothing; the choice comes from the click itself.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
  ASSERT_EQ(buildings.count(), 1);
  EXPECT_EQ(buildings.at(0).at(0).toString(), "C");

  ASSERT_TRUE(t.openSecondStore()->insert("tabxqinfo", {{"小区编号", "南苑"}, {"小区名称", "南苑"}}).ok());
  choice->refresh();
  // The three estates of the fixture and 南苑, stored through a second connection.
  EXPECT_EQ(choice->estateList()->count(), 4);
  // The refreshed list must still show the chosen estate, and the building C below it stays chosen
  // too.
  EXPECT_EQ(choice->estateList()->currentText(), "东苑");
  EXPECT_EQ(choice->model()->building(), "C");
}

}  // namespace
