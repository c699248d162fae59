// 维修信息登记: the repair register on the record editor, with "WX" numbers and the complaint
// register it opens (and is opened by).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "data/store.h"
#include "support/screen_test.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

const QString kRepairs = "维修信息登记";
// This is the window title, used to find an open window. The screen itself is opened under another
// name, 小区投诉登记.
const QString kComplaints = "投诉信息登记";  // the complaint register's window

QStringList items(QComboBox* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
  return out;
}

bool activate(QWidget* w) {
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}

// Keeps no current window, since several tests work with two at once; each helper is told which
// window to use.
class RepairRegistrationTest : public ScreenTest {
 protected:
  QWidget* open(const QString& screen) {
    QWidget* w = t.ctx().screens().open(screen);
    EXPECT_TRUE(w);
    settle();
    return w;
  }
  QString shown(QWidget* w, const QString& label) { return inputAs<QLineEdit>(w, label)->text(); }
  // Every input the repair needs, left out: the one captioned `left`.
  void fillRepair(QWidget* w, const QString& left = {}) {
    const QList<std::pair<QString, QString>> values = {
        {"居住位置：", "3号楼502"}, {"维修项目：", "水管"}, {"维修人员：", "王师傅"}, {"维修方式：", "有偿"},
        {"维修用料：", "水管接头"}, {"时间从：", "120526"},  {"至", "120626"},       {"维修金额：", "35.5"},
    };
    for (const auto& [label, value] : values)
      if (label != left) typeInto(input(w, label), value);
  }
  // With no row stored this gives an empty Record, so a check on its fields fails by comparison
  // instead of reading a missing value.
  Record stored() { return t.store().first(Select("tabwxinfo")).value().value_or(Record()); }
};

TEST_F(RepairRegistrationTest, TheFirstRepairIsWX00001AndStartsAtTheComplaintList) {
  // TS00002 goes in before TS00001 so that stored order and number order differ, and the list
  // check below can tell them apart.
  ASSERT_TRUE(t.store().insert("tabtsinfo", {{"投诉编号", "TS00002"}}).ok());
  ASSERT_TRUE(t.store().insert("tabtsinfo", {{"投诉编号", "TS00001"}}).ok());
  QWidget* w = open("维修信息登记");
  EXPECT_EQ(w->windowTitle(), kRepairs);
  for (const char* caption : {"添加", "修改", "删除", "浏览", "退出", "添加或选择相应投诉信息", "第一个", "上一个", "下一个", "最后一个"})
    EXPECT_TRUE(button(w, caption)) << caption;
  auto* complaints = inputAs<QComboBox>(w, "投诉编号：");
  EXPECT_EQ(items(complaints), (QStringList{"TS00002", "TS00001"}));  // stored order
  click(w, "添加");
  EXPECT_EQ(shown(w, "维修编号："), "WX00001");
  EXPECT_TRUE(complaints->hasFocus());
  // No complaint is preselected, so a repair is not tied to one by accident.
  EXPECT_EQ(complaints->currentIndex(), -1);
  EXPECT_EQ(shown(w, "维修金额："), "0.00");
  fillRepair(w);
  typeInto(complaints, "TS00001");
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(w, "保存");
  const Record r = stored();
  EXPECT_EQ(r.value("投诉编号").toString(), "TS00001");
  // The digits are typed as month, day, year: 120526 becomes 5 December 2026 and 120626 the day
  // after.
  EXPECT_EQ(r.value("开工时间").toDate(), QDate(2026, 12, 5));
  EXPECT_EQ(r.value("完工时间").toDate(), QDate(2026, 12, 6));
  EXPECT_DOUBLE_EQ(r.value("维修金额").toDouble(), 35.5);
  click(w, "修改");
  EXPECT_TRUE(input(w, "维修方式：")->hasFocus());
  // The question comes even though nothing was typed after 修改; false declines it, and no success
  // box is expected.
  t.dialogs().expect(Box::Question, kRepairs, "信息已修改，确定要保存吗？", false);
  click(w, "保存");
}

TEST_F(RepairRegistrationTest, RequiredInputsAndTheOptionalComplaintNumber) {
  QWidget* w = open("维修信息登记");
  // An end date without a start date, and each other required input left empty, are refused.
  for (const QString left : {"时间从：", "居住位置：", "维修项目：", "维修人员：", "维修方式：", "维修用料："}) {
    SCOPED_TRACE(left.toStdString());
    click(w, "添加");
    fillRepair(w, left);
    t.dialogs().expect(Box::Exclamation, "操作失败", "请将信息填完整！");
    click(w, "保存");
    // Checked in every round, so a wrongly accepted record is reported under the input that was
    // left out.
    EXPECT_FALSE(t.store().exists("tabwxinfo", {}).value());
  }
  // No complaint number (there is none to choose), no end date: accepted.
  click(w, "添加");
  fillRepair(w, "至");
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(w, "保存");
  // Still the first number after six refused attempts, so a refusal uses none up.
  EXPECT_EQ(stored().value("维修编号").toString(), "WX00001");
  // A null QString equals an empty one, so this holds whether the column was stored as null or as
  // empty text.
  EXPECT_EQ(stored().value("投诉编号").toString(), "");
}

// The repair register opens the complaint register; a complaint saved there is offered in the
// repair's list once the user is back, and both screens stay usable.
TEST_F(RepairRegistrationTest, AComplaintAddedFromTheRepairScreenIsOfferedThere) {
  QWidget* repairs = open("维修信息登记");
  // The repair window must be active first, so that going to the complaint window and back is a
  // real change of activation.
  ASSERT_TRUE(activate(repairs));
  click(repairs, "添加或选择相应投诉信息");
  settle();
  QWidget* complaints = windowTitled(kComplaints);
  ASSERT_TRUE(complaints);
  EXPECT_TRUE(repairs->isVisible());
  ASSERT_TRUE(activate(complaints));
  click(complaints, "添加");
  for (const auto& [label, value] : QList<std::pair<QString, QString>>{
           {"投诉人：", "张三"}, {"投诉人电话：", "1234"}, {"投诉时间：", "120526"}, {"被投诉方：", "保洁"},
           {"联系方式：", "电话"}, {"投诉原因：", "漏水"}, {"投诉状况：", "维修中"}, {"接待员：", "李四"}})
    typeInto(input(complaints, label), value);
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(complaints, "保存");
  // The complaint is looked for only after the return, since coming back to the window is what
  // brings the new entry into the list.
  ASSERT_TRUE(activate(repairs));
  auto* list = inputAs<QComboBox>(repairs, "投诉编号：");
  EXPECT_EQ(items(list), QStringList{"TS00001"});
  click(repairs, "添加");
  typeInto(list, "TS00001");
  // fillRepair() does not touch the complaint number, so the one chosen just before stays.
  fillRepair(repairs);
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(repairs, "保存");
  EXPECT_EQ(stored().value("投诉编号").toString(), "TS00001");
  EXPECT_TRUE(complaints->isVisible());
  // The complaint window still shows its saved record, undisturbed by the repair saved in the
  // other window.
  EXPECT_EQ(shown(complaints, "投诉编号："), "TS00001");
}

TEST_F(RepairRegistrationTest, TheComplaintScreenOpensTheRepairScreenAndBothStayUsable) {
  QWidget* complaints = open("小区投诉登记");
  click(complaints, "将数据转到维修信息登记");
  settle();
  QWidget* repairs = windowTitled(kRepairs);
  ASSERT_TRUE(repairs);
  EXPECT_TRUE(complaints->isVisible());
  click(repairs, "添加");
  EXPECT_EQ(shown(repairs, "维修编号："), "WX00001");
  // The complaint screen begins an entry while the repair screen is still in the middle of its
  // own, and each shows its own first number.
  click(complaints, "添加");
  EXPECT_EQ(shown(complaints, "投诉编号："), "TS00001");
  click(complaints, "取消");
  // Leaving one leaves the other open.
  click(repairs, "取消");
  // The entry was cancelled first, so leaving raises no box; none is expected here.
  click(repairs, "退出");
  settle();
  EXPECT_FALSE(windowTitled(kRepairs));
  EXPECT_TRUE(complaints->isVisible());
  // The cancelled entry left no complaint stored, so there is no next record and the screen
  // answers with its last-record box, which also shows that it still reacts.
  t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
  click(complaints, "下一个");
}

}  // namespace
