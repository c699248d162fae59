// The record editor driven as a user drives it, through a small complaint-like register with a
// generated key ("TS" + five digits) and a staff-like register in the six-button style.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "data/grid_model.h"
#include "data/store.h"
#include "forms/common/browse_window.h"
#include "forms/common/record_cursor.h"
#include "forms/common/record_editor.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

const QString kTable = "tabtsinfo";

const QString kKey = "投诉编号";

RecordEditorConfig complaintConfig() {
  RecordEditorConfig c;
  c.table = kTable;
  c.title = "投诉登记";
  c.browseTitle = "投诉信息浏览";
  c.frameCaption = "投诉信息：";
  c.key = KeyProduction::Generated;
  c.prefix = "TS";
  c.required = {"投诉人", "投诉时间"};
  c.firstInput = "投诉人";
  c.inputs = {{"投诉编号：", "投诉编号"}, {"投诉人：", "投诉人"}, {"投诉时间：", "投诉时间"}, {"投诉原因：", "投诉原因", 0, InputKind::Auto, {}, 3}};
  return c;
}

RecordEditorConfig staffConfig() {
  RecordEditorConfig c;
  c.style = EditorStyle::SixButton;
  c.table = "tabyginfo";
  c.title = "员工管理";
  c.key = KeyProduction::Generated;
  c.prefix = "YG";
  c.navigationCaptions = NavigationGroup::Captions::Symbols;
  c.emptyKeyMessage = "员工编号不能为空";
  c.existsQuestion = "员工已经存在，要修改吗？";
  c.exitWhileAdding = false;
  c.navigateWhileAdding = false;
  c.inputs = {{"员工编号：", "员工编号"}, {"姓名：", "姓名"}};
  return c;
}

class RecordEditorTest : public ::testing::Test {
 protected:
  RecordEditor* open(RecordEditorConfig config) {
    editor_.reset(new RecordEditor(t.ctx(), std::move(config)));
    editor_->show();
    settle();
    return editor_.get();
  }
  void addComplaint(const QString& number, const QString& person) {
    ASSERT_TRUE(t.store().insert(kTable, {{kKey, number}, {"投诉人", person}, {"投诉时间", QDate(2026, 12, 1)}}).ok());
  }
  QString text(const QString& label) {
    QWidget* w = input(editor_.get(), label);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
    ADD_FAILURE() << "no text input " << label.toStdString();
    return {};
  }
  QStringList keys(const QString& table = kTable) {
    QStringList out;
    const auto rows = t.store().select(Select(table));
    for (const Record& r : rows.value()) out << r.value(tableDef(table).key).toString();
    return out;
  }
  Record stored(const QString& number) {
    return t.store().first(Select(kTable).where(equals(kKey, number))).value().value_or(Record());
  }
  bool enabled(const QString& caption) { return button(editor_.get(), caption)->isEnabled(); }

  TestContext t;
  std::unique_ptr<RecordEditor> editor_;
};

TEST_F(RecordEditorTest, AddGivesTheNextNumber) {
  struct Case {
    QStringList present;
    QString removeFirst;
    QString expected;
  };
  const Case cases[] = {
      {{}, {}, "TS00001"},
      {{"TS00001", "TS00007"}, {}, "TS00008"},
      {{"TS00001", "TS00007", "TS00012"}, "TS00012", "TS00008"},  // the largest number is given again
      {{"TS00003", "TS00009"}, "TS00003", "TS00010"},             // a gap below is not filled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.toStdString());
    t.store().remove(kTable, {});
    for (const QString& k : c.present) addComplaint(k, "张三");
    if (!c.removeFirst.isEmpty()) t.store().removeWithBlanks(kTable, kKey, c.removeFirst);
    RecordEditor* e = open(complaintConfig());
    click(e, "添加");
    EXPECT_EQ(text("投诉编号："), c.expected);
    EXPECT_FALSE(input(e, "投诉编号：")->isEnabled());  // the generated key is not typed
    EXPECT_TRUE(input(e, "投诉人：")->hasFocus());
    EXPECT_EQ(text("投诉人："), "");
    EXPECT_EQ(button(e, "保存")->isEnabled(), true);
    EXPECT_FALSE(enabled("删除"));
    EXPECT_FALSE(enabled("浏览"));
  }
}

TEST_F(RecordEditorTest, SavingANewNumberInsertsItAndMakesItCurrent) {
  addComplaint("TS00001", "张三");
  RecordEditor* e = open(complaintConfig());
  click(e, "添加");
  typeInto(input(e, "投诉人："), "  李四  ");
  typeInto(input(e, "投诉时间："), "120526");
  typeInto(input(e, "投诉原因："), "噪音");
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(e, "保存");
  const Record r = stored("TS00002");
  EXPECT_EQ(r.value("投诉人").toString(), "李四");  // trimmed
  EXPECT_EQ(r.value("投诉时间").toDate(), QDate(2026, 12, 5));
  EXPECT_EQ(r.value("投诉原因").toString(), "噪音");
  EXPECT_EQ(text("投诉编号："), "TS00002");
  EXPECT_FALSE(input(e, "投诉人：")->isEnabled());
  ASSERT_TRUE(button(e, "添加") && button(e, "修改"));
  // The new record is the last one now.
  t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
  click(e, "下一个");
  EXPECT_EQ(text("投诉编号："), "TS00002");
}

TEST_F(RecordEditorTest, EmptyRequiredInputEndsTheEditingAndWritesNothing) {
  addComplaint("TS00001", "张三");
  RecordEditor* e = open(complaintConfig());
  click(e, "添加");
  typeInto(input(e, "投诉人："), "李四");  // the date stays blank
  t.dialogs().expect(Box::Exclamation, "操作失败", "请将信息填完整！");
  click(e, "保存");
  EXPECT_EQ(keys(), QStringList{"TS00001"});
  EXPECT_TRUE(button(e, "添加") && button(e, "修改"));
  EXPECT_FALSE(input(e, "投诉人：")->isEnabled());
  EXPECT_EQ(text("投诉人："), "张三");  // the current record again
  EXPECT_TRUE(enabled("删除") && enabled("浏览"));
}

TEST_F(RecordEditorTest, ExistingNumberIsOverwrittenOnlyAfterYes) {
  addComplaint("TS00001", "张三");
  addComplaint("TS00002", "王五");
  RecordEditor* e = open(complaintConfig());
  for (bool yes : {false, true}) {
    click(e, "修改");
    EXPECT_FALSE(input(e, "投诉编号：")->isEnabled());
    EXPECT_TRUE(input(e, "投诉人：")->hasFocus());
    typeInto(input(e, "投诉人："), "赵六");
    t.dialogs().expect(Box::Question, "投诉登记", "信息已修改，确定要保存吗？", yes);
    if (yes) t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
    click(e, "保存");
    EXPECT_EQ(stored("TS00001").value("投诉人").toString(), yes ? "赵六" : "张三");
    EXPECT_EQ(text("投诉人："), yes ? "赵六" : "张三");
  }
  EXPECT_EQ(stored("TS00002").value("投诉人").toString(), "王五");
  EXPECT_EQ(keys().size(), 2);
}

TEST_F(RecordEditorTest, NavigatingWhileAddingSavesUnderTheKeyNowShown) {
  addComplaint("TS00001", "张三");
  addComplaint("TS00002", "王五");
  RecordEditor* e = open(complaintConfig());
  click(e, "添加");
  click(e, "下一个");  // the inputs now show TS00002, still open
  EXPECT_EQ(text("投诉编号："), "TS00002");
  typeInto(input(e, "投诉人："), "赵六");
  t.dialogs().expect(Box::Question, "投诉登记", "信息已修改，确定要保存吗？", false);
  click(e, "保存");
  EXPECT_EQ(keys(), (QStringList{"TS00001", "TS00002"}));
  EXPECT_EQ(stored("TS00002").value("投诉人").toString(), "王五");
}

TEST_F(RecordEditorTest, CancelRestoresTheCurrentRecord) {
  addComplaint("TS00001", "张三");
  RecordEditor* e = open(complaintConfig());
  for (const QString& start : {QString("修改"), QString("添加")}) {
    click(e, start);
    typeInto(input(e, "投诉人："), "李四");
    click(e, "取消");
    EXPECT_EQ(text("投诉人："), "张三");
    EXPECT_EQ(text("投诉编号："), "TS00001");
    EXPECT_FALSE(input(e, "投诉人：")->isEnabled());
  }
  EXPECT_EQ(stored("TS00001").value("投诉人").toString(), "张三");
}

TEST_F(RecordEditorTest, DeletionRemovesTheShownKeyAndEveryBlankKey) {
  addComplaint("TS00001", "张三");
  addComplaint("TS00002", "王五");
  addComplaint("", "无编号");
  addComplaint("TS00003", "赵六");
  RecordEditor* e = open(complaintConfig());
  click(e, "下一个");
  t.dialogs().expect(Box::Question, "投诉登记", "确定要删除吗？", false);
  click(e, "删除");
  EXPECT_EQ(keys().size(), 4);
  t.dialogs().expect(Box::Question, "投诉登记", "确定要删除吗？", true).expect(Box::Exclamation, "操作成功！", "删除完毕");
  click(e, "删除");
  EXPECT_EQ(keys(), (QStringList{"TS00001", "TS00003"}));
  EXPECT_EQ(text("投诉编号："), "TS00003");  // the record after the deleted one
  // Compacted: the freed pages went back, nothing deleted is left in the file's free list.
  auto free = t.store().exec(Database::Main, "PRAGMA freelist_count");
  ASSERT_TRUE(free.ok() && free.value().next());
  EXPECT_EQ(free.value().value(0).toInt(), 0);
}

TEST_F(RecordEditorTest, NavigationStopsAtBothEnds) {
  addComplaint("TS00001", "张三");
  addComplaint("TS00002", "王五");
  RecordEditor* e = open(complaintConfig());
  click(e, "最后一个");
  EXPECT_EQ(text("投诉编号："), "TS00002");
  EXPECT_FALSE(enabled("下一个") || enabled("最后一个"));
  EXPECT_TRUE(enabled("第一个") && enabled("上一个"));
  click(e, "上一个");
  EXPECT_EQ(text("投诉编号："), "TS00001");
  EXPECT_TRUE(enabled("下一个") && enabled("上一个"));
  t.dialogs().expect(Box::Exclamation, "信息窗口", "已是第一个记录");
  click(e, "上一个");
  EXPECT_EQ(text("投诉编号："), "TS00001");
  EXPECT_FALSE(enabled("第一个") || enabled("上一个"));
  click(e, "下一个");
  t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
  click(e, "下一个");
  EXPECT_EQ(text("投诉编号："), "TS00002");
  EXPECT_FALSE(enabled("下一个") || enabled("最后一个"));
  EXPECT_TRUE(enabled("第一个") && enabled("上一个"));
}

TEST_F(RecordEditorTest, PreviousAtTheFirstRecordCanGoWithoutABox) {
  addComplaint("TS00001", "张三");
  RecordEditorConfig c = complaintConfig();
  c.boxAtFirst = false;
  RecordEditor* e = open(c);
  click(e, "上一个");  // no box; first and previous stay as they were
  EXPECT_TRUE(enabled("第一个") && enabled("上一个"));
  EXPECT_EQ(text("投诉编号："), "TS00001");
}

TEST_F(RecordEditorTest, NextOnAnEmptyTableDisablesTheWholeGroup) {
  RecordEditor* e = open(complaintConfig());
  EXPECT_EQ(text("投诉编号："), "");
  t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
  click(e, "下一个");
  for (const QString& b : {"第一个", "上一个", "下一个", "最后一个"}) EXPECT_FALSE(enabled(b)) << b.toStdString();
}

TEST_F(RecordEditorTest, BrowseRowBecomesCurrentWhenTheEntryWindowIsActiveAgain) {
  for (int i = 1; i <= 3; ++i) addComplaint(QString("TS0000%1").arg(i), QString("住户%1").arg(i));
  RecordEditor* e = open(complaintConfig());
  click(e, "浏览");
  BrowseWindow* browse = e->browseWindow();
  ASSERT_TRUE(browse && browse->isVisible());
  EXPECT_EQ(browse->windowTitle(), "投诉信息浏览");
  EXPECT_EQ(browse->model()->headerData(0, Qt::Horizontal).toString(), kKey);
  // The user clicks into the browse window and later back into the entry window.
  auto focusTo = [](QWidget* w) {
    w->windowHandle()->requestActivate();
    return QTest::qWaitFor([w] { return QGuiApplication::focusWindow() == w->windowHandle(); }, 1000);
  };
  ASSERT_TRUE(focusTo(browse));
  QTableView* grid = browse->grid();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 1)).center());
  EXPECT_EQ(e->tableCursor().current()->value(kKey).toString(), "TS00003");
  ASSERT_TRUE(focusTo(e));
  EXPECT_EQ(text("投诉编号："), "TS00003");
  click(browse, "退出投诉信息浏览");
  EXPECT_FALSE(browse->isVisible());
}

TEST_F(RecordEditorTest, ComingBackWhileAddingShowsTheCurrentRecordAgain) {
  addComplaint("TS00001", "张三");
  RecordEditor* e = open(complaintConfig());
  e->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(e));
  click(e, "添加");
  typeInto(input(e, "投诉人："), "李四");
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  e->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(e));
  EXPECT_EQ(text("投诉人："), "张三");
  EXPECT_EQ(text("投诉编号："), "TS00001");
}

TEST_F(RecordEditorTest, PageDownInTheEditBoxGoesToSave) {
  RecordEditor* e = open(complaintConfig());
  click(e, "添加");
  QWidget* memo = input(e, "投诉原因：");
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_PageDown);
  EXPECT_TRUE(button(e, "保存")->hasFocus());
}

TEST_F(RecordEditorTest, ADateThatIsNoDateKeepsTheEditingOpen) {
  RecordEditor* e = open(complaintConfig());
  click(e, "添加");
  typeInto(input(e, "投诉人："), "李四");
  typeInto(input(e, "投诉时间："), "023026");
  t.dialogs().expect(Box::Exclamation, "操作失败", "");
  click(e, "保存");
  EXPECT_EQ(e->mode(), RecordEditor::Mode::Adding);
  EXPECT_EQ(text("投诉人："), "李四");
  EXPECT_TRUE(keys().isEmpty());
}

// Two workstations add at the same time: the number shown at "添加" is taken by the other one
// before this one saves. The save gives the next free number; the other's record stays.
TEST_F(RecordEditorTest, NumberTakenByAnotherWorkstationGetsTheNextFreeNumber) {
  addComplaint("TS00001", "张三");
  auto second = t.openSecondStore();
  ASSERT_TRUE(second);
  RecordEditor* e = open(complaintConfig());
  click(e, "添加");
  EXPECT_EQ(text("投诉编号："), "TS00002");
  ASSERT_TRUE(second->insertNumbered(kTable, {{"投诉人", "别的工作站"}, {"投诉时间", QDate(2026, 12, 2)}}, "TS").ok());
  typeInto(input(e, "投诉人："), "李四");
  typeInto(input(e, "投诉时间："), "120526");
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(e, "保存");
  EXPECT_EQ(keys(), (QStringList{"TS00001", "TS00002", "TS00003"}));
  EXPECT_EQ(stored("TS00002").value("投诉人").toString(), "别的工作站");
  EXPECT_EQ(stored("TS00003").value("投诉人").toString(), "李四");
  EXPECT_EQ(text("投诉编号："), "TS00003");  // the number given is shown
}

// A write lock held by another workstation: the save and the deletion report it and write
// nothing; the typed values stay for another try.
TEST_F(RecordEditorTest, BusyTableIsReportedAndNothingIsWritten) {
  addComplaint("TS00001", "张三");
  auto second = t.openSecondStore();
  RecordEditor* e = open(complaintConfig());
  click(e, "添加");
  typeInto(input(e, "投诉人："), "李四");
  typeInto(input(e, "投诉时间："), "120526");
  auto lock = second->transaction(Database::Main);
  ASSERT_TRUE(lock.ok());
  t.dialogs().expect(Box::Error, "操作失败", "");
  click(e, "保存");
  EXPECT_EQ(e->mode(), RecordEditor::Mode::Adding);
  EXPECT_EQ(text("投诉人："), "李四");
  click(e, "取消");
  t.dialogs().expect(Box::Question, "投诉登记", "确定要删除吗？").expect(Box::Error, "操作失败", "");
  click(e, "删除");
  lock.value().commit();
  EXPECT_EQ(keys(), QStringList{"TS00001"});
}

// After TS99999 the numbers go on with six digits: the office never stops registering.
TEST_F(RecordEditorTest, NumbersGoOnPastFiveDigits) {
  addComplaint("TS99999", "张三");
  RecordEditor* e = open(complaintConfig());
  click(e, "添加");
  EXPECT_EQ(e->mode(), RecordEditor::Mode::Adding);
  EXPECT_EQ(text("投诉编号："), "TS100000");
  typeInto(input(e, "投诉人："), "李四");
  typeInto(input(e, "投诉时间："), "120526");
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(e, "保存");
  EXPECT_EQ(keys(), (QStringList{"TS99999", "TS100000"}));
}

// The six-button style, driven through its state table.
TEST_F(RecordEditorTest, SixButtonStyleFollowsItsStateTable) {
  ASSERT_TRUE(t.store().insert("tabyginfo", {{"员工编号", "YG00001"}, {"姓名", "张三"}}).ok());
  RecordEditor* e = open(staffConfig());
  auto state = [&] {
    QString s;
    for (const QString& b : {"添加", "保存", "取消", "修改", "删除", "退出", "|<", "<", ">", ">|"}) s += enabled(b) ? '1' : '0';
    return s;
  };
  EXPECT_EQ(state(), "1001111111");  // browsing
  click(e, "添加");
  EXPECT_EQ(state(), "0110000000");  // adding: exit and navigation off on this screen
  EXPECT_EQ(text("员工编号："), "YG00002");
  EXPECT_FALSE(input(e, "员工编号：")->isEnabled());
  typeInto(input(e, "姓名："), "李四");
  t.dialogs().expect(Box::Question, "员工管理", "确定要保存吗？", false);
  click(e, "保存");
  EXPECT_EQ(state(), "1001111111");
  EXPECT_TRUE(input(e, "姓名：")->isEnabled());  // No keeps the inputs open with their values
  EXPECT_EQ(text("姓名："), "李四");
  click(e, "添加");
  typeInto(input(e, "姓名："), "李四");
  t.dialogs().expect(Box::Question, "员工管理", "确定要保存吗？").expect(Box::Exclamation, "操作成功！", "数据保存完毕");
  click(e, "保存");
  EXPECT_EQ(keys("tabyginfo"), (QStringList{"YG00001", "YG00002"}));
  EXPECT_FALSE(input(e, "姓名：")->isEnabled());
  click(e, "修改");
  EXPECT_EQ(state(), "0110011111");  // modifying: navigation stays on here
  typeInto(input(e, "姓名："), "王五");
  t.dialogs()
      .expect(Box::Question, "员工管理", "确定要保存吗？")
      .expect(Box::Question, "员工管理", "员工已经存在，要修改吗？")
      .expect(Box::Exclamation, "操作成功！", "数据修改完毕");
  click(e, "保存");
  EXPECT_EQ(state(), "1001111111");
  click(e, "修改");
  typeInto(input(e, "姓名："), "赵六");
  click(e, "取消");
  EXPECT_EQ(text("姓名："), "王五");
  EXPECT_EQ(state(), "1001111111");
}

TEST_F(RecordEditorTest, CursorStepsBySelectionInTextOrder) {
  for (const char* k : {"TS00003", "TS00001", "TS00002"}) addComplaint(k, "张三");
  addComplaint("TS00009", "王五");
  RecordCursor cursor(t.store(), tableDef(kTable));
  cursor.setSelection(equals("投诉人", "张三"), kKey);
  ASSERT_TRUE(cursor.first().value());
  QStringList seen{cursor.current()->value(kKey).toString()};
  while (cursor.next().value() == RecordCursor::Step::Moved) seen << cursor.current()->value(kKey).toString();
  EXPECT_EQ(seen, (QStringList{"TS00001", "TS00002", "TS00003"}));
  EXPECT_EQ(cursor.previous().value(), RecordCursor::Step::Moved);
  EXPECT_EQ(cursor.current()->value(kKey).toString(), "TS00002");
}

}  // namespace
