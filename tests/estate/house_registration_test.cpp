// 房屋信息登记: the chooser of buildings, the house selection and the entry window with its
// composed house number.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include "data/store.h"
#include "estate/house_generation.h"
#include "estate/house_registration.h"
#include "support/screen_test.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// A name that would change the meaning of a query pasted together from it.
const QString kOddName = QStringLiteral("B' OR '1'='1%");

// Holds the chooser, its entry window and the building grid for the tests. Opening is left to
// open() rather than SetUp, so that a test can store its houses first.
class HouseRegistrationTest : public ScreenTest {
 protected:
  // "B" exists in two estates, 空苑 has no building, and no houses are stored: each test adds those
  // it needs.
  void SetUp() override {
    Store& s = t.store();
    for (const char* e : {"东苑", "西苑", "空苑"}) ASSERT_TRUE(s.insert("tabxqinfo", {{"小区编号", e}, {"小区名称", e}}).ok());
    const std::tuple<const char*, QString, const char*, const char*> buildings[] = {
        {"D1", "B", "东苑", "张工"}, {"D2", kOddName, "东苑", "李工"}, {"D3", "C", "东苑", ""}, {"X1", "B", "西苑", "王工"}};
    for (const auto& [number, name, estate, head] : buildings)
      ASSERT_TRUE(s.insert("tabdlinfo", {{"大楼编号", number}, {"大楼名称", name}, {"所属区域", estate}, {"负责人", head}}).ok());
    ASSERT_TRUE(s.insert("tabfrontage", {{"房屋朝向", "南北"}}).ok());
  }

  // Composes the key as the entry window does: 东苑, B and 1101 give 东苑B1101. Fields in more are
  // laid over the defaults, so a test can turn the free flag off or add an owner.
  void addHouse(const QString& estate, const QString& building, const QString& room, const Record& more = {}) {
    Record r{{"房间编号", estate + building + room}, {"小区名称", estate}, {"大楼名称", building}, {"房间号码", room},
             {"是否空闲", true}};
    for (auto it = more.begin(); it != more.end(); ++it) r.insert(it.key(), it.value());
    ASSERT_TRUE(t.store().insert("tabfwinfo", r).ok());
  }
  // Must run before the helpers that use chooser, e or grid. The entry window already exists at
  // this point but stays hidden until a selection is confirmed.
  void open() {
    chooser = qobject_cast<HouseRegistration*>(t.ctx().screens().open("房屋信息登记"));
    ASSERT_TRUE(chooser);
    settle();
    e = chooser->entry();
    grid = chooser->findChild<QTableView*>();
  }
  void chooseEstate(const QString& name) { typeInto(chooser->estateList(), name); }
  // Selects these rows of the building list (by name) and presses "加 入".
  void addBuildings(const QStringList& names) {
    // Rows left selected by an earlier call would otherwise be added again, since the selection
    // below only adds rows and never clears any.
    grid->clearSelection();
    for (int r = 0; r < grid->model()->rowCount(); ++r)
      if (names.contains(grid->model()->index(r, 0).data().toString()))
        grid->selectionModel()->select(grid->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    click(chooser, "加 入");
  }
  // Estate, buildings, "确 定": the entry window comes up active.
  void enter(const QString& estate, const QStringList& buildings) {
    chooseEstate(estate);
    addBuildings(buildings);
    click(chooser, "确 定");
    settle();
    ASSERT_TRUE(e->isVisible());
    // Keyboard focus is reported only in the active window, so the hasFocus checks and key presses
    // that follow depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
  }
  // Chooses a list value by keyboard, as the user does.
  void choose(const QString& label, const QString& text) {
    // Home and Down raise the signals of a user's choice, which setting the index in code would
    // not all do. Entries passed on the way are chosen for a moment too. The count bounds the
    // loop, so a text that is not in the list ends in the assertion below.
    auto* list = inputAs<QComboBox>(e, label);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < list->count() && list->currentText() != text; ++i) QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentText(), text);
  }
  // Tab moves the focus on, and leaving the field is what makes the window compose the key or
  // complain.
  void leave(const QString& label) { QTest::keyClick(input(e, label), Qt::Key_Tab); }
  // The label must belong to a combo box or a single-line input; remarks, being multi-line, cannot
  // be read this way.
  QString shown(const QString& label) {
    QWidget* w = input(e, label);
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return qobject_cast<QLineEdit*>(w)->text();
  }
  QStringList listed(const QString& label) {
    QStringList out;
    auto* list = inputAs<QComboBox>(e, label);
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
  }
  QStringList candidates() {
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, 0).data().toString();
    return out;
  }
  // A missing house comes back as an empty record, whose fields read as "" and false. A check for
  // an empty or false value should therefore stand beside one for a value that must be present.
  Record house(const QString& key) {
    auto r = t.store().first(Select("tabfwinfo").where(equals("房间编号", key)));
    return r.value().value_or(Record());
  }
  qint64 houses() { return t.store().count(Select("tabfwinfo")).value(); }

  // Set by open() and not owned by the fixture. The entry window is destroyed when the chooser is
  // left, so e must not be used after that.
  HouseRegistration* chooser = nullptr;
  HouseEntry* e = nullptr;
  QTableView* grid = nullptr;
};

TEST_F(HouseRegistrationTest, ChooserOffersTheBuildingsOfTheChosenEstate) {
  open();
  EXPECT_EQ(chooser->windowTitle(), "大楼列表：");
  // Without a close button in the title bar, the window is left through its own "退 出" button.
  EXPECT_FALSE(chooser->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(grid->model()->rowCount(), 0);
  EXPECT_FALSE(e->isVisible());

  chooseEstate("东苑");
  EXPECT_EQ(grid->model()->columnCount(), 2);
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "负责人");
  EXPECT_EQ(candidates(), (QStringList{"B", kOddName, "C"}));
  addBuildings({"B"});
  EXPECT_EQ(chooser->chosenNames(), QStringList{"B"});

  // An estate without buildings empties both lists.
  t.dialogs().expect(Box::Exclamation, "操作失败", "请先生成大楼信息！");
  chooseEstate("空苑");
  EXPECT_EQ(grid->model()->rowCount(), 0);
  EXPECT_TRUE(chooser->chosenNames().isEmpty());
  // Choosing 空苑 has also dropped "B" from the chosen names, so confirming finds no building.
  t.dialogs().expect(Box::Exclamation, "操作失败", "请选择大楼名称！");
  click(chooser, "确 定");

  // Buildings without houses open nothing.
  chooseEstate("东苑");
  addBuildings({"C"});
  t.dialogs().expect(Box::Exclamation, "操作失败", "请先生成房屋信息！");
  click(chooser, "确 定");
  EXPECT_FALSE(e->isVisible());
  EXPECT_TRUE(t.dialogs().allShown());
}

TEST_F(HouseRegistrationTest, SelectionIsByBuildingNameAcrossEstatesInHouseNumberOrder) {
  // Stored out of order on purpose: the walk below must follow the house numbers, not the order of
  // insertion.
  addHouse("东苑", "B", "1102");
  addHouse("西苑", "B", "1101");
  addHouse("东苑", "B", "1101");
  addHouse("东苑", "C", "1101");
  addHouse("东苑", kOddName, "0101");
  open();
  enter("东苑", {"B"});
  EXPECT_EQ(shown("房间编号："), "东苑B1101");
  click(e, "下一个");
  EXPECT_EQ(shown("房间编号："), "东苑B1102");
  click(e, "下一个");
  EXPECT_EQ(shown("房间编号："), "西苑B1101");  // the equally named building of another estate
  t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
  click(e, "下一个");
  EXPECT_EQ(shown("房间编号："), "西苑B1101");

  // A name holding quotes and wildcards selects its own houses and nothing else.
  click(e, "退出房屋登记");
  enter("东苑", {kOddName});
  EXPECT_EQ(shown("房间编号："), "东苑" + kOddName + "0101");
  // The first house is also the last, so the four other stored houses are outside this selection.
  t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
  click(e, "下一个");
  EXPECT_EQ(shown("房间编号："), "东苑" + kOddName + "0101");
  EXPECT_TRUE(t.dialogs().allShown());
}

TEST_F(HouseRegistrationTest, GeneratedHouseIsFreeAndARegisteredOneIsNot) {
  QWidget* g = t.ctx().screens().open("房屋信息生成");
  typeInto(input(g, "小区名称："), "东苑");
  static_cast<HouseGeneration*>(g)->chooseBuilding("B");
  // The first unit keeps the value it opens with; the key 东苑B1101 checked below shows that it is
  // 1.
  inputAs<QSpinBox>(g, "至")->setValue(1);
  inputAs<QSpinBox>(g, "楼层数：")->setValue(1);
  inputAs<QSpinBox>(g, "每层户数：")->setValue(1);
  t.dialogs().expect(Box::Question, "房屋信息生成", "确认生成大楼 B 的房屋信息吗？").expect(Box::Exclamation, "房屋信息生成", "数据保存成功！");
  click(g, "开始生成");
  settle();
  EXPECT_TRUE(house("东苑B1101").value("是否空闲").toBool());

  open();
  enter("东苑", {"B"});
  click(e, "添加");
  EXPECT_TRUE(input(e, "房间编号：")->isEnabled());
  EXPECT_TRUE(input(e, "单    元：")->hasFocus());
  EXPECT_EQ(shown("房间编号："), "");
  EXPECT_EQ(listed("大楼名称："), (QStringList{"B", kOddName, "C"}));  // every building, each name once
  typeInto(input(e, "单    元："), "9");
  typeInto(input(e, "建筑面积："), "88.5");
  choose("小区名称：", "东苑");
  EXPECT_EQ(listed("大楼名称："), (QStringList{"B", kOddName, "C"}));
  choose("大楼名称：", "B");
  choose("房屋状态：", "装修");
  // The blanks around the number are there to be trimmed: the composed key is 东苑B9901 with no gap.
  typeInto(input(e, "房间号码："), " 9901 ");
  leave("房间号码：");
  EXPECT_EQ(shown("房间编号："), "东苑B9901");
  // PageDown in the remarks goes to the first command button.
  typeInto(input(e, "备    注："), "临街");
  QTest::keyClick(input(e, "备    注："), Qt::Key_PageDown);
  EXPECT_TRUE(button(e, "保存")->hasFocus());

  // Adding saves without a question; a change to an existing house asks first.
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(e, "保存");
  const Record added = house("东苑B9901");
  // Registering marks the house as not free even though it has no owner yet, unlike the generated
  // house checked above.
  EXPECT_FALSE(added.value("是否空闲").toBool());
  EXPECT_EQ(added.value("房主代号").toString(), "");
  EXPECT_EQ(added.value("单元").toString(), "9");
  EXPECT_EQ(added.value("房屋状态").toString(), "装修");
  EXPECT_DOUBLE_EQ(added.value("建筑面积").toDouble(), 88.5);
  EXPECT_EQ(added.value("备注").toString(), "临街");
  EXPECT_EQ(shown("房间编号："), "东苑B9901");
  EXPECT_FALSE(input(e, "单    元：")->isEnabled());
  // The selection is formed again: the new house is its last.
  click(e, "最后一个");
  EXPECT_EQ(shown("房间编号："), "东苑B9901");
  EXPECT_TRUE(t.dialogs().allShown());
}

TEST_F(HouseRegistrationTest, KeyNeedsEstateBuildingAndRoomNumber) {
  addHouse("东苑", "B", "1101");
  open();
  enter("东苑", {"B"});
  click(e, "添加");
  // A key typed by hand stays in place for as long as the window cannot compose one from all three
  // parts.
  typeInto(input(e, "房间编号："), "手写编号");
  typeInto(input(e, "房间号码："), "1201");
  t.dialogs().expect(Box::Exclamation, "操作失败", "小区名称、大楼名称和房间号码不能为空！");
  leave("房间号码：");
  EXPECT_EQ(shown("房间编号："), "手写编号");

  // An estate without buildings: once on choosing, once more on leaving the list.
  t.dialogs().expect(Box::Exclamation, "操作失败", "请先生成[空苑]小区的大楼信息！");
  choose("小区名称：", "空苑");
  EXPECT_TRUE(listed("大楼名称：").isEmpty());
  t.dialogs().expect(Box::Exclamation, "操作失败", "请先生成[空苑]小区的大楼信息！");
  leave("小区名称：");
  EXPECT_EQ(shown("房间编号："), "手写编号");

  // Leaving the estate list with all three parts present composes the key as well.
  choose("小区名称：", "西苑");
  choose("大楼名称：", "B");
  // The building list had the focus after the last choice, and Tab counts as leaving the estate
  // list only if the focus is there. The room number 1201 typed earlier is still present and
  // completes the key.
  inputAs<QComboBox>(e, "小区名称：")->setFocus();
  leave("小区名称：");
  EXPECT_EQ(shown("房间编号："), "西苑B1201");

  // An empty key writes nothing and ends the editing.
  typeInto(input(e, "房间编号："), "");
  t.dialogs().expect(Box::Exclamation, "操作失败", "请将信息填完整！");
  click(e, "保存");
  // The one house is the one stored at the start. The "添加" button being back shows that the
  // refused save has ended the editing.
  EXPECT_EQ(houses(), 1);
  EXPECT_TRUE(button(e, "添加"));
  EXPECT_TRUE(t.dialogs().allShown());
}

TEST_F(HouseRegistrationTest, UpdateKeepsOwnerAndFreeFlagAndNoWritesNothing) {
  addHouse("东苑", "C", "0101");  // the table's first record, outside the selection
  // Owner and free flag have no part in the edit below, so their values must come through the save
  // unchanged.
  addHouse("东苑", "B", "1101", {{"房主代号", "东苑B1101"}, {"房主姓名", "张三"}, {"是否空闲", false}, {"房屋状态", "入住"}, {"用途", "住宅"}});
  open();
  enter("东苑", {"B"});
  EXPECT_EQ(shown("房间编号："), "东苑B1101");

  click(e, "修改");
  EXPECT_FALSE(input(e, "房间编号：")->isEnabled());
  EXPECT_TRUE(input(e, "单    元：")->hasFocus());
  typeInto(input(e, "用    途："), "商铺");
  // The last argument answers No: the typed purpose is dropped, and the window moves to a record
  // outside the selection.
  t.dialogs().expect(Box::Question, "房屋信息登记", "信息已修改，确定要保存吗？", false);
  click(e, "保存");
  EXPECT_EQ(house("东苑B1101").value("用途").toString(), "住宅");
  EXPECT_EQ(shown("房间编号："), "东苑C0101");  // the table's own current record

  click(e, "第一个");  // back in the selection
  EXPECT_EQ(shown("房间编号："), "东苑B1101");
  click(e, "修改");
  // Typed again, because the refused save discarded the first attempt.
  typeInto(input(e, "用    途："), "商铺");
  choose("房屋状态：", "施工");
  t.dialogs().expect(Box::Question, "房屋信息登记", "信息已修改，确定要保存吗？").expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(e, "保存");
  const Record r = house("东苑B1101");
  EXPECT_EQ(r.value("用途").toString(), "商铺");
  EXPECT_EQ(r.value("房屋状态").toString(), "施工");
  EXPECT_EQ(r.value("房主代号").toString(), "东苑B1101");
  EXPECT_EQ(r.value("房主姓名").toString(), "张三");
  EXPECT_FALSE(r.value("是否空闲").toBool());
  // Still two rows: the save changed the house in place and did not add a second one.
  EXPECT_EQ(houses(), 2);
  EXPECT_TRUE(t.dialogs().allShown());
}

TEST_F(HouseRegistrationTest, ANewRoomNumberWhileModifyingSavesANewHouse) {
  addHouse("东苑", "B", "1101", {{"房主姓名", "张三"}});
  open();
  enter("东苑", {"B"});
  click(e, "修改");
  typeInto(input(e, "房间号码："), "1102");
  // The key input is closed while modifying, yet leaving the room number composes the key afresh.
  // Since no house has the key 东苑B1102, the save adds one and leaves 东苑B1101 as it was; the
  // question about changed data is not asked.
  leave("房间号码：");
  EXPECT_EQ(shown("房间编号："), "东苑B1102");
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(e, "保存");
  EXPECT_EQ(house("东苑B1101").value("房间号码").toString(), "1101");
  EXPECT_EQ(house("东苑B1102").value("房主姓名").toString(), "");  // a new house has no owner
  EXPECT_TRUE(t.dialogs().allShown());
}

TEST_F(HouseRegistrationTest, DeleteRemovesTheShownHouseAndTheBlankOnes) {
  addHouse("东苑", "B", "1101");
  addHouse("东苑", "B", "1102");
  // A house with an empty key, placed in building B so that it belongs to the selection. It sorts
  // before the others, which is why one step forward is needed to reach 东苑B1101.
  ASSERT_TRUE(t.store().insert("tabfwinfo", {{"房间编号", ""}, {"大楼名称", "B"}}).ok());
  open();
  enter("东苑", {"B"});
  click(e, "下一个");
  ASSERT_EQ(shown("房间编号："), "东苑B1101");
  t.dialogs().expect(Box::Question, "房屋信息登记", "确定要删除吗？").expect(Box::Exclamation, "操作成功！", "删除完毕");
  click(e, "删除");
  // Three houses were stored; deleting the shown one took the blank one with it.
  EXPECT_EQ(houses(), 1);
  EXPECT_EQ(shown("房间编号："), "东苑B1102");
  click(e, "第一个");
  EXPECT_EQ(shown("房间编号："), "东苑B1102");
  EXPECT_TRUE(t.dialogs().allShown());
}

TEST_F(HouseRegistrationTest, LeavingTheEntryResetsTheChooserAndExitClosesEverything) {
  addHouse("东苑", "B", "1101");
  open();
  enter("东苑", {"B"});
  click(e, "浏览");
  QWidget* browse = windowTitled("房屋信息浏览");
  ASSERT_TRUE(browse);
  EXPECT_TRUE(button(browse, "退出房屋信息浏览"));
  // Starts an entry so that the exit below has something unfinished to end.
  click(e, "添加");
  click(e, "退出房屋登记");
  EXPECT_FALSE(e->isVisible());
  EXPECT_FALSE(browse->isVisible());
  EXPECT_TRUE(chooser->chosenNames().isEmpty());
  // The chosen names are cleared but the estate and its buildings remain, so a building can be
  // added again at once.
  EXPECT_EQ(candidates(), (QStringList{"B", kOddName, "C"}));
  addBuildings({"B"});
  click(chooser, "确 定");
  EXPECT_TRUE(button(e, "添加"));  // the adding ended on leaving; nothing was saved
  EXPECT_EQ(houses(), 1);

  // Follows the entry window through its destruction, where the plain pointer e would be left
  // dangling.
  QPointer<QWidget> entry = e;
  click(chooser, "退 出");
  settle();
  EXPECT_TRUE(entry.isNull());
  EXPECT_TRUE(t.ctx().screens().openScreens().isEmpty());
}

}  // namespace

namespace {

// "确 定" pressed in the chooser while the entry window is adding: the unfinished entry ends
// unsaved and the new selection's first house is shown in closed inputs, not in the open ones.
TEST_F(HouseRegistrationTest, ANewSelectionEndsAnUnfinishedEntry) {
  addHouse("东苑", "B", "1101");
  addHouse("东苑", "C", "1201");
  open();
  enter("东苑", {"B"});
  click(e, "添加");
  // Makes sure an entry is really open; otherwise the checks after the new selection would prove
  // nothing.
  ASSERT_TRUE(e->editing());
  typeInto(input(e, "单    元："), "9");
  addBuildings({"C"});
  click(chooser, "确 定");
  settle();
  EXPECT_FALSE(e->editing());
  EXPECT_EQ(e->mode(), RecordEditor::Mode::Browsing);
  // "C" joined "B" in the chosen names instead of replacing it, so the selection now holds both
  // houses and 东苑B1101 comes before 东苑C1201.
  EXPECT_EQ(shown("房间编号："), "东苑B1101");
  EXPECT_FALSE(input(e, "单    元：")->isEnabled());
  // The two houses stored at the start: the entry with unit 9 was not written.
  EXPECT_EQ(houses(), 2);
}

}  // namespace
