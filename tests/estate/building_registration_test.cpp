// 大楼信息登记: the chooser of estates, the selection of their buildings in number order and the
// entry window over it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "data/store.h"
#include "estate/building_registration.h"
#include "forms/record_editor/browse_window.h"
#include "forms/record_editor/record_cursor.h"
#include "support/screen_test.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Tests call open() first, because it sets the four pointers below; then add() picks estates and
// confirm() brings up the entry window. The entry window already exists, hidden, while estates are
// being chosen, so its pointer can be fetched at once.
class BuildingRegistrationTest : public ScreenTest {
 protected:
  void addEstate(const QString& name, const QString& manager = {}) {
    // A failed ASSERT in a helper leaves only the helper: the test is marked failed but goes on
    // with its next line.
    ASSERT_TRUE(t.store().insert("tabxqinfo", {{"小区编号", name}, {"小区名称", name}, {"负责人", manager}}).ok());
  }
  void addBuilding(const QString& number, const QString& estate, const QString& name = {}) {
    ASSERT_TRUE(t.store().insert("tabdlinfo", {{"大楼编号", number}, {"所属区域", estate}, {"大楼名称", name}}).ok());
  }
  void open() {
    chooser = qobject_cast<BuildingRegistration*>(t.ctx().screens().open("大楼信息登记"));
    ASSERT_TRUE(chooser);
    settle();
    entry = chooser->entry();
    grid = chooser->findChild<QTableView*>();
    chosen = chooser->findChild<QListWidget*>();
  }
  // Selects these rows of the estate list and presses "加 入".
  void add(std::initializer_list<int> rows) {
    // Rows selected by an earlier call would otherwise be added along with the new ones.
    grid->clearSelection();
    for (int r : rows) grid->selectionModel()->select(grid->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    click(chooser, "加 入");
  }
  // "确 定" with estates that have buildings: the entry window comes to the front.
  void confirm() {
    click(chooser, "确 定");
    ASSERT_TRUE(entry->isVisible());
    ASSERT_TRUE(chooser->isVisible());  // stays open behind the entry window
    // Activation is answered by the window system later on, and the focus checks in the tests need
    // the entry window to be the active one.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QGuiApplication::focusWindow() == entry->windowHandle(); }, 1000));
  }
  void removeChosen(int row) {
    chosen->setCurrentRow(row);
    click(chooser, "去 除");
  }
  QString shown(const QString& label = "大楼编号：") { return inputAs<QLineEdit>(entry, label)->text(); }
  QComboBox* combo(const QString& label) { return inputAs<QComboBox>(entry, label); }
  Record building(const QString& number) {
    // A number that is not in the table gives an empty Record, which the deletion test checks with
    // isEmpty().
    return t.store().first(Select("tabdlinfo").where(equals("大楼编号", number))).value().value_or(Record());
  }
  // The numbers the navigation group reaches from the first building on.
  QStringList walk() {
    // Starting from the first building makes the result independent of where the window stood
    // before. It also means that walk() leaves the window on the last building.
    click(entry, "第一个");
    QStringList out{shown()};
    t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
    // The loop ends when the queued box has been shown. The limit of 20 steps stops it if the end
    // is never reported, so a selection used with walk() has to stay shorter than that.
    for (int i = 0; i < 20 && !t.dialogs().allShown(); ++i) {
      click(entry, "下一个");
      // The click that brings up the box does not move on, so its number must not be added again.
      // With A1 and A2 the first click adds A2, the second shows the box, and the result is A1,
      // A2.
      if (!t.dialogs().allShown()) out << shown();
    }
    return out;
  }
  void save(bool overwrite = false) {
    // The question comes only when the number is already stored, and it comes before the notice,
    // so the order of these two lines matters.
    if (overwrite) t.dialogs().expect(Box::Question, "大楼信息登记", "信息已修改，确定要保存吗？");
    t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
    click(entry, "保 存");
  }

  BuildingRegistration* chooser = nullptr;
  BuildingEntry* entry = nullptr;
  QTableView* grid = nullptr;
  QListWidget* chosen = nullptr;
};

TEST_F(BuildingRegistrationTest, ChooserListsEstatesAndStopsAddingAtTheFirstChosenOne) {
  for (const char* name : {"东苑", "西苑", "南苑", "北苑"}) addEstate(name, "李");
  open();
  EXPECT_EQ(chooser->windowTitle(), "现有小区列表：");
  EXPECT_FALSE(chooser->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(entry->isVisible());
  ASSERT_EQ(grid->model()->columnCount(), 2);
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "小区名称");
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "负责人");

  t.dialogs().expect(Box::Exclamation, "操作失败", "请选择大楼名称！");
  click(chooser, "确 定");
  EXPECT_FALSE(entry->isVisible());

  add({1});
  add({0, 1, 2, 3});  // 西苑 is chosen already: 东苑 goes in, 南苑 and 北苑 do not
  // Names stay in the order they were chosen, not in the order of the estate list.
  EXPECT_EQ(chooser->chosenNames(), (QStringList{"西苑", "东苑"}));
}

TEST_F(BuildingRegistrationTest, EstatesWithoutBuildingsKeepTheEntryWindowHidden) {
  addEstate("东苑");
  addEstate("西苑");
  addBuilding("1", "");  // generated without an estate: under no estate
  // This building belongs to an estate that is not chosen, so the refusal below shows that only
  // the chosen estates count, not whether the table has rows.
  addBuilding("西苑1", "西苑");
  open();
  add({0});
  t.dialogs().expect(Box::Exclamation, "操作失败", "请先生成大楼信息！");
  click(chooser, "确 定");
  EXPECT_FALSE(entry->isVisible());
  EXPECT_TRUE(chooser->isVisible());
}

TEST_F(BuildingRegistrationTest, ConfirmShowsTheBuildingsOfTheChosenEstatesByNumber) {
  addEstate("A");
  addEstate("B");
  addEstate("C");
  // The rows go in out of order, so the walk at the end cannot pass on insertion order. C is never
  // chosen, and C1 must therefore be missing from it.
  addBuilding("C1", "C");
  addBuilding("B2", "B");
  addBuilding("A3", "A");
  addBuilding("A10", "A");  // text order: A10 before A3
  addBuilding("A1", "A");
  ASSERT_TRUE(t.store().insert("tabfrontage", {{"房屋朝向", "南北"}}).ok());
  open();
  // B is chosen before A, yet the window opens on A1: the buildings are ordered by number across
  // the estates, not by the order of choosing.
  add({1});
  add({0});
  confirm();
  ASSERT_TRUE(entry->isVisible());
  EXPECT_EQ(entry->windowTitle(), "大楼信息登记");
  EXPECT_EQ(shown(), "A1");
  EXPECT_FALSE(input(entry, "大楼编号：")->isEnabled());
  for (const char* label : {"大楼名称：", "负责人：", "大楼说明：", "交工日期：", "竣工日期：", "大楼位置：", "建筑面积：", "单元数：",
                            "大楼结构：", "房屋数量：", "总户数：", "所属区域：", "朝    向：", "备    注：", "概貌图："})
    EXPECT_TRUE(input(entry, label)) << label;
  for (const char* caption : {"添 加", "修 改", "删 除", "浏览", "退出大楼登记", "第一个", "上一个", "下一个", "最后一个"})
    EXPECT_TRUE(button(entry, caption)) << caption;
  // All three estates are offered, including C, which is not among the chosen ones.
  EXPECT_EQ(combo("所属区域：")->count(), 3);
  EXPECT_TRUE(combo("所属区域：")->isEditable());
  EXPECT_EQ(combo("朝    向：")->itemText(0), "南北");
  EXPECT_EQ(walk(), (QStringList{"A1", "A10", "A3", "B2"}));
}

TEST_F(BuildingRegistrationTest, ModifyKeepsTheNumberAndNoToTheOverwriteWritesNothing) {
  addEstate("A");
  addBuilding("A1", "A", "一号楼");
  addBuilding("A2", "A", "二号楼");
  open();
  add({0});
  confirm();

  click(entry, "修 改");
  EXPECT_FALSE(input(entry, "大楼编号：")->isEnabled());
  // The number stays closed during a change, so the focus starts on the name; when adding, it
  // starts on the number instead.
  EXPECT_TRUE(input(entry, "大楼名称：")->hasFocus());
  typeInto(input(entry, "大楼名称："), "主楼");
  typeInto(input(entry, "单元数："), "3");
  save(true);
  EXPECT_EQ(building("A1").value("大楼名称").toString(), "主楼");
  EXPECT_EQ(building("A1").value("单元数").toDouble(), 3);
  EXPECT_EQ(shown(), "A1");

  // Adding under an existing number asks, and No leaves the stored building as it was.
  click(entry, "添 加");
  EXPECT_TRUE(input(entry, "大楼编号：")->hasFocus());
  // Navigation is closed while an entry is unfinished.
  EXPECT_FALSE(button(entry, "下一个")->isEnabled());
  typeInto(input(entry, "大楼编号："), "A2");
  typeInto(input(entry, "大楼名称："), "改了");
  t.dialogs().expect(Box::Question, "大楼信息登记", "信息已修改，确定要保存吗？", false);
  click(entry, "保 存");
  EXPECT_EQ(building("A2").value("大楼名称").toString(), "二号楼");
  EXPECT_EQ(t.store().count(Select("tabdlinfo")).value(), 2);
  EXPECT_EQ(shown(), "A1");  // the table's current record
  // No also ends the entry: the inputs are closed again and the typed name is dropped.
  EXPECT_FALSE(input(entry, "大楼名称：")->isEnabled());
}

TEST_F(BuildingRegistrationTest, ChangingTheEstateMovesTheBuildingToTheOtherSelection) {
  addEstate("A");
  addEstate("B");
  addBuilding("A1", "A");
  addBuilding("A2", "A");
  addBuilding("B1", "B");
  open();
  add({0});
  confirm();
  click(entry, "修 改");
  typeInto(combo("所属区域："), "B");
  save(true);
  EXPECT_EQ(building("A1").value("所属区域").toString(), "B");
  EXPECT_EQ(walk(), QStringList{"A2"});  // formed again after the save

  click(entry, "退出大楼登记");
  // Leaving only hides the entry window. The same pointer is used again after the next confirm().
  EXPECT_FALSE(entry->isVisible());
  EXPECT_TRUE(chooser->isVisible());
  EXPECT_EQ(chooser->chosenNames(), QStringList{"A"});
  // With A still chosen the next walk would also contain A2.
  removeChosen(0);
  add({1});
  confirm();
  // A1 is listed under B although its number begins with A: a change of estate does not rebuild
  // the number.
  EXPECT_EQ(walk(), (QStringList{"A1", "B1"}));
}

TEST_F(BuildingRegistrationTest, SaveAndDeleteFormTheSelectionAgain) {
  addEstate("A");
  addBuilding("A1", "A");
  addBuilding("A2", "A");
  open();
  add({0});
  confirm();
  click(entry, "添 加");
  // The blanks around the number are trimmed before it is stored, so the lookup below finds "A0".
  typeInto(input(entry, "大楼编号："), " A0 ");
  typeInto(combo("所属区域："), "A");
  typeInto(combo("朝    向："), "坐北朝南");
  QWidget* memo = input(entry, "备    注：");
  memo->setFocus();
  // Page Down leaves the multi-line remarks for the picture button.
  QTest::keyClick(memo, Qt::Key_PageDown);
  EXPECT_TRUE(button(entry, "追加图片")->hasFocus());
  save();
  const Record added = building("A0");
  EXPECT_EQ(added.value("朝向").toString(), "坐北朝南");
  // No picture was chosen, so the path of the placeholder image is stored.
  EXPECT_EQ(added.value("照片").toString(), t.ctx().imagePath("emptyimage.bmp"));
  EXPECT_EQ(shown(), "A0");
  EXPECT_EQ(walk(), (QStringList{"A0", "A1", "A2"}));

  // walk() ended on A2, the last of A0, A1, A2, so one step back is enough.
  click(entry, "上一个");  // on A1
  t.dialogs().expect(Box::Question, "大楼信息登记", "确定要删除吗？").expect(Box::Exclamation, "操作成功！", "删除完毕");
  click(entry, "删 除");
  EXPECT_TRUE(building("A1").isEmpty());
  EXPECT_EQ(walk(), (QStringList{"A0", "A2"}));
}

// After a deletion the window shows the table's own current record, and the selection is read
// again from where it stood: it stands on the building after the deleted one, so the next step
// finds the end there.
TEST_F(BuildingRegistrationTest, TheSelectionKeepsItsPlaceAfterADeletion) {
  addEstate("A");
  for (const char* n : {"A1", "A2", "A3", "A4"}) addBuilding(n, "A");
  open();
  add({0});
  confirm();
  click(entry, "下一个");
  click(entry, "下一个");  // on A3
  t.dialogs().expect(Box::Question, "大楼信息登记", "确定要删除吗？").expect(Box::Exclamation, "操作成功！", "删除完毕");
  click(entry, "删 除");
  EXPECT_EQ(shown(), "A1");  // the table's current record since "确 定"
  t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
  click(entry, "下一个");
  // The selection is now A1, A2, A4 and stands on A4. The step forward therefore meets the end and
  // shows A4 itself, and the step back reaches A2.
  EXPECT_EQ(shown(), "A4");
  click(entry, "上一个");
  EXPECT_EQ(shown(), "A2");
}

TEST_F(BuildingRegistrationTest, EstateNamesAreComparedAsValues) {
  // In a LIKE pattern "%" would match every estate and "_" any single character, while a bare
  // quote would end an SQL string early. Choosing "%" must give P1 alone, and "O'Brien" must give
  // Q1 alone.
  for (const char* name : {"%", "O'Brien", "O_Brien"}) addEstate(name);
  addBuilding("P1", "%");
  addBuilding("Q1", "O'Brien");
  addBuilding("R1", "O_Brien");
  addBuilding("S1", "其他");
  open();
  add({0});
  confirm();
  EXPECT_EQ(walk(), QStringList{"P1"});
  click(entry, "退出大楼登记");
  removeChosen(0);
  add({1});
  confirm();
  EXPECT_EQ(walk(), QStringList{"Q1"});
}

TEST_F(BuildingRegistrationTest, ABrowsedRowIsShownOnlyAfterLeavingTheSelection) {
  addEstate("A");
  addBuilding("A1", "A");
  addBuilding("A2", "A");
  // The browse window lists the whole table, so this building appears there as row 2 although it
  // is in no selection.
  addBuilding("Z9", "");
  open();
  add({0});
  confirm();
  auto focusTo = [](QWidget* w) {
    // This is only a request, and the focus change arrives later as an event, hence the wait of up
    // to a second.
    w->windowHandle()->requestActivate();
    return QTest::qWaitFor([w] { return QGuiApplication::focusWindow() == w->windowHandle(); }, 1000);
  };
  click(entry, "浏览");
  BrowseWindow* browse = entry->browseWindow();
  ASSERT_TRUE(browse && browse->isVisible());
  EXPECT_EQ(browse->windowTitle(), "大楼信息浏览");
  EXPECT_EQ(browse->model()->headerData(0, Qt::Horizontal).toString(), "大楼编号");
  auto choose = [&](int row) {
    ASSERT_TRUE(focusTo(browse));
    QTableView* g = browse->grid();
    // The cells are painted on the viewport, which is also the widget that receives the mouse, so
    // the position is in its coordinates.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 1)).center());
    ASSERT_TRUE(focusTo(entry));
  };
  choose(2);  // Z9, a building of no estate: the entry window keeps showing the selection
  // The table's cursor and the selection are separate positions: the click moved the cursor to Z9
  // while the inputs still show A1 from the selection.
  EXPECT_EQ(entry->tableCursor().current()->value("大楼编号").toString(), "Z9");
  EXPECT_EQ(shown(), "A1");
  click(entry, "修 改");
  click(entry, "取 消");  // now showing the table's own current record
  EXPECT_EQ(shown(), "Z9");
  // The selection was left with the cancel above, so a browsed row now appears in the entry window
  // straight away.
  choose(1);
  EXPECT_EQ(shown(), "A2");
  click(browse, "退出大楼信息浏览");
  EXPECT_FALSE(browse->isVisible());
}

TEST_F(BuildingRegistrationTest, LeavingTheEntryEndsAnUnfinishedEntryAndExitClosesEveryWindow) {
  addEstate("A");
  addBuilding("A1", "A");
  open();
  add({0});
  confirm();
  click(entry, "添 加");
  typeInto(input(entry, "大楼编号："), "A9");
  click(entry, "退出大楼登记");  // nothing is saved implicitly
  EXPECT_EQ(t.store().count(Select("tabdlinfo")).value(), 1);
  confirm();
  EXPECT_TRUE(button(entry, "添 加"));
  EXPECT_FALSE(input(entry, "大楼名称：")->isEnabled());
  // The abandoned A9 leaves no trace: confirming again starts on the first building with the
  // inputs closed.
  EXPECT_EQ(shown(), "A1");
  click(entry, "浏览");
  // Both windows are destroyed further down, where plain pointers would dangle; a QPointer turns
  // null and can still be tested.
  QPointer<QWidget> entryWindow = entry, browse = entry->browseWindow();
  click(entry, "退出大楼登记");
  EXPECT_FALSE(browse->isVisible());  // the browse window goes with the entry window
  click(chooser, "退 出");
  settle();
  EXPECT_FALSE(entryWindow);
  EXPECT_FALSE(browse);
  EXPECT_TRUE(t.ctx().screens().openScreens().isEmpty());
}

}  // namespace
