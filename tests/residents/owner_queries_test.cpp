// 业主信息查询 and 人口信息查询: the condition-only query panel beside the estate -> building ->
// house choice.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "data/store.h"
#include "residents/owner_queries.h"
#include "support/screen_test.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// The fixture stores two estates, three buildings, four houses with one owner each and five
// household members before a test opens either query screen. Both screens are the same panel
// class, so one set of helpers drives them. A building, a house or a search each fill the same
// result grid, which results() reads back. The helpers work through `q`, so open() comes first.
class OwnerQueriesTest : public ScreenTest {
 protected:
  void SetUp() override {
    Store& s = t.store();
    for (const char* e : {"东苑", "西苑"}) ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", e}, {"小区名称", e}}).ok());
    // B stands in both estates.
    for (const auto& [number, name, estate] : {std::tuple{"D1", "B", "东苑"}, {"D2", "C", "东苑"}, {"X1", "B", "西苑"}})
      ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", number}, {"大楼名称", name}, {"所属区域", estate}}).ok());
    for (const auto& [estate, building, room] : {std::tuple{"东苑", "B", "1101"}, {"东苑", "B", "1102"}, {"西苑", "B", "1101"}, {"东苑", "C", "0101"}}) {
      // The key joins estate, building and room, as in "东苑B1101". It is the house's number, the
      // owner's code and the owner's reference to the house, so the three have to stay equal.
      const QString key = QString(estate) + building + room;
      ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", key}, {"小区名称", estate}, {"大楼名称", building}, {"房间号码", room}}).ok());
      // The owner row has the building's name but no estate field, which is why a building named B
      // finds owners in both estates.
      ASSERT_TRUE(s.insert("tabyzinfo", {{"业主代号", key}, {"业主姓名", "主" + key}, {"购入房编号", key}, {"大楼名称", building}}).ok());
    }
    // Members stored out of number order.
    for (const auto& [number, name, sex, house, building] :
         {std::tuple{"RK00004", "丁", "女", "西苑B1101", "B"}, {"RK00001", "甲", "男", "东苑B1101", "B"},
          {"RK00003", "丙", "女", "东苑B1102", "B"}, {"RK00002", "乙", "女", "东苑B1101", "B"}, {"RK00005", "戊", "女", "东苑C0101", "C"}})
      ASSERT_TRUE(s.insert("tabrkinfo", {{"人口编号", number}, {"姓名", name}, {"性别", sex}, {"房间编号", house}, {"大楼名称", building}}).ok());
  }
  ChooserQueryPanel* open(const QString& name) {
    q = qobject_cast<ChooserQueryPanel*>(t.ctx().screens().open(name));
    EXPECT_TRUE(q);
    settle();
    return q;
  }
  void chooseEstate(const QString& name) {
    QComboBox* list = q->choice()->estateList();
    // findText gives -1 for an unknown name, which would clear the choice instead of failing here.
    list->setCurrentIndex(list->findText(name));
  }
  void chooseBuilding(int row) {
    QTableView* g = q->choice()->buildingGrid();
    const QModelIndex i = g->model()->index(row, 0);
    g->setCurrentIndex(i);
    // Setting the current index does not emit clicked, so the signal is sent by hand to complete
    // what a mouse click does.
    emit g->clicked(i);
  }
  void clickHouse(int row) {
    QTableView* g = q->choice()->houseGrid();
    emit g->clicked(g->model()->index(row, 0));
  }
  QStringList results(int c = 0) {
    // Rows are collected in the order shown, so comparing the list checks the sorting as well as
    // the content.
    QStringList out;
    for (int r = 0; r < q->results()->rowCount(); ++r) out << q->results()->index(r, c).data().toString();
    return out;
  }
  void search(const QString& field, const QString& op, const QString& value = {}) {
    QueryConditionInputs* in = q->conditionInputs();
    in->fieldList()->setCurrentIndex(in->fieldList()->findText(field));
    in->operatorList()->setCurrentIndex(in->operatorList()->findText(op));
    // Without a value the box is left alone: "All" disables it, and text from an earlier search
    // would stay in it.
    if (!value.isEmpty()) typeInto(in->valueBox(), value);
    click(q, "查询");
  }

  ChooserQueryPanel* q = nullptr;
};

TEST_F(OwnerQueriesTest, BothOpenEmptyWithTheConditionInputsAlone) {
  const struct {
    const char* name;
    const char* firstField;
    int columns;
  } screens[] = {{"业主信息查询", "业主姓名", 21}, {"人口信息查询", "姓名", 27}};
  for (const auto& s : screens) {
    SCOPED_TRACE(s.name);
    open(s.name);
    EXPECT_EQ(q->windowTitle(), s.name);
    EXPECT_EQ(q->results()->rowCount(), 0);
    EXPECT_EQ(q->results()->columnCount(), s.columns);
    EXPECT_EQ(q->choice()->houseGrid()->model()->rowCount(), 0);
    EXPECT_EQ(q->choice()->buildingGrid()->model()->rowCount(), 0);
    QueryConditionInputs* in = q->conditionInputs();
    EXPECT_EQ(in->field(), s.firstField);
    EXPECT_EQ(in->operators(), (QStringList{"All", "like", "=", ">", "<"}));
    // No operator is preselected, so a search has to choose one first.
    EXPECT_EQ(in->operatorList()->currentIndex(), -1);
    EXPECT_TRUE(in->fieldList()->isEnabled());
    EXPECT_TRUE(in->valueBox()->isEnabled());
    EXPECT_TRUE(input(q, "查询条件："));
    EXPECT_TRUE(q->findChildren<QCheckBox*>().isEmpty());  // no check boxes, no date range
    // This screen is closed before the next one opens; open() then points `q` at the new panel.
    t.ctx().screens().closeAll();
    settle();
  }
}

TEST_F(OwnerQueriesTest, PopulationByBuildingAcrossEstatesThenByHouse) {
  open("人口信息查询");
  // The building grid is empty until an estate is chosen, so this has to come before
  // chooseBuilding().
  chooseEstate("东苑");
  chooseBuilding(0);
  // Every member of a building named B, 西苑's included, by member number.
  EXPECT_EQ(results(), (QStringList{"RK00001", "RK00002", "RK00003", "RK00004"}));
  // Row 0 is house 1101, which narrows the four members of the building to the two who live there.
  clickHouse(0);
  EXPECT_EQ(results(), (QStringList{"RK00001", "RK00002"}));
  chooseEstate("西苑");
  // Another estate empties the results until a building or house is chosen again.
  EXPECT_EQ(q->results()->rowCount(), 0);
}

TEST_F(OwnerQueriesTest, OwnersByClickedBuildingAndByHouse) {
  open("业主信息查询");
  chooseEstate("东苑");
  chooseBuilding(0);
  EXPECT_EQ(results(), (QStringList{"东苑B1101", "东苑B1102", "西苑B1101"}));
  clickHouse(1);
  EXPECT_EQ(results(), (QStringList{"东苑B1102"}));
}

// Owner codes are house keys and go in the text order, not in byte order: 阳光 (阳, 6 strokes)
// before 明珠 (明, 8 strokes), though 明 comes first in bytes; 西 and 阳 have 6 strokes each.
TEST_F(OwnerQueriesTest, OwnersGoInTheTextOrderOfTheirCodes) {
  Store& s = t.store();
  for (const char* e : {"明珠", "阳光"}) {
    const QString key = QString(e) + "1号楼1101";
    ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", e}, {"小区名称", e}}).ok());
    ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", QString(e) + "1"}, {"大楼名称", "1号楼"}, {"所属区域", e}}).ok());
    ASSERT_TRUE(s.insert("tabfwinfo", {{"房间编号", key}, {"小区名称", e}, {"大楼名称", "1号楼"}, {"房间号码", "1101"}}).ok());
    ASSERT_TRUE(s.insert("tabyzinfo", {{"业主代号", key}, {"业主姓名", "主" + key}, {"购入房编号", key}, {"大楼名称", "1号楼"}}).ok());
  }
  open("业主信息查询");
  search("业主姓名", "All");
  // "All" returns the four seeded owners and the two added here, sorted by code.
  EXPECT_EQ(results(), (QStringList{"东苑B1101", "东苑B1102", "东苑C0101", "西苑B1101", "阳光1号楼1101", "明珠1号楼1101"}));
  chooseEstate("明珠");
  chooseBuilding(0);
  // The building was picked under 明珠, yet 阳光's owner is listed too, because both buildings are
  // named 1号楼; the text order holds here as well.
  EXPECT_EQ(results(), (QStringList{"阳光1号楼1101", "明珠1号楼1101"}));
}

TEST_F(OwnerQueriesTest, SearchCoversTheWholeTableWithItsMessages) {
  open("人口信息查询");
  chooseEstate("东苑");
  chooseBuilding(1);  // C: one member; the search is not restricted by it
  t.dialogs().expect(Box::Exclamation, "操作失败！", "请输入查询条件！");
  // Neither an operator nor a value has been given yet, so the search is refused with a box.
  click(q, "查询");
  search("性别", "=", "女");
  EXPECT_EQ(results(), (QStringList{"RK00004", "RK00003", "RK00002", "RK00005"}));  // stored order
  t.dialogs().expect(Box::Exclamation, "信息窗口", "无此记录！");
  search("姓名", "like", "无");
  EXPECT_EQ(q->results()->rowCount(), 0);
  search("姓名", "All");
  EXPECT_FALSE(q->conditionInputs()->valueBox()->isEnabled());
  // Unlike the search by 性别 above, "All" lists the members by number and not as stored.
  EXPECT_EQ(results(), (QStringList{"RK00001", "RK00002", "RK00003", "RK00004", "RK00005"}));
  // "All" over an empty table: an empty grid and no message.
  ASSERT_TRUE(t.store().remove("tabrkinfo", {}).ok());
  search("姓名", "All");
  EXPECT_EQ(q->results()->rowCount(), 0);
}

}  // namespace
