/*
 * Drives the fee item screen through its widgets and checks the result in table tabkmsd. A test
 * first puts rows in the store, then calls open(), and then clicks and types as a user would.
 * Expected dialogs are registered with the context before the click or keystroke that brings them
 * up. names() and rateOf() read the store and not the grid, so they show what was really written.
 * The four names in kFixed are in the table from the start, and rows added by a test follow them,
 * so the first added row is row 4.
 */
#include "finance/fee_items.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

const QStringList kFixed{"水费", "电费", "煤气费", "采暖费"};

class FeeItemsTest : public ::testing::Test {
 protected:
  // Returns void because ASSERT_TRUE may only be used in a void function. A failed insert ends
  // this helper alone, and the calling test goes on.
  void addItem(const QString& name, double rate) {
    ASSERT_TRUE(t.store().insert("tabkmsd", {{"科目名称", name}, {"费用标准", rate}}).ok());
  }
  // Waits until the window is active, because the tests rely on keyboard focus: an edit is written
  // when its box is left. Calling it again builds the new screen before the old one is destroyed,
  // since the assignment to the pointer comes last.
  FeeItems& open() {
    screen = std::make_unique<FeeItems>(t.ctx());
    screen->show();
    screen->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    return *screen;
  }
  // The select names no order, so the expectations rely on the rows coming back in the order they
  // were inserted.
  QStringList names() {
    QStringList n;
    const auto rows = t.store().select(Select("tabkmsd"));
    for (const Record& r : rows.value()) n << r.value("科目名称").toString();
    return n;
  }
  // Needs a row of that name, as the result is dereferenced unchecked. With duplicate names it
  // gives the rate of one row only.
  double rateOf(const QString& name) {
    return t.store().first(Select("tabkmsd").where(equals("科目名称", name))).value()->value("费用标准").toDouble();
  }
  QLineEdit* nameBox() { return inputAs<QLineEdit>(screen.get(), "科目名称："); }
  QLineEdit* rateBox() { return inputAs<QLineEdit>(screen.get(), "收费标准："); }
  void enter(QLineEdit* box, const QString& text) {
    typeInto(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }
  // The click goes to the viewport, which is the widget that receives a table's mouse events. Rows
  // count from 0.
  void clickRow(int r) {
    auto* g = screen->findChild<QTableView*>();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(r, 0)).center());
  }
  // Must be called before the delete button is clicked, because the question is answered while
  // that click is still being handled.
  void askDelete(const QString& name, bool yes) {
    t.dialogs().expect(Box::Question, "费用科目及费用标准设定", "确定要删除[" + name + "]费用科目吗？", yes);
  }

  TestContext t;
  std::unique_ptr<FeeItems> screen;
};

TEST_F(FeeItemsTest, ShowsTheFixedItemsWithNameAndRate) {
  open();
  EXPECT_EQ(screen->windowTitle(), "费用科目及费用标准设定");
  auto* grid = screen->findChild<QTableView*>();
  ASSERT_EQ(grid->model()->columnCount(), 2);
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "科目名称");
  EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "费用标准");
  EXPECT_EQ(names(), kFixed);
  EXPECT_EQ(nameBox()->text(), "水费");

  // The rate is edited in place and is what charge registration reads next.
  enter(rateBox(), "2.35");
  EXPECT_DOUBLE_EQ(rateOf("水费"), 2.35);
  EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "2.35");
  clickRow(1);
  EXPECT_EQ(nameBox()->text(), "电费");
  EXPECT_EQ(rateBox()->text().toDouble(), 0.0);
}

TEST_F(FeeItemsTest, FixedItemsAndNamesBeginningWithThemAreRefused) {
  addItem("水费附加", 1);
  addItem("采暖费（商铺）", 1);
  open();
  // Rows 0 to 3 are the fixed items and rows 4 and 5 the two added above. "水费附加" is refused
  // because it begins with "水费". The question is asked first in each case, so the refusal comes
  // only after a yes.
  for (int row : {0, 1, 2, 3, 4, 5}) {
    clickRow(row);
    const QString name = nameBox()->text();
    SCOPED_TRACE(name.toStdString());
    askDelete(name, true);
    t.dialogs().expect(Box::Exclamation, "操作失败", "不能删除水费、电费、煤气费、采暖费科目！");
    click(screen.get(), "删 除");
    EXPECT_TRUE(t.dialogs().allShown());
  }
  EXPECT_EQ(names(), kFixed + QStringList({"水费附加", "采暖费（商铺）"}));
  EXPECT_EQ(nameBox()->text(), "水费") << "bound afresh to the first item";
}

TEST_F(FeeItemsTest, AnsweringNoChangesNothing) {
  addItem("停车费", 30);
  // The blank item shows that a no also skips the removal of blank items, which a completed
  // deletion carries out.
  addItem("", 0);
  open();
  clickRow(0);
  askDelete("水费", false);
  click(screen.get(), "删 除");
  clickRow(4);
  askDelete("停车费", false);
  click(screen.get(), "删 除");
  EXPECT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(names(), kFixed + QStringList({"停车费", ""}));
  EXPECT_EQ(nameBox()->text(), "停车费");
}

TEST_F(FeeItemsTest, DeletingAnOtherItemAsksThenRemovesItAndTheBlankItems) {
  addItem("停车费", 30);
  addItem("", 0);
  // A second item of the same name but another rate: deletion goes by name, so the one click below
  // removes both, and the blank item with them. Seven rows become four.
  addItem("停车费", 40);
  ASSERT_TRUE(t.store().insert("tabothermoney", {{"收费编号", "QTF00001"}, {"科目名称", "停车费"}, {"收费标准", 30}}).ok());
  open();
  clickRow(4);
  askDelete("停车费", true);
  t.dialogs().expect(Box::Exclamation, "操作成功！", "删除完毕");
  click(screen.get(), "删 除");
  EXPECT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(names(), kFixed);
  EXPECT_EQ(nameBox()->text(), "水费");
  // Charges recorded earlier keep their copy of the item.
  EXPECT_EQ(t.store().first(Select("tabothermoney")).value()->value("科目名称").toString(), "停车费");
}

TEST_F(FeeItemsTest, CancelNeverDeletesAFixedItem) {
  addItem("", 0);
  open();
  click(screen.get(), "添 加");
  EXPECT_EQ(nameBox()->text(), "");
  EXPECT_EQ(rateBox()->text().toDouble(), 0.0);
  // The new row now has the same name as a fixed item. Since cancelling deletes by name, going
  // ahead would take the fixed row too, so nothing of that name is deleted and no dialog appears.
  enter(nameBox(), "电费");
  click(screen.get(), "取 消");
  EXPECT_TRUE(t.dialogs().shown().empty());
  // Both 电费 items stay; the blank item that was there goes.
  EXPECT_EQ(names(), kFixed + QStringList({"电费"}));

  // Any other name is deleted by value, as on every code list.
  click(screen.get(), "添 加");
  // This name begins with a fixed one, which the delete button would refuse. Cancelling compares
  // the whole name, so the row goes.
  enter(nameBox(), "电费附加");
  enter(rateBox(), "1.5");
  click(screen.get(), "取 消");
  EXPECT_EQ(names(), kFixed + QStringList({"电费"}));
}

TEST_F(FeeItemsTest, ClosingRemovesItemsWhoseNameWasNeverTyped) {
  open();
  click(screen.get(), "添 加");
  enter(rateBox(), "5");
  click(screen.get(), "保 存");
  click(screen.get(), "添 加");
  enter(nameBox(), "停车费");
  // Four fixed items, the saved one without a name and "停车费" make six. Saving lets the nameless
  // row through, and closing is what removes it.
  EXPECT_EQ(names().size(), 6);
  screen->close();
  EXPECT_EQ(names(), kFixed + QStringList({"停车费"}));
  open();
  EXPECT_EQ(screen->findChild<QTableView*>()->model()->rowCount(), 5);
}

TEST_F(FeeItemsTest, ClosingWhileTheTableIsBusyKeepsEverythingAndSaysSo) {
  open();
  click(screen.get(), "添 加");
  auto other = t.openSecondStore();
  // The second store holds the table for writing, so the removal of the blank item on closing
  // cannot go through. The hold is released by the commit before the names are read.
  auto hold = holdWriting(*other, "tabkmsd");
  ASSERT_TRUE(hold.ok());
  t.dialogs().expect(Box::Exclamation, "操作失败", "");
  screen->close();
  ASSERT_TRUE(t.dialogs().allShown());
  EXPECT_TRUE(t.dialogs().shown().back().text.contains("正被其他用户使用"));
  ASSERT_TRUE(hold.value().commit().ok());
  EXPECT_EQ(names(), kFixed + QStringList({""}));
}

}  // namespace

TEST_F(FeeItemsTest, AFixedItemKeepsItsNameButItsRateStaysEditable) {
  open();
  for (int row = 0; row < kFixed.size(); ++row) {
    SCOPED_TRACE(kFixed[row].toStdString());
    clickRow(row);
    t.dialogs().expect(Box::Exclamation, "操作失败", "");
    enter(nameBox(), "停车费");
    EXPECT_TRUE(t.dialogs().allShown());
    EXPECT_TRUE(t.dialogs().shown().back().text.contains("不能修改"));
    EXPECT_EQ(nameBox()->text(), kFixed[row]);
  }
  EXPECT_EQ(names(), kFixed);
  // The rate is written after a refused name, and the name box shows the item's name again.
  clickRow(0);
  typeInto(nameBox(), "自来水费");
  // Registered before the next line because moving to the rate box leaves the name box, and that
  // alone sets off the refusal without Return being pressed.
  t.dialogs().expect(Box::Exclamation, "操作失败", "");
  typeInto(rateBox(), "2.5");  // leaves the name box
  EXPECT_EQ(nameBox()->text(), "水费");
  // Choosing another row leaves the rate box, which writes the 2.5 typed there. The stored rate is
  // therefore checked only after this click.
  clickRow(1);
  EXPECT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(names(), kFixed);
  EXPECT_DOUBLE_EQ(rateOf("水费"), 2.5);
  // Other items are renamed in place, as every code list's entries are.
  addItem("停车费", 1);
  // The item was inserted straight into the store while the screen was open. The screen is built
  // anew so that its grid has the row 4 clicked below.
  screen.reset();
  open();
  clickRow(4);
  enter(nameBox(), "车位费");
  EXPECT_EQ(names(), kFixed + QStringList({"车位费"}));
}

TEST_F(FeeItemsTest, RatesShowTheFieldsThreeDecimalsAndANewItemStartsWithAnEmptyRate) {
  addItem("停车费", 0.125);
  addItem("物业费", 999999.999);
  open();
  enter(rateBox(), "2.5");
  EXPECT_EQ(rateBox()->text(), "2.500");
  auto* grid = screen->findChild<QTableView*>();
  QStringList shown;
  for (int r = 0; r < 6; ++r) {
    const QModelIndex cell = grid->model()->index(r, 1);
    auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForIndex(cell));
    ASSERT_TRUE(delegate);
    // The model gives the plain value, and the three decimals come from the column's delegate. The
    // text is therefore asked of the delegate: 2.5 becomes "2.500" and 0.125 stays as it is.
    shown << delegate->displayText(cell.data(), QLocale());
  }
  EXPECT_EQ(shown, QStringList({"2.500", "0.000", "0.000", "0.000", "0.125", "999999.999"}));

  click(screen.get(), "添 加");
  EXPECT_EQ(rateBox()->text(), "");
  enter(nameBox(), "停车费附加");
  EXPECT_EQ(rateBox()->text(), "");  // leaving the name box writes the name only
  click(screen.get(), "保 存");
  EXPECT_EQ(rateOf("停车费附加"), 0.0);
}
