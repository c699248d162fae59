/*
 * Exercises the small code list screens and the hub that opens them. A table of cases runs the
 * four plain lists through the same steps, the hub tests follow which windows remain open after a
 * click, and the OwnershipTypes fixture covers the list whose entries also carry four area flags.
 * Those flags are written to the table at the moment of the tick, whereas the name is checked
 * after saving. The last test shows that deleting a department does not reach the staff records.
 */
#include "estate/code_tables.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "estate/system_data_hub.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Titles come in the order of the child widgets, and the caller compares them in that order: entry
// frame first, list frame second.
QStringList frameTitles(QWidget* w) {
  QStringList titles;
  for (QGroupBox* g : w->findChildren<QGroupBox*>()) titles << g->title();
  return titles;
}

// Gives null when no box has the caption. The callers use the result unchecked, so their captions
// must match exactly.
QCheckBox* tick(QWidget* w, const QString& caption) {
  for (QCheckBox* b : w->findChildren<QCheckBox*>())
    if (b->text() == caption) return b;
  return nullptr;
}

TEST(CodeTables, EachListOpensByNameWithItsCaptionsTableAndField) {
  struct Case {
    QString screen, table, field, entryFrame, label, listFrame;
  };
  const Case cases[] = {
      {"房屋朝向设定", "tabfrontage", "房屋朝向", "朝向信息：", "房屋朝向：", "房屋朝向列表："},
      {"权属类型设定", "tabqstype", "权属类型", "类型信息：", "权属类型：", "类型列表："},
      {"小区部门设定", "tabbminfo", "部门名称", "部门信息：", "部门名称：", "小区部门列表："},
      {"员工种类设定", "tabgzinfo", "员工种类", "员工种类信息：", "员工种类：", "员工种类列表："},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.toStdString());
    // Each case gets a context of its own, so a row written for one list cannot show up in the
    // next.
    TestContext t;
    ASSERT_TRUE(t.store().insert(c.table, {{c.field, "甲"}}).ok());
    QWidget* w = t.ctx().screens().open(c.screen);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), c.screen);
    EXPECT_EQ(frameTitles(w), QStringList({c.entryFrame, c.listFrame}));
    auto* box = inputAs<QLineEdit>(w, c.label);
    ASSERT_TRUE(box);
    // The screen opens on the first stored entry, without a click on the grid.
    EXPECT_EQ(box->text(), "甲");
    auto* grid = w->findChild<QTableView*>();
    ASSERT_EQ(grid->model()->columnCount(), 1);
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), c.field);

    // A new value goes into this list's own table.
    click(w, "添 加");
    typeInto(box, "乙");
    click(w, "保 存");
    auto rows = t.store().select(Select(c.table));
    // This has to be fatal, because the next line reads index 1. The new entry is expected after
    // the seeded one.
    ASSERT_EQ(rows.value().size(), 2);
    EXPECT_EQ(rows.value()[1].value(c.field).toString(), "乙");
    w->close();
    // The closed window has to be gone before the context ends with this round of the loop.
    settle();
  }
}

TEST(CodeTables, HubClosesAsItOpensAListAndClosingTheListLeavesNoHub) {
  TestContext t;
  // The hub destroys itself during the test, so only a QPointer can be checked afterwards.
  QPointer<QWidget> hub = t.ctx().screens().open("系统数据设定");
  ASSERT_TRUE(hub);
  EXPECT_EQ(hub->windowTitle(), "系统数据设定");
  EXPECT_TRUE(hub->findChild<QLabel*>() && hub->findChild<QLabel*>()->text() == "现有系统数据：");
  for (const char* b : {"房屋朝向设定", "权属类型设定", "小区部门设定", "员工种类设定", "费用科目及费用标准设定",
                        "退出系统数据设定"})
    EXPECT_TRUE(button(hub, b)) << b;

  click(hub, "权属类型设定");
  settle();
  EXPECT_FALSE(hub) << "the hub closes itself";
  QWidget* types = windowTitled("权属类型设定");
  ASSERT_TRUE(types);
  types->close();
  settle();
  EXPECT_FALSE(windowTitled("系统数据设定"));
  EXPECT_FALSE(windowTitled("权属类型设定"));
  EXPECT_TRUE(t.ctx().screens().openScreens().isEmpty());

  QPointer<QWidget> again = t.ctx().screens().open("系统数据设定");
  click(again, "退出系统数据设定");
  settle();
  EXPECT_FALSE(again);
}

TEST(CodeTables, HubOpensTheFeeItemsAndEveryOtherList) {
  for (const char* name : {"房屋朝向设定", "小区部门设定", "员工种类设定", "费用科目及费用标准设定"}) {
    SCOPED_TRACE(name);
    TestContext t;
    QWidget* hub = t.ctx().screens().open("系统数据设定");
    click(hub, name);
    settle();
    // Exactly one open screen means that the hub has gone and its list has come. The check is
    // fatal because first() needs an element.
    ASSERT_EQ(t.ctx().screens().openScreens().size(), 1);
    EXPECT_EQ(t.ctx().screens().openScreens().first()->windowTitle(), name);
    t.ctx().screens().closeAll();
    settle();
  }
}

// Builds the screen directly on the context instead of opening it by name. The seeded row goes in
// first, so that the screen opens on an entry with flags 0, 1, 1, 0. Since t is declared before
// screen, the screen is destroyed first and does not outlive its context.
class OwnershipTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(t.store()
                    .insert("tabqstype", {{"权属类型", "公房"}, {"建筑面积", 0}, {"使用面积", 1}, {"公有面积", 1}, {"私有面积", 0}})
                    .ok());
    screen = std::make_unique<OwnershipTypeCodes>(t.ctx());
    screen->show();
  }
  // The result follows the fixed order of the captions, not the order of ticking, so lists can be
  // compared directly.
  QStringList ticked() {
    QStringList on;
    for (const char* c : {"建筑面积", "使用面积", "公有面积", "私有面积"})
      if (tick(screen.get(), c)->isChecked()) on << c;
    return on;
  }
  Record row(int i) { return t.store().select(Select("tabqstype")).value().at(i); }
  // Same order as in ticked(). A flag that was never written reads as 0, because toInt() of a null
  // value is 0.
  QList<int> flags(const Record& r) {
    return {r.value("建筑面积").toInt(), r.value("使用面积").toInt(), r.value("公有面积").toInt(), r.value("私有面积").toInt()};
  }
  void clickRow(int r) {
    auto* g = screen->findChild<QTableView*>();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, 0)).center());
  }

  TestContext t;
  std::unique_ptr<OwnershipTypeCodes> screen;
};

TEST_F(OwnershipTypes, AddUnticksAllAndATickIsStoredAsOneAtOnce) {
  EXPECT_EQ(ticked(), QStringList({"使用面积", "公有面积"}));
  click(screen.get(), "添 加");
  EXPECT_EQ(ticked(), QStringList());
  typeInto(input(screen.get(), "权属类型："), "商品房");
  QTest::mouseClick(tick(screen.get(), "建筑面积"), Qt::LeftButton);
  // The new entry is already row 1 before "保 存" is pressed, and its flags are 1, 0, 0, 0, with
  // none of the first entry's 0, 1, 1, 0 carried over.
  EXPECT_EQ(flags(row(1)), QList<int>({1, 0, 0, 0})) << "written at once";
  click(screen.get(), "保 存");
  EXPECT_EQ(row(1).value("权属类型").toString(), "商品房");
  EXPECT_EQ(flags(row(1)), QList<int>({1, 0, 0, 0}));

  // Unticking writes 0.
  QTest::mouseClick(tick(screen.get(), "建筑面积"), Qt::LeftButton);
  EXPECT_EQ(flags(row(1)), QList<int>({0, 0, 0, 0}));
  EXPECT_EQ(flags(row(0)), QList<int>({0, 1, 1, 0})) << "other entries untouched";
}

TEST_F(OwnershipTypes, RowClickAndDeletionShowThatEntrysFlags) {
  // Only one flag is given; the other three must show as unticked.
  ASSERT_TRUE(t.store().insert("tabqstype", {{"权属类型", "私房"}, {"私有面积", 1}}).ok());
  // The row was inserted behind the open screen, so a fresh screen is built to read it.
  screen->close();
  screen = std::make_unique<OwnershipTypeCodes>(t.ctx());
  screen->show();
  clickRow(1);
  EXPECT_EQ(inputAs<QLineEdit>(screen.get(), "权属类型：")->text(), "私房");
  EXPECT_EQ(ticked(), QStringList({"私有面积"}));
  clickRow(0);
  EXPECT_EQ(ticked(), QStringList({"使用面积", "公有面积"}));

  // Only the notice is queued: this list deletes without asking first.
  t.dialogs().expect(Box::Exclamation, "操作成功！", "删除完毕");
  click(screen.get(), "删 除");
  // With row 0 gone, the following entry moves up, and its name and flags are shown together.
  EXPECT_EQ(inputAs<QLineEdit>(screen.get(), "权属类型：")->text(), "私房");
  EXPECT_EQ(ticked(), QStringList({"私有面积"}));
}

TEST(CodeTables, DeletingADepartmentLeavesStaffRecordsNamingIt) {
  TestContext t;
  ASSERT_TRUE(t.store().insert("tabbminfo", {{"部门名称", "保安部"}}).ok());
  // The staff record holds the department as plain text, which is why it can outlast the
  // department's own row.
  ASSERT_TRUE(t.store().insert("tabyginfo", {{"员工编号", "YG00001"}, {"所属部门", "保安部"}}).ok());
  DepartmentCodes screen(t.ctx());
  screen.show();
  t.dialogs().expect(Box::Exclamation, "操作成功！", "删除完毕");
  click(&screen, "删 除");
  EXPECT_EQ(t.store().count(Select("tabbminfo")).value(), 0);
  EXPECT_EQ(t.store().first(Select("tabyginfo")).value()->value("所属部门").toString(), "保安部");
}

}  // namespace
