// The record editor driven as a user drives it, through a small complaint-like register with a
// generated key ("TS" + five digits) and a staff-like register in the six-button style.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "data/grid_model.h"
#include "data/store.h"
#include "forms/record_editor/browse_window.h"
#include "forms/record_editor/record_cursor.h"
#include "forms/record_editor/record_editor.h"
#include "support/server_pass.h"
#include "support/sqlite_access.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

const QString kTable = "tabtsinfo";

const QString kKey = "投诉编号";

RecordEditorConfig complaintConfig() {
  return {
      .table = kTable,
      .title = "投诉登记",
      .browseTitle = "投诉信息浏览",
      .frameCaption = "投诉信息：",
      .inputs = {{.label = "投诉编号：", .field = "投诉编号"},
                 {.label = "投诉人：", .field = "投诉人"},
                 {.label = "投诉时间：", .field = "投诉时间"},
                 {.label = "投诉原因：", .field = "投诉原因", .rows = 3}},
      .key = KeyProduction::Generated,
      .prefix = "TS",
      .required = {"投诉人", "投诉时间"},
      .firstInput = "投诉人",
  };
}

RecordEditorConfig staffConfig() {
  return {
      .style = EditorStyle::SixButton,
      .table = "tabyginfo",
      .title = "员工管理",
      .navigationCaptions = NavigationGroup::Captions::Symbols,
      .inputs = {{.label = "员工编号：", .field = "员工编号"}, {.label = "姓名：", .field = "姓名"}},
      .key = KeyProduction::Generated,
      .prefix = "YG",
      .navigateWhileAdding = false,
      .emptyKeyMessage = "员工编号不能为空",
      .existsQuestion = "员工已经存在，要修改吗？",
      .exitWhileAdding = false,
  };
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
  // The user goes to a window of another screen and comes back to the entry window.
  void awayAndBack() {
    editor_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    editor_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor_.get()));
  }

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
  if (test::onServerPass()) return;
  auto free = test::rawExec(t.store(), Database::Main, "PRAGMA freelist_count");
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
  c.deviations.previousWithoutBox = true;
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
  for (const QString b : {"第一个", "上一个", "下一个", "最后一个"}) EXPECT_FALSE(enabled(b)) << b.toStdString();
}

// After "下一个" on an empty table has turned the navigation off, the records saved afterwards
// bring it back, and so does a deletion at the first record, in both styles.
TEST_F(RecordEditorTest, NavigationFollowsTheRecordsAfterSavesAndDeletions) {
  struct Style {
    RecordEditorConfig config;
    QStringList navigation;  // first, previous, next, last
    QString key, name;       // the key's and a required input's labels
    bool askBeforeSaving;
    QString saved;
  };
  const Style styles[] = {
      {complaintConfig(), {"第一个", "上一个", "下一个", "最后一个"}, "投诉编号：", "投诉人：", false, "数据保存完毕！"},
      {staffConfig(), {"|<", "<", ">", ">|"}, "员工编号：", "姓名：", true, "数据保存完毕"},
  };
  for (const Style& style : styles) {
    SCOPED_TRACE(style.config.title.toStdString());
    RecordEditor* e = open(style.config);
    auto navigation = [&] {
      QString on;
      for (const QString& b : style.navigation) on += enabled(b) ? '1' : '0';
      return on;
    };
    t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
    click(e, style.navigation[2]);
    ASSERT_EQ(navigation(), "0000");
    for (const char* person : {"张三", "李四"}) {
      click(e, "添加");
      typeInto(input(e, style.name), person);
      if (input(e, "投诉时间：")) typeInto(input(e, "投诉时间："), "120526");
      if (style.askBeforeSaving) t.dialogs().expect(Box::Question, "员工管理", "确定要保存吗？");
      t.dialogs().expect(Box::Exclamation, "操作成功！", style.saved);
      click(e, "保存");
      ASSERT_TRUE(t.dialogs().allShown());
      EXPECT_EQ(navigation(), "1111");
    }
    click(e, style.navigation[1]);  // from the second record saved to the first
    EXPECT_EQ(text(style.name), "张三");
    EXPECT_EQ(navigation(), "1111");
    // At the end the end rule holds as ever.
    click(e, style.navigation[3]);
    EXPECT_EQ(navigation(), "1100");
    // A deletion: the record after takes its place and the navigation comes back; with none
    // left it is as at opening on an empty table.
    for (const QString left : {"李四", ""}) {
      click(e, style.navigation[0]);  // first and previous off
      t.dialogs().expect(Box::Question, "", "确定要删除吗？").expect(Box::Exclamation, "操作成功！", "删除完毕");
      click(e, "删除");
      ASSERT_TRUE(t.dialogs().allShown());
      EXPECT_EQ(text(style.name), left);
      EXPECT_EQ(navigation(), "1111");
    }
    t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
    click(e, style.navigation[2]);
    EXPECT_EQ(navigation(), "0000");
  }
}

// The focus the program gives to an input selects its text, as Tab does: after "修改" what
// is typed replaces the first input's value.
TEST_F(RecordEditorTest, ModifySelectsTheFirstInputsText) {
  addComplaint("TS00001", "马保安");
  RecordEditor* e = open(complaintConfig());
  e->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(e));
  click(e, "修改");
  auto* person = inputAs<QLineEdit>(e, "投诉人：");
  ASSERT_TRUE(person->hasFocus());
  EXPECT_EQ(person->selectedText(), "马保安");
  QTest::keyClicks(person, "X");
  EXPECT_EQ(person->text(), "X");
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

// An open browse window keeps up with the entry window: its writes show at once and its
// highlight follows every step, so a chosen row is always that row's record.
TEST_F(RecordEditorTest, OpenBrowseGridFollowsTheEntryWindow) {
  for (int i = 1; i <= 4; ++i) addComplaint(QString("TS0000%1").arg(i), QString("住户%1").arg(i));
  RecordEditor* e = open(complaintConfig());
  click(e, "浏览");
  BrowseWindow* browse = e->browseWindow();
  QTableView* grid = browse->grid();
  auto highlighted = [&] {
    const QModelIndexList rows = grid->selectionModel()->selectedRows();
    return rows.size() == 1 ? browse->model()->recordAt(rows[0].row()).value(kKey).toString() : QString("（无）");
  };
  auto listed = [&] {
    QStringList out;
    for (int row = 0; row < browse->model()->rowCount(); ++row) out << browse->model()->recordAt(row).value(kKey).toString();
    return out;
  };
  EXPECT_EQ(highlighted(), "TS00001");
  const std::pair<QString, QString> steps[] = {
      {"最后一个", "TS00004"}, {"上一个", "TS00003"}, {"第一个", "TS00001"}, {"下一个", "TS00002"}};
  for (const auto& [caption, key] : steps) {
    click(e, caption);
    EXPECT_EQ(highlighted(), key) << caption.toStdString();
  }

  t.dialogs().expect(Box::Question, "投诉登记", "确定要删除吗？", true).expect(Box::Exclamation, "操作成功！", "删除完毕");
  click(e, "删除");
  EXPECT_EQ(listed(), (QStringList{"TS00001", "TS00003", "TS00004"}));
  EXPECT_EQ(highlighted(), "TS00003");  // the record the entry window shows now
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 1)).center());
  EXPECT_EQ(e->tableCursor().current()->value(kKey).toString(), "TS00004");

  click(e, "添加");
  typeInto(input(e, "投诉人："), "李四");
  typeInto(input(e, "投诉时间："), "120526");
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(e, "保存");
  EXPECT_EQ(listed(), (QStringList{"TS00001", "TS00003", "TS00004", "TS00005"}));
  EXPECT_EQ(highlighted(), "TS00005");
  click(e, "修改");
  typeInto(input(e, "投诉人："), "赵六");
  t.dialogs().expect(Box::Question, "投诉登记", "信息已修改，确定要保存吗？").expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(e, "保存");
  EXPECT_EQ(browse->model()->recordAt(3).value("投诉人").toString(), "赵六");
}

// Stepping through a selection moves the highlight, not the table's current record; a click on
// the highlighted row still chooses it. A row deleted by another workstation leaves the grid
// when chosen and the current record stays.
TEST_F(RecordEditorTest, BrowseHighlightIsNoChoice) {
  addComplaint("TS00001", "张三");
  addComplaint("TS00002", "王五");
  addComplaint("TS00003", "张三");
  addComplaint("TS00004", "王五");
  RecordEditor* e = open(complaintConfig());
  ASSERT_TRUE(e->showSelection(equals("投诉人", "张三"), kKey).value());
  click(e, "浏览");
  BrowseWindow* browse = e->browseWindow();
  QTableView* grid = browse->grid();
  auto clickRow = [&](int row) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 1)).center());
  };
  clickRow(1);  // TS00002 chosen
  click(e, "下一个");  // the selection's TS00003
  EXPECT_EQ(grid->selectionModel()->currentIndex().row(), 2);
  EXPECT_EQ(e->tableCursor().current()->value(kKey).toString(), "TS00002");
  clickRow(2);
  EXPECT_EQ(e->tableCursor().current()->value(kKey).toString(), "TS00003");

  auto second = t.openSecondStore();
  ASSERT_TRUE(second && second->remove(kTable, equals(kKey, "TS00004")).ok());
  clickRow(3);
  settle();
  EXPECT_EQ(e->tableCursor().current()->value(kKey).toString(), "TS00003");
  EXPECT_EQ(browse->model()->rowCount(), 3);
  EXPECT_EQ(grid->selectionModel()->currentIndex().row(), 2);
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
  // Leaving the box goes to save as well when the screen asks, past the inputs after the box.
  RecordEditorConfig c = complaintConfig();
  c.inputs.move(3, 1);
  c.leaveMemoToTarget = true;
  e = open(c);
  click(e, "添加");
  memo = input(e, "投诉原因：");
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Tab);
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
  // The operator is told that the number shown went to another workstation, and which it is now.
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！（编号TS00002已被其他工作站使用，本记录的编号为TS00003）");
  click(e, "保存");
  EXPECT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(keys(), (QStringList{"TS00001", "TS00002", "TS00003"}));
  EXPECT_EQ(stored("TS00002").value("投诉人").toString(), "别的工作站");
  EXPECT_EQ(stored("TS00003").value("投诉人").toString(), "李四");
  EXPECT_EQ(text("投诉编号："), "TS00003");  // the number given is shown
}

// The six-button style says so too; a number saved as shown gets the plain message.
TEST_F(RecordEditorTest, SixButtonSaveNamesTheNumberStoredWhenTheShownOneWasTaken) {
  auto second = t.openSecondStore();
  ASSERT_TRUE(second);
  RecordEditor* e = open(staffConfig());
  for (const bool taken : {true, false}) {
    SCOPED_TRACE(taken ? "taken" : "free");
    click(e, "添加");
    const QString shown = text("员工编号：");
    if (taken) {
      ASSERT_TRUE(second->insertNumbered("tabyginfo", {{"姓名", "别的工作站"}}, "YG").ok());
    }
    typeInto(input(e, "姓名："), "李四");
    const QString stored = taken ? "YG00002" : "YG00003";
    t.dialogs()
        .expect(Box::Question, "员工管理", "确定要保存吗？")
        .expect(Box::Exclamation, "操作成功！",
                taken ? "数据保存完毕（编号" + shown + "已被其他工作站使用，本记录的编号为" + stored + "）" : "数据保存完毕");
    click(e, "保存");
    EXPECT_TRUE(t.dialogs().allShown());
    EXPECT_EQ(text("员工编号："), stored);
  }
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

TEST_F(RecordEditorTest, ExtraButtonsFollowThePatternsButtonsAndActOnTheEditor) {
  addComplaint("TS00001", "张三");
  QStringList pressed;
  RecordEditorConfig c = complaintConfig();
  c.exitCaption = "退出投诉登记";
  c.extraButtons = {{.caption = "转到维修", .clicked = [&](RecordEditor& e) { pressed << "维修:" + e.inputs()->value("投诉编号").toString(); }},
                    {.caption = "选择投诉", .clicked = [&](RecordEditor&) { pressed << "投诉"; }}};
  RecordEditor* e = open(c);
  QStringList row;
  auto* layout = button(e, "添加")->parentWidget()->layout();
  for (int i = 0; i < layout->count(); ++i) row << qobject_cast<QPushButton*>(layout->itemAt(i)->widget())->text();
  EXPECT_EQ(row, (QStringList{"添加", "修改", "删除", "浏览", "退出投诉登记", "转到维修", "选择投诉"}));
  click(e, "选择投诉");
  click(e, "转到维修");
  EXPECT_EQ(pressed, (QStringList{"投诉", "维修:TS00001"}));
}

TEST_F(RecordEditorTest, QuestionsBearTheScreensQuestionTitleAndNoToDeletionCanSayReturn) {
  addComplaint("TS00001", "张三");
  RecordEditorConfig c = complaintConfig();
  c.questionTitle = "投诉管理";
  c.deviations.declinedDeletionMessage = "返回";
  RecordEditor* e = open(c);
  t.dialogs().expect(Box::Question, "投诉管理", "确定要删除吗？", false).expect(Box::Exclamation, "投诉管理", "返回");
  click(e, "删除");
  EXPECT_EQ(keys(), QStringList{"TS00001"});
  click(e, "修改");
  t.dialogs().expect(Box::Question, "投诉管理", "信息已修改，确定要保存吗？", false);
  click(e, "保存");
  EXPECT_TRUE(t.dialogs().allShown());
  // Without the message, No to the deletion shows nothing further (the strict dialogs fail on
  // any box not expected).
  open(complaintConfig());
  t.dialogs().expect(Box::Question, "投诉登记", "确定要删除吗？", false);
  click(editor_.get(), "删除");
}

TEST_F(RecordEditorTest, AddPresetsTodayAndFixedValues) {
  RecordEditorConfig c = complaintConfig();
  c.presetToday = {"投诉时间"};
  c.presets = {{"投诉原因", "未说明"}};
  RecordEditor* e = open(c);
  click(e, "添加");
  EXPECT_EQ(e->inputs()->value("投诉时间").toDate(), t.clock().today());
  EXPECT_EQ(text("投诉原因："), "未说明");
  typeInto(input(e, "投诉人："), "李四");
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(e, "保存");  // the preset date fills the required input
  EXPECT_EQ(stored("TS00001").value("投诉时间").toDate(), t.clock().today());
}

TEST_F(RecordEditorTest, InputsClosedWhileModifyingStayClosed) {
  addComplaint("TS00001", "张三");
  RecordEditorConfig c = complaintConfig();
  c.deviations.closedWhileModifying = {"投诉时间"};
  RecordEditor* e = open(c);
  click(e, "修改");
  EXPECT_FALSE(input(e, "投诉时间：")->isEnabled());
  EXPECT_TRUE(input(e, "投诉人：")->isEnabled());
  click(e, "取消");
  click(e, "添加");
  EXPECT_TRUE(input(e, "投诉时间：")->isEnabled());
}

// A repair-like register whose complaint list is fed from the complaint table.
RecordEditorConfig repairConfig() {
  return {
      .table = "tabwxinfo",
      .title = "维修登记",
      .browseTitle = "维修浏览",
      .inputs = {{.label = "维修编号：", .field = "维修编号"},
                 {.label = "投诉编号：", .field = "投诉编号", .kind = InputKind::List},
                 {.label = "维修项目：", .field = "维修项目"}},
      .listFeeds = {{.input = "投诉编号", .table = "tabtsinfo", .field = "投诉编号"}},
      .key = KeyProduction::Generated,
      .prefix = "WX",
  };
}

TEST_F(RecordEditorTest, FedListsAreReadAgainOnComingBackFromAnotherWindow) {
  addComplaint("TS00002", "张三");
  addComplaint("TS00001", "王五");
  auto items = [](QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
  };
  for (bool reload : {true, false}) {
    SCOPED_TRACE(reload ? "reloading" : "not reloading");
    RecordEditorConfig c = repairConfig();
    c.deviations.noReloadOnActivation = !reload;
    RecordEditor* e = open(c);
    auto* list = inputAs<QComboBox>(e, "投诉编号：");
    EXPECT_EQ(items(list), (QStringList{"TS00002", "TS00001"}));  // stored order
    click(e, "添加");
    typeInto(list, "TS00001");
    typeInto(input(e, "维修项目："), "水管");
    // Another workstation registers a complaint meanwhile.
    auto second = t.openSecondStore();
    ASSERT_TRUE(second->insert(kTable, {{kKey, "TS00003"}, {"投诉人", "赵六"}}).ok());
    awayAndBack();
    EXPECT_EQ(items(list), (QStringList{"TS00002", "TS00001", "TS00003"}));
    // A reloading screen shows the (empty) current record again; the other keeps the typing.
    EXPECT_EQ(list->currentText(), reload ? "" : "TS00001");
    EXPECT_EQ(text("维修项目："), reload ? "" : "水管");
    EXPECT_EQ(text("维修编号："), reload ? "" : "WX00001");
    ASSERT_TRUE(second->remove(kTable, equals(kKey, "TS00003")).ok());
  }
}

// The staff screen's state after a search that found nothing.
TEST_F(RecordEditorTest, NotFoundStateHoldsTheNavigationUntilBrowsingIsShownAgain) {
  for (const char* k : {"YG00001", "YG00002"}) ASSERT_TRUE(t.store().insert("tabyginfo", {{"员工编号", k}, {"姓名", "张三"}}).ok());
  RecordEditor* e = open(staffConfig());
  click(e, ">");
  e->setNotFound(true);
  EXPECT_FALSE(enabled("修改") || enabled("删除") || e->navigation()->isEnabled());
  EXPECT_TRUE(enabled("添加") && enabled("退出"));
  // "添加" and "取消" bring the navigation back, but while the flag stays it moves nothing.
  click(e, "添加");
  click(e, "取消");
  ASSERT_TRUE(e->navigation()->isEnabled());
  struct Step {
    QString caption, title, text;
  };
  const Step steps[] = {{"<", "信息窗口", "已是第一个记录"}, {">", "管理窗口", "已经是最后一条记录"}, {"|<", "", ""}, {">|", "", ""}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.caption.toStdString());
    e->showBrowsing();
    if (!s.text.isEmpty()) t.dialogs().expect(Box::Exclamation, s.title, s.text);
    click(e, s.caption);
    EXPECT_TRUE(t.dialogs().allShown());
    EXPECT_EQ(text("员工编号："), "YG00002");
    for (const QString b : {"|<", "<", ">", ">|", "修改", "删除"}) EXPECT_FALSE(enabled(b)) << b.toStdString();
  }
  // The next search clears the flag: the navigation moves again.
  e->setNotFound(false);
  e->showBrowsing();
  click(e, "|<");
  EXPECT_EQ(text("员工编号："), "YG00001");
  EXPECT_TRUE(enabled("修改") && enabled("删除"));
}

TEST_F(RecordEditorTest, NextWithNothingCurrentCanTurnOffModifyAndDelete) {
  for (bool deviation : {false, true}) {
    RecordEditorConfig c = staffConfig();
    c.deviations.endWithoutRecordClosesModify = deviation;
    RecordEditor* e = open(c);
    t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
    click(e, ">");
    EXPECT_EQ(enabled("修改"), !deviation);
    EXPECT_EQ(enabled("删除"), !deviation);
    click(e, "添加");
    click(e, "取消");
    EXPECT_TRUE(enabled("修改") && enabled("删除"));
  }
}

// The six-button style, driven through its state table.
TEST_F(RecordEditorTest, SixButtonStyleFollowsItsStateTable) {
  ASSERT_TRUE(t.store().insert("tabyginfo", {{"员工编号", "YG00001"}, {"姓名", "张三"}}).ok());
  RecordEditor* e = open(staffConfig());
  auto state = [&] {
    QString s;
    for (const QString b : {"添加", "保存", "取消", "修改", "删除", "退出", "|<", "<", ">", ">|"}) s += enabled(b) ? '1' : '0';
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

// Navigation while adding follows the style's state table unless the screen states otherwise.
TEST_F(RecordEditorTest, NavigationWhileAddingDefaultsToTheStyle) {
  ASSERT_TRUE(t.store().insert("tabyginfo", {{"员工编号", "YG00001"}, {"姓名", "张三"}}).ok());
  struct Case {
    EditorStyle style;
    std::optional<bool> stated;
    bool on;
  };
  const Case cases[] = {
      {EditorStyle::SixButton, std::nullopt, false},
      {EditorStyle::SixButton, true, true},
      {EditorStyle::Toggling, std::nullopt, true},
      {EditorStyle::Toggling, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.style == EditorStyle::Toggling ? "toggling " : "six-button ")
                                      << (c.stated ? (*c.stated ? "on" : "off") : "unset"));
    RecordEditorConfig config = staffConfig();
    config.style = c.style;
    config.navigateWhileAdding = c.stated;
    RecordEditor* e = open(config);
    EXPECT_TRUE(e->navigation()->isEnabled());
    click(e, "添加");
    EXPECT_EQ(e->navigation()->isEnabled(), c.on);
    click(e, "取消");
    EXPECT_TRUE(e->navigation()->isEnabled());
  }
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

// Past five digits the numbers are stepped through by their number, both ways: YG99999 comes
// before YG100000, which the text alone would put first.
TEST_F(RecordEditorTest, CursorStepsThroughGeneratedNumbersByTheirNumber) {
  for (const char* k : {"TS100000", "TS20000", "TS99999", "TS100001"}) addComplaint(k, "张三");
  RecordCursor cursor(t.store(), tableDef(kTable));
  cursor.setSelection({}, kKey);
  ASSERT_TRUE(cursor.first().value());
  QStringList seen{cursor.current()->value(kKey).toString()};
  while (cursor.next().value() == RecordCursor::Step::Moved) seen << cursor.current()->value(kKey).toString();
  EXPECT_EQ(seen, (QStringList{"TS20000", "TS99999", "TS100000", "TS100001"}));
  ASSERT_EQ(cursor.previous().value(), RecordCursor::Step::Moved);
  EXPECT_EQ(cursor.current()->value(kKey).toString(), "TS100000");
  ASSERT_EQ(cursor.previous().value(), RecordCursor::Step::Moved);
  EXPECT_EQ(cursor.current()->value(kKey).toString(), "TS99999");
  ASSERT_TRUE(cursor.last().value());
  EXPECT_EQ(cursor.current()->value(kKey).toString(), "TS100001");
}

}  // namespace
