/*
 * Drives a one-column list editor by its buttons, text box and grid, and compares what the
 * database, the grid and the box then hold. The fixture works on the orientation table: seed
 * stores the entries, and open builds the screen over them. The editor goes by value: 添 加 stores a
 * blank row that typing then fills, while 删 除 and 取 消 remove the rows equal to the current text
 * and the blank rows with them. The last two tests use the department table for characters that
 * take two UTF-16 units.
 */
#include "forms/code_list/code_list_editor.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include "forms/inputs/inputs.h"
#include "support/another_tool.h"
#include "support/server_pass.h"
#include "support/sqlite_access.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// A plain list over the orientation table, configured here as any screen would configure it.
CodeListConfig orientations() {
  return {"朝向列表测试", "tabfrontage", "房屋朝向", "朝向信息：", "房屋朝向：", "房屋朝向列表：", {}, {}};
}

class CodeListEditorTest : public ::testing::Test {
 protected:
  void seed(const QStringList& values) {
    // A failed insert ends only this helper, and the test goes on after it.
    for (const QString& v : values) ASSERT_TRUE(t.store().insert("tabfrontage", {{"房屋朝向", v}}).ok());
  }
  QStringList stored() {
    // Read straight from the database, so that leading blanks show as stored.
    return test::firstColumn(test::anotherTool(t.store(), Database::Main, "SELECT \"房屋朝向\" FROM tabfrontage ORDER BY rowid"));
  }
  CodeListEditor& open() {
    // A second open destroys the old screen together with its grid model, so the tester attached
    // to that model has to go first.
    tester.reset();
    screen = std::make_unique<CodeListEditor>(t.ctx(), orientations());
    // The grid's model is checked from the moment the screen has made it, through every step
    // the test takes after.
    tester = std::make_unique<QAbstractItemModelTester>(grid()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    screen->show();
    screen->activateWindow();
    // The tests depend on keyboard focus, which needs an active window. EXPECT is used because
    // ASSERT can only stand in a function that returns void.
    EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    return *screen;
  }
  QLineEdit* box() { return inputAs<QLineEdit>(screen.get(), "房屋朝向："); }
  QTableView* grid() { return screen->findChild<QTableView*>(); }
  // Types into the text box and leaves it with Return, as the office does.
  void typeValue(const QString& text) {
    typeInto(box(), text);
    QTest::keyClick(box(), Qt::Key_Return);
  }
  void clickRow(int row) {
    QTableView* g = grid();
    // visualRect answers in viewport coordinates, so the click below goes to the viewport and not
    // to the view itself.
    const QRect r = g->visualRect(g->model()->index(row, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
  }
  // Reads the model, not the database; compared beside stored(), it shows whether a change reached
  // both.
  QStringList gridValues() {
    QStringList v;
    for (int r = 0; r < grid()->model()->rowCount(); ++r) v << grid()->model()->index(r, 0).data().toString();
    return v;
  }
  // To be called before the click on 删 除, since the message comes up while that click is being
  // handled.
  void expectDeleted() { t.dialogs().expect(Box::Exclamation, "操作成功！", "删除完毕"); }

  TestContext t;
  std::unique_ptr<CodeListEditor> screen;
  std::unique_ptr<QAbstractItemModelTester> tester;  // goes before the screen and its model
};

TEST_F(CodeListEditorTest, OpensIdleOnTheFirstEntryWithItsCaptions) {
  seed({"南", "北"});
  open();
  EXPECT_EQ(screen->windowTitle(), "朝向列表测试");
  EXPECT_TRUE(button(screen.get(), "添 加"));
  EXPECT_TRUE(button(screen.get(), "删 除"));
  EXPECT_EQ(box()->text(), "南");
  // The limit comes from the table definition, so the box follows the width of the column.
  EXPECT_EQ(characterLimit(box()), tableDef("tabfrontage").field("房屋朝向")->width);
  EXPECT_EQ(grid()->model()->headerData(0, Qt::Horizontal).toString(), "房屋朝向");
  EXPECT_EQ(gridValues(), QStringList({"南", "北"}));
  EXPECT_FALSE(screen->windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(CodeListEditorTest, AddAndSaveWithNothingTypedLeavesABlankEntryTheNextDeletionRemoves) {
  seed({"南"});
  open();
  click(screen.get(), "添 加");
  EXPECT_TRUE(button(screen.get(), "保 存"));
  EXPECT_TRUE(button(screen.get(), "取 消"));
  EXPECT_EQ(box()->text(), "");
  EXPECT_EQ(QApplication::focusWidget(), box());
  click(screen.get(), "保 存");
  EXPECT_EQ(gridValues(), QStringList({"南", ""}));
  EXPECT_EQ(stored(), QStringList({"南", ""}));

  // Makes 南 current. Deletion goes by the current value, and with the blank entry current only
  // blank entries would go.
  clickRow(0);
  expectDeleted();
  click(screen.get(), "删 除");  // deletes 南 and, with it, the blank entry
  EXPECT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(stored(), QStringList());
  EXPECT_EQ(box()->text(), "");
}

TEST_F(CodeListEditorTest, EqualValuesAreStoredTwiceAndDeletedTogether) {
  seed({"南", "北"});
  open();
  click(screen.get(), "添 加");
  typeValue("南");
  click(screen.get(), "保 存");
  // The list does not keep values unique: the new 南 is a third row, and deleting by value later
  // takes the first and the third together.
  EXPECT_EQ(stored(), QStringList({"南", "北", "南"}));
  EXPECT_EQ(box()->text(), "南");
  expectDeleted();
  click(screen.get(), "删 除");
  EXPECT_EQ(stored(), QStringList({"北"}));
  EXPECT_EQ(box()->text(), "北") << "the first remaining entry is current";
  EXPECT_EQ(gridValues(), QStringList({"北"}));
  EXPECT_EQ(grid()->currentIndex().row(), 0);
}

TEST_F(CodeListEditorTest, CancelDeletesByValueSoAnEqualExistingEntryGoesToo) {
  seed({"东", "南", ""});
  open();
  click(screen.get(), "添 加");
  typeValue("南");
  click(screen.get(), "取 消");  // no message
  EXPECT_TRUE(t.dialogs().shown().empty());
  EXPECT_TRUE(button(screen.get(), "添 加"));
  EXPECT_TRUE(button(screen.get(), "删 除"));
  EXPECT_FALSE(screen->adding());
  // Four rows stood before the cancel: 东, 南, the blank one and the new 南. Removing by value takes
  // both 南, and the blank row goes as well, which leaves 东 alone.
  EXPECT_EQ(stored(), QStringList({"东"}));
  EXPECT_EQ(box()->text(), "东");
}

TEST_F(CodeListEditorTest, DeletionIgnoresTrailingBlanksButNotLeadingOnesOrLongerValues) {
  seed({"张三丰", " 张三", "张三", "李四"});
  open();
  click(screen.get(), "添 加");
  typeValue("张三   ");
  click(screen.get(), "保 存");
  // Five rows stand now, the last typed as 张三 with three blanks after it. Deleting row 2 takes
  // that one too, while 张三丰 is longer and the second row begins with a blank, so both stay.
  clickRow(2);
  EXPECT_EQ(box()->text(), "张三");
  expectDeleted();
  click(screen.get(), "删 除");
  EXPECT_EQ(stored(), QStringList({"张三丰", " 张三", "李四"}));
  EXPECT_EQ(box()->text(), "张三丰");
}

TEST_F(CodeListEditorTest, TypingBeforeDeletingRenamesTheEntryFirst) {
  // The box is left when the button is pressed, so what was typed is written and then compared.
  seed({"东", "南"});
  open();
  typeInto(box(), "南");
  expectDeleted();
  click(screen.get(), "删 除");
  // The first row was turned from 东 into 南 on leaving the box, so both rows matched. Without that
  // write one row would have remained.
  EXPECT_EQ(stored(), QStringList());
}

TEST_F(CodeListEditorTest, DeletingWithAnEmptyBoxOrAnEmptyTableStillSaysDone) {
  struct Case {
    QStringList before, after;
  };
  // A blank first entry leaves the box empty: only the blank entries go.
  for (const Case& c : {Case{{"", "南", "", "北"}, {"南", "北"}}, Case{{}, {}}}) {
    SCOPED_TRACE(c.before.join(",").toStdString());
    // Each case has its own context, so no rows carry over. The screen is declared after it and
    // therefore destroyed before the store it works on.
    TestContext fresh;
    for (const QString& v : c.before) ASSERT_TRUE(fresh.store().insert("tabfrontage", {{"房屋朝向", v}}).ok());
    CodeListEditor s(fresh.ctx(), orientations());
    s.show();
    EXPECT_EQ(inputAs<QLineEdit>(&s, "房屋朝向：")->text(), "");
    fresh.dialogs().expect(Box::Exclamation, "操作成功！", "删除完毕");
    click(&s, "删 除");
    EXPECT_TRUE(fresh.dialogs().allShown());
    auto rows = fresh.store().select(Select("tabfrontage"));
    QStringList after;
    for (const Record& r : rows.value()) after << r.value("房屋朝向").toString();
    EXPECT_EQ(after, c.after);
    // value(0) gives an empty string for an empty list, so the second case needs no branch of its
    // own.
    EXPECT_EQ(inputAs<QLineEdit>(&s, "房屋朝向：")->text(), c.after.value(0));
  }
}

TEST_F(CodeListEditorTest, TypingWhileIdleChangesTheEntryInPlaceAndNoCopyElsewhere) {
  seed({"东", "南"});
  ASSERT_TRUE(t.store().insert("tabdlinfo", {{"大楼编号", "A1"}, {"大楼名称", "一号楼"}, {"朝向", "南"}}).ok());
  open();
  clickRow(1);
  EXPECT_EQ(box()->text(), "南");
  typeValue("东南");
  EXPECT_FALSE(screen->adding());
  EXPECT_EQ(stored(), QStringList({"东", "东南"}));
  EXPECT_EQ(gridValues(), QStringList({"东", "东南"}));
  auto building = t.store().first(Select("tabdlinfo"));
  // The building holds the orientation as its own text, so renaming the list entry leaves 南 there.
  EXPECT_EQ(building.value()->value("朝向").toString(), "南");

  // Leaving the box by pressing a button writes it as well.
  clickRow(0);
  typeInto(box(), "正东");
  click(screen.get(), "添 加");
  // The typed text is written to the old row before the new blank row becomes current; in the
  // other order 正东 would land in the wrong entry.
  EXPECT_EQ(stored(), QStringList({"正东", "东南", ""}));
}

TEST_F(CodeListEditorTest, TypingIntoAnEmptyListWritesNothing) {
  open();
  typeValue("南");
  EXPECT_EQ(stored(), QStringList());
  EXPECT_EQ(box()->text(), "") << "the box shows the (missing) current entry";
  // With no entry there is no current row, shown by the key -1, and so nothing the typed text
  // could be written to.
  EXPECT_EQ(screen->currentRowKey(), -1);
}

TEST_F(CodeListEditorTest, RowClickBindsTheTextBoxWithoutBlanks) {
  seed({"东", " 西 "});
  open();
  clickRow(1);
  EXPECT_EQ(box()->text(), "西");
  // The key belongs to the stored record and counts from 1 here, so the entry in grid row 1 has
  // key 2.
  EXPECT_EQ(screen->currentRowKey(), 2);
  // Only showing a row changes nothing: its leading blank stays as stored.
  clickRow(0);
  // Had the box written its text back on being left, the entry would read 西 without the leading
  // blank.
  EXPECT_EQ(stored(), QStringList({"东", " 西"}));
}

TEST_F(CodeListEditorTest, ABusyTableIsReportedAndNothingIsDeleted) {
  seed({"南", "", "北"});
  open();
  auto other = t.openSecondStore();
  {
    auto hold = holdWriting(*other, "tabfrontage");  // another workstation keeps writing
    ASSERT_TRUE(hold.ok());
    t.dialogs().expect(Box::Exclamation, "操作失败", "房屋朝向列表正被其他用户使用，暂时不能删除。本次未做任何修改，请稍后再试。");
    click(screen.get(), "删 除");
    EXPECT_TRUE(t.dialogs().allShown());
  }
  // The blank row is still there too: a refused deletion must not have cleared blank entries
  // before it failed.
  EXPECT_EQ(stored(), QStringList({"南", "", "北"}));
  EXPECT_EQ(box()->text(), "南");
  // The hold ended with the block above, so the same button now gets through and takes 南 and the
  // blank row.
  expectDeleted();
  click(screen.get(), "删 除");
  EXPECT_EQ(stored(), QStringList({"北"}));
}

}  // namespace

namespace {

CodeListConfig departments() {
  return {"部门列表测试", "tabbminfo", "部门名称", "部门信息：", "部门名称：", "部门列表：", {}, {}};
}

}  // namespace

TEST(CodeListEditorText, ACharacterOutsideTheBmpAtTheLimitIsStoredWholeAndReadBackEqual) {
  TestContext t;
  ASSERT_TRUE(t.store().insert("tabbminfo", {{"部门名称", "保安部"}}).ok());
  CodeListEditor s(t.ctx(), departments());
  s.show();
  s.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
  auto* box = inputAs<QLineEdit>(&s, "部门名称：");
  // Thirty characters but 31 UTF-16 units. A limit counted in units would refuse the last
  // character or cut it in half.
  const QString typed = QString(29, 'x') + QString::fromUtf8("𠀀");
  typeInto(box, QString(29, 'x'));
  // One key that gives one character of two UTF-16 units, as the keyboard delivers it.
  QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("𠀀"));
  QApplication::sendEvent(box, &key);
  QTest::keyClicks(box, "y");  // past the width: refused
  EXPECT_EQ(box->text(), typed);
  // Leaving the box is what writes the entry; nothing is pressed to save it.
  QTest::keyClick(box, Qt::Key_Tab);
  // Reads the text and its bytes past the editor's own code. PostgreSQL's encode gives lower-case
  // hex, hence upper, while SQLite's hex is upper-case already, so one expected ending serves
  // both.
  auto stored = test::anotherTool(t.store(), Database::Main,
                                  test::onServerPass() ? "SELECT \"部门名称\", upper(encode(convert_to(\"部门名称\", 'UTF8'), 'hex')) FROM tabbminfo"
                                                       : "SELECT \"部门名称\", hex(\"部门名称\") FROM tabbminfo");
  ASSERT_TRUE(stored.ok() && !stored.value().isEmpty()) << (stored.ok() ? "" : stored.error().message.toStdString());
  EXPECT_EQ(stored.value()[0].value(0), typed);
  EXPECT_TRUE(stored.value()[0].value(1).endsWith("F0A08080"));  // the whole character, as UTF-8
  EXPECT_EQ(s.findChild<QTableView*>()->model()->index(0, 0).data().toString(), typed);
}

TEST(CodeListEditorText, AnEntryThatIsNotWhatTheBoxShowsIsNotCalledDeleted) {
  // Another program stored a character cut in half; the box can only show a replacement.
  FILES_ONLY("a text SQLite keeps with a character cut in half (the server refuses such a text)");
  TestContext t;
  // The bytes are the letter x and the first three of the four bytes F0 A0 80 80, which make up
  // the character used in the test above.
  ASSERT_TRUE(test::rawExec(t.store(), Database::Main, "INSERT INTO tabbminfo (\"部门名称\") VALUES (CAST(X'78F0A080' AS TEXT))").ok());
  ASSERT_TRUE(t.store().insert("tabbminfo", {{"部门名称", "保安部"}}).ok());
  CodeListEditor s(t.ctx(), departments());
  s.show();
  t.dialogs().expect(Box::Exclamation, "操作失败", "");
  click(&s, "删 除");
  EXPECT_TRUE(t.dialogs().allShown());
  EXPECT_TRUE(t.dialogs().shown().back().text.contains("未能删除"));
  // Both rows are still stored: the text in the box does not equal the damaged entry, so the
  // deletion matched nothing and must not be reported as done.
  EXPECT_EQ(t.store().count(Select("tabbminfo")).value(), 2);
  // A healthy entry is deleted as always.
  auto* grid = s.findChild<QTableView*>();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
  ASSERT_EQ(inputAs<QLineEdit>(&s, "部门名称：")->text(), "保安部");
  t.dialogs().expect(Box::Exclamation, "操作成功！", "删除完毕");
  click(&s, "删 除");
  EXPECT_TRUE(t.dialogs().allShown());
  // The row left is the damaged one, which 保安部 does not match.
  EXPECT_EQ(t.store().count(Select("tabbminfo")).value(), 1);
}
