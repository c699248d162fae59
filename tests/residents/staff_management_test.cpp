// 小区员工管理: the staff register in the six-button style, with its search row and list page.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "data/grid_model.h"
#include "data/store.h"
#include "forms/query_panel/query_condition_inputs.h"
#include "residents/staff_management.h"
#include "support/screen_test.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Drives the staff screen as a user would: rows go straight into the store, the screen is opened
// by name, and the tests click, type and read back both the widgets and the table. Message boxes
// are queued on t.dialogs() before the click that raises them. Two orders of the same rows matter:
// the navigation follows stored order when the screen opens, and number order once a search has
// found someone or a changed record has been saved. Button states are compared as the
// nine-character string that state() builds.
const QString kTable = "tabyginfo";
const QString kQuestions = "员工管理系统";

struct Staff {
  QString number, name, category, department;
};

// Stored out of number order, so the navigation's order shows which order the table is in.
const Staff kStaff[] = {
    {"YG00004", "张三", "保安员", "保安部"}, {"YG00002", "张三", "保洁员", "保洁部"},
    {"YG00001", "李四", "保安员", "保安部"}, {"YG00003", "王五", "电工", "工程部"},
    {"YG00005", "张三丰", "电工", "工程部"},
};

class StaffManagementTest : public ScreenTest {
 protected:
  // Rows a test needs at the start go in before this, because the screen shows its first record
  // and has its choice lists filled once it is open.
  void open() {
    w = qobject_cast<StaffManagement*>(t.ctx().screens().open("小区员工管理"));
    ASSERT_TRUE(w);
    settle();
  }
  void addStaff() {
    for (const Staff& s : kStaff)
      ASSERT_TRUE(t.store()
                      .insert(kTable, {{"员工编号", s.number}, {"姓名", s.name}, {"员工种类", s.category}, {"所属部门", s.department}})
                      .ok());
  }
  QString shown() { return inputAs<QLineEdit>(w, "员工编号")->text(); }
  bool enabled(const QString& caption) { return button(w, caption)->isEnabled(); }
  // 添加 保存 取消 修改 删除 退出, the navigation (all four alike or "mixed"), 查询, the list page.
  QString state() {
    // Example: "100111111" is browsing, with 保存 and 取消 off and the rest on; "011001000" is adding,
    // with just 保存, 取消 and 退出 on.
    QString s;
    for (const QString b : {"添加", "保存", "取消", "修改", "删除", "退出"}) s += enabled(b) ? '1' : '0';
    int navigation = 0;
    for (const QString b : {"|<", "<", ">", ">|"}) navigation += enabled(b);
    // Two of the four enabled gives '?', which matches no expected string, so a partly enabled
    // navigation fails the comparison.
    s += navigation == 4 ? '1' : navigation == 0 ? '0' : '?';
    s += enabled("查询") ? '1' : '0';
    s += w->pages()->isTabEnabled(1) ? '1' : '0';
    return s;
  }
  // The user clicks the page's tab.
  void showPage(const QString& caption) {
    // A real mouse click, not setCurrentIndex(), because a disabled tab ignores the click and the
    // check made while editing depends on that.
    QTabBar* bar = w->pages()->tabBar();
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabText(i) == caption) return QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    ADD_FAILURE() << "no page " << caption.toStdString();
  }
  // The operator is set before the value, because "All" closes the value box and another operator
  // opens it. An empty value skips the typing.
  void search(const QString& field, const QString& op, const QString& value = {}) {
    QueryConditionInputs* c = w->conditionInputs();
    c->fieldList()->setCurrentIndex(c->fieldList()->findText(field));
    c->operatorList()->setCurrentIndex(c->operatorList()->findText(op));
    if (!value.isEmpty()) typeInto(c->valueBox(), value);
    click(w, "查询");
  }
  QStringList listed() {
    QStringList out;
    for (int row = 0; row < w->list()->rowCount(); ++row) out << w->list()->recordAt(row).value("员工编号").toString();
    return out;
  }
  // "保存" on a changed record: both questions come up; Yes to the second saves the change.
  void saveOverExisting(bool yes) {
    // The boxes are queued in the order they come up. After No there is no third one, so it is
    // queued for Yes alone.
    t.dialogs().expect(Box::Question, kQuestions, "确定要保存吗？").expect(Box::Question, kQuestions, "员工已经存在，要修改吗？", yes);
    if (yes) t.dialogs().expect(Box::Exclamation, "操作成功！", "数据修改完毕");
    click(w, "保存");
  }
  // A missing row comes back as an empty Record, which is what the deletion test looks for.
  Record stored(const QString& number) {
    return t.store().first(Select(kTable).where(equals("员工编号", number))).value().value_or(Record());
  }

  StaffManagement* w = nullptr;
};

TEST_F(StaffManagementTest, OpensWithItsSearchRowAndPagesAndTheFirstNumberIsYG00001) {
  open();
  EXPECT_EQ(w->windowTitle(), "小区员工管理系统");
  EXPECT_TRUE(w->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  QueryConditionInputs* c = w->conditionInputs();
  EXPECT_EQ(input(w, "请输入查询条件："), c->fieldList());
  EXPECT_EQ(c->fieldList()->currentText(), "员工编号");
  EXPECT_EQ(c->fieldList()->count(), 4);
  EXPECT_FALSE(c->fieldList()->isEditable());
  EXPECT_EQ(c->operators(), (QStringList{"All", "like", "=", ">", "<"}));
  EXPECT_EQ(c->operatorList()->currentIndex(), -1);
  EXPECT_EQ(w->pages()->tabText(0), "员工基本信息");
  EXPECT_EQ(w->pages()->tabText(1), "员工列表");
  EXPECT_EQ(w->list()->columnCount(), 9);
  EXPECT_EQ(w->list()->headerData(8, Qt::Horizontal).toString(), "备注");
  // The search row and the pages stand in the window's layout, every caption wide enough.
  EXPECT_GE(w->pages()->height(), w->pages()->minimumSizeHint().height());
  EXPECT_GE(w->conditionInputs()->width(), w->conditionInputs()->minimumSizeHint().width());
  for (QLabel* label : w->findChildren<QLabel*>())
    if (label->isVisible()) {
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
    }
  for (QPushButton* b : w->findChildren<QPushButton*>())
    EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();

  // Even with an empty table 修改, 删除 and the navigation are on; a failed step or search turns them
  // off, not the lack of rows.
  EXPECT_EQ(state(), "100111111");
  click(w, "添加");
  EXPECT_EQ(shown(), "YG00001");
  EXPECT_FALSE(input(w, "员工编号")->isEnabled());
  EXPECT_TRUE(input(w, "员工姓名")->hasFocus());
  EXPECT_EQ(state(), "011001000");
  typeInto(input(w, "员工姓名"), "张三");
  t.dialogs().expect(Box::Question, kQuestions, "确定要保存吗？").expect(Box::Exclamation, "操作成功！", "数据保存完毕");
  click(w, "保存");
  EXPECT_EQ(state(), "100111111");
  EXPECT_EQ(stored("YG00001").value("姓名").toString(), "张三");
  EXPECT_EQ(listed(), QStringList{"YG00001"});
}

TEST_F(StaffManagementTest, PagesAndCommandsFollowTheEnablingTable) {
  addStaff();
  open();
  showPage("员工列表");
  EXPECT_EQ(state(), "000001011");  // only "退出" (and the search)
  search("姓名", "=", "李四");  // a found search there brings back only the navigation
  EXPECT_EQ(state(), "000001111");
  // Entering the entry page, not the search, is what turns 添加, 修改 and 删除 on again.
  showPage("员工基本信息");
  EXPECT_EQ(shown(), "YG00001");
  EXPECT_EQ(state(), "100111111");
  click(w, "修改");
  // The navigation stays on while modifying, unlike while adding; the search and the list page are
  // closed in both.
  EXPECT_EQ(state(), "011001100");
  showPage("员工列表");  // the list page waits while editing
  EXPECT_EQ(w->pages()->currentIndex(), 0);
  click(w, "取消");
  EXPECT_EQ(state(), "100111111");
  // Answering No to the save question: browsing buttons, the inputs stay open with the typing.
  click(w, "修改");
  typeInto(input(w, "员工姓名"), "赵六");
  t.dialogs().expect(Box::Question, kQuestions, "确定要保存吗？", false);
  click(w, "保存");
  EXPECT_EQ(state(), "100111111");
  EXPECT_TRUE(input(w, "员工姓名")->isEnabled());
  EXPECT_EQ(inputAs<QLineEdit>(w, "员工姓名")->text(), "赵六");
  EXPECT_EQ(stored("YG00004").value("姓名").toString(), "张三");
}

// "=" finds the exact name; the navigation then runs through the whole table by number.
TEST_F(StaffManagementTest, FoundSearchShowsTheFirstAndNavigatesTheWholeTableByNumber) {
  addStaff();
  open();
  EXPECT_EQ(shown(), "YG00004");  // stored order at opening
  // 张三丰 is left out because "=" takes the whole name. Of the two found, the lower number YG00002
  // becomes current, though YG00004 is stored first.
  search("姓名", "=", "张三");
  EXPECT_EQ(listed(), (QStringList{"YG00002", "YG00004"}));
  EXPECT_EQ(shown(), "YG00002");
  EXPECT_TRUE(button(w, "|<")->hasFocus());
  QStringList seen;
  // Three steps from YG00002 pass YG00003, who is 王五 and not in the result: the search moves the
  // position but does not narrow the navigation.
  for (int i = 0; i < 3; ++i) {
    click(w, ">");
    seen << shown();
  }
  EXPECT_EQ(seen, (QStringList{"YG00003", "YG00004", "YG00005"}));
  t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
  click(w, ">");
  EXPECT_EQ(shown(), "YG00005");
  click(w, "|<");
  EXPECT_EQ(shown(), "YG00001");
}

TEST_F(StaffManagementTest, KeyedComparisonsSelectInNumberOrder) {
  addStaff();
  struct Case {
    QString field, op, value;
    QStringList expected;
  };
  // "like" matches anywhere in the field: 三 is found at the end of 张三 and in the middle of 张三丰.
  // "<" takes in the bound itself, as YG00003 is a prefix of YG00003* and sorts before it, while
  // ">" leaves the bound out.
  const Case cases[] = {
      {"姓名", "like", "三", {"YG00002", "YG00004", "YG00005"}},
      {"姓名", "=", "张三  ", {"YG00002", "YG00004"}},  // trailing blanks do not count
      {"员工编号", ">", "YG00003", {"YG00004", "YG00005"}},
      {"员工编号", "<", "YG00003", {"YG00001", "YG00002", "YG00003"}},  // before "YG00003*"
      {"员工种类", "=", "电工", {"YG00003", "YG00005"}},
      {"所属部门", "like", "保", {"YG00001", "YG00002", "YG00004"}},
      {"姓名", "All", "", {"YG00001", "YG00002", "YG00003", "YG00004", "YG00005"}},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE((c.field + " " + c.op + " " + c.value).toStdString());
    search(c.field, c.op, c.value);
    EXPECT_EQ(listed(), c.expected);
    EXPECT_EQ(shown(), c.expected.first());
  }
}

TEST_F(StaffManagementTest, RefusedSearchesSayWhatIsMissing) {
  addStaff();
  open();
  QueryConditionInputs* c = w->conditionInputs();
  t.dialogs().expect(Box::Exclamation, "操作失败！", "请输入查询条件！");
  // Both refusals carry the same words; the focus tells them apart, going to the operator list
  // when no operator is chosen and to the value box when only the value is missing.
  click(w, "查询");
  EXPECT_TRUE(c->operatorList()->hasFocus());
  t.dialogs().expect(Box::Exclamation, "操作失败！", "请输入查询条件！");
  search("姓名", "like");
  EXPECT_TRUE(c->valueBox()->hasFocus());
  EXPECT_EQ(listed().size(), 5);  // the list is as it was
  // "All" clears and closes the value box; another operator opens it again.
  typeInto(c->valueBox(), "张");
  search("姓名", "All");
  EXPECT_FALSE(c->valueBox()->isEnabled());
  EXPECT_TRUE(c->valueBox()->text().isEmpty());
  search("姓名", "=", "李四");
  EXPECT_TRUE(c->valueBox()->isEnabled());
  EXPECT_EQ(listed(), QStringList{"YG00001"});
}

TEST_F(StaffManagementTest, SearchFindingNobodyHoldsModifyDeleteAndNavigation) {
  addStaff();
  open();
  click(w, ">");
  t.dialogs().expect(Box::Exclamation, "信息窗口", "员工不存在");
  search("姓名", "=", "赵六");
  EXPECT_TRUE(listed().isEmpty());
  EXPECT_EQ(shown(), "YG00002");  // the record shown before stays
  EXPECT_EQ(state(), "100001011");
  // Activating the entry page again brings the buttons back, but the flag still holds the
  // navigation: a step moves nothing and turns them off again.
  showPage("员工列表");
  showPage("员工基本信息");
  EXPECT_EQ(state(), "100111111");
  t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
  click(w, ">");
  EXPECT_EQ(shown(), "YG00002");
  EXPECT_EQ(state(), "100001011");
  // A found search clears the flag.
  search("姓名", "=", "李四");
  EXPECT_EQ(state(), "100111111");
  // From YG00001 number order leads to YG00002, where stored order would lead to YG00003, so this
  // also shows which order the search has left.
  click(w, ">");
  EXPECT_EQ(shown(), "YG00002");
}

TEST_F(StaffManagementTest, CategoriesAndDepartmentsAreOfferedAndTypedOnesStored) {
  for (const char* c : {"保安员", "保洁员"}) ASSERT_TRUE(t.store().insert("tabgzinfo", {{"员工种类", c}}).ok());
  for (const char* d : {"保安部", "工程部"}) ASSERT_TRUE(t.store().insert("tabbminfo", {{"部门名称", d}}).ok());
  open();
  auto items = [](QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
  };
  auto* category = inputAs<QComboBox>(w, "员工种类");
  auto* department = inputAs<QComboBox>(w, "所属部门");
  EXPECT_EQ(items(category), (QStringList{"保安员", "保洁员"}));
  EXPECT_EQ(items(department), (QStringList{"保安部", "工程部"}));
  click(w, "添加");
  EXPECT_TRUE(category->currentText().isEmpty() && department->currentText().isEmpty());
  EXPECT_TRUE(w->inputs()->value("出生日期").toDate().isNull());  // the blank date
  typeInto(input(w, "员工姓名"), "钱七");
  // 临时工 is not among the rows of tabgzinfo, so this covers a typed value; index 1 below picks 工程部
  // from the list.
  typeInto(category, "临时工");
  department->setCurrentIndex(1);
  typeInto(input(w, "员工性别"), "女");
  typeInto(input(w, "出生日期"), "032280");
  t.dialogs().expect(Box::Question, kQuestions, "确定要保存吗？").expect(Box::Exclamation, "操作成功！", "数据保存完毕");
  click(w, "保存");
  const Record r = stored("YG00001");
  EXPECT_EQ(r.value("员工种类").toString(), "临时工");
  EXPECT_EQ(r.value("所属部门").toString(), "工程部");
  EXPECT_EQ(r.value("性别").toString(), "女");
  const QDate birth = r.value("出生日期").toDate();
  // The digits typed are month, day and year, so 03 and 22 give 3 * 100 + 22 = 322. The year is
  // left out, as two digits do not settle the century.
  EXPECT_EQ(birth.month() * 100 + birth.day(), 322);
}

TEST_F(StaffManagementTest, PageDownAndLeavingTheRemarksGoToSave) {
  open();
  click(w, "添加");
  auto* remarks = inputAs<QPlainTextEdit>(w, "备注");
  // By default QPlainTextEdit takes Tab as text and Page Down as scrolling, so the screen has to
  // handle both keys itself. The focus is put back in each round because the key before has moved
  // it to 保存.
  for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_Tab}) {
    remarks->setFocus();
    QTest::keyClick(remarks, key);
    EXPECT_TRUE(button(w, "保存")->hasFocus()) << key;
  }
}

TEST_F(StaffManagementTest, SavingAnExistingNumberAsksAndTheTableTurnsToNumberOrder) {
  addStaff();
  open();
  // Stored order until a save: YG00004 then YG00002.
  click(w, "修改");
  typeInto(input(w, "联系电话"), "12345678");
  // No to the second question drops the typing: the row keeps its empty telephone and the box is
  // emptied to match. No to the first question, by contrast, leaves the typing in place.
  saveOverExisting(false);
  EXPECT_TRUE(stored("YG00004").value("联系电话").toString().isEmpty());
  EXPECT_TRUE(inputAs<QLineEdit>(w, "联系电话")->text().isEmpty());
  click(w, "修改");
  typeInto(input(w, "联系电话"), "12345678");
  saveOverExisting(true);
  EXPECT_EQ(stored("YG00004").value("联系电话").toString(), "12345678");
  EXPECT_FALSE(input(w, "联系电话")->isEnabled());
  // YG00005 follows YG00004 by number, where stored order would give YG00002, so the save has
  // turned the order.
  click(w, ">");
  EXPECT_EQ(shown(), "YG00005");
  click(w, "|<");
  click(w, ">");
  EXPECT_EQ(shown(), "YG00002");
}

TEST_F(StaffManagementTest, ModifyingOnAnEmptyTableRefusesTheEmptyNumber) {
  open();
  // There is no current record and 修改 hands out no number, so the number box is still empty at the
  // save. That is checked after the first question, hence two boxes.
  click(w, "修改");
  typeInto(input(w, "员工姓名"), "张三");
  t.dialogs().expect(Box::Question, kQuestions, "确定要保存吗？").expect(Box::Exclamation, "操作失败！", "员工编号不能为空");
  click(w, "保存");
  EXPECT_EQ(t.store().count(Select(kTable)).value(), 0);
  EXPECT_TRUE(inputAs<QLineEdit>(w, "员工姓名")->text().isEmpty());
  // ">" with nothing current also turns off "修改" and "删除".
  t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
  click(w, ">");
  EXPECT_EQ(state(), "100001011");
}

TEST_F(StaffManagementTest, DeletionShowsTheWholeTableInTheList) {
  addStaff();
  open();
  // The search leaves YG00002 current, the lower of the two found, so that is the record 删除 takes,
  // not the one stored first.
  search("姓名", "=", "张三");
  EXPECT_EQ(listed().size(), 2);
  t.dialogs().expect(Box::Question, kQuestions, "确定要删除吗？").expect(Box::Exclamation, "操作成功！", "删除完毕");
  click(w, "删除");
  EXPECT_TRUE(stored("YG00002").isEmpty());
  EXPECT_EQ(listed(), (QStringList{"YG00004", "YG00001", "YG00003", "YG00005"}));  // the whole table, stored order
  // The navigation keeps number order while the list is back in stored order: YG00003 comes next,
  // though YG00001 was stored right after the deleted row.
  EXPECT_EQ(shown(), "YG00003");  // the one after it in number order
}

}  // namespace
