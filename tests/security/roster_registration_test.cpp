// 保安排班管理: the duty roster on the record editor, with "PB" numbers and today's date.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "data/store.h"
#include "support/screen_test.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// Opens the duty roster by name and checks it through clicks, typed text and the rows of tabpb.
// Expected message boxes are queued before the click that raises them. addLeavingOut() runs a
// whole round from 添加 to 保存, while addDuties() puts rows straight into the store and so runs
// before open().
const QString kTitle = "保安排班信息登记";

class RosterRegistrationTest : public ScreenTest {
 protected:
  void open() {
    w = t.ctx().screens().open("保安排班管理");
    ASSERT_TRUE(w);
    settle();
  }
  QString shown(const QString& label) { return inputAs<QLineEdit>(w, label)->text(); }
  void addDuties(int from, int to) {
    // The number is padded to five digits: 2 becomes PB00002.
    for (int i = from; i <= to; ++i)
      ASSERT_TRUE(t.store().insert("tabpb", {{"编号", QString("PB%1").arg(i, 5, 10, QChar('0'))}, {"执勤人", "张三"}}).ok());
  }
  QStringList numbers() {
    QStringList out;
    for (const Record& r : t.store().select(Select("tabpb")).value()) out << r.value("编号").toString();
    return out;
  }
  // Types into the listed fields except the one named, then presses 保存; whether that saves or is
  // refused shows in the box the caller has queued.
  void addLeavingOut(const QString& left) {
    click(w, "添加");
    for (const auto& [label, value] : QList<std::pair<QString, QString>>{
             {"执勤人：", "张三"}, {"执勤目的：", "巡查"}, {"执勤岗位：", "东门"}, {"事故处理：", "无"}, {"巡逻路线：", "东门-北门"}, {"当发生事：", "无事"}})
      if (label != left) typeInto(input(w, label), value);
    click(w, "保存");
  }

  QWidget* w = nullptr;
};

TEST_F(RosterRegistrationTest, TheFirstDutyIsPB00001OnTodaysDate) {
  open();
  EXPECT_EQ(w->windowTitle(), kTitle);
  click(w, "添加");
  EXPECT_EQ(shown("排班编号："), "PB00001");
  EXPECT_TRUE(input(w, "执勤人：")->hasFocus());
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  // Cancelling uses up no number, as the 添加 in addLeavingOut() gives PB00001 again. The box queued
  // above belongs to the save that follows.
  click(w, "取消");
  addLeavingOut("巡逻路线：");  // the date needs no typing
  const Record r = t.store().first(Select("tabpb")).value().value();
  EXPECT_EQ(r.value("编号").toString(), "PB00001");
  EXPECT_EQ(r.value("日期").toDate(), t.clock().today());
  click(w, "浏览");
  QWidget* browse = windowTitled("保安排班信息浏览");
  ASSERT_TRUE(browse);
  click(browse, "退出排班信息浏览");
}

TEST_F(RosterRegistrationTest, ThePurposeIsRequiredTheRouteAndEventsAreNot) {
  open();
  t.dialogs().expect(Box::Exclamation, "操作失败", "请将信息填完整！");
  addLeavingOut("执勤目的：");
  EXPECT_TRUE(numbers().isEmpty());
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(w, "添加");
  // 事故处理, 巡逻路线 and 当发生事 stay empty, and the save still goes through.
  for (const auto& [label, value] : QList<std::pair<QString, QString>>{{"执勤人：", "李四"}, {"执勤目的：", "值班"}, {"执勤岗位：", "西门"}})
    typeInto(input(w, label), value);
  click(w, "保存");
  EXPECT_EQ(numbers(), QStringList{"PB00001"});
}

TEST_F(RosterRegistrationTest, BothEndsOfTheRosterSayTheyAreEnds) {
  addDuties(1, 2);
  open();
  // The screen opens on PB00001, so "<" is refused at once and the position stays.
  t.dialogs().expect(Box::Exclamation, "信息窗口", "已是第一个记录");
  click(w, "<");
  EXPECT_EQ(shown("排班编号："), "PB00001");
  click(w, ">");
  t.dialogs().expect(Box::Exclamation, "管理窗口", "已经是最后一条记录");
  click(w, ">");
  EXPECT_EQ(shown("排班编号："), "PB00002");
}

TEST_F(RosterRegistrationTest, DeletingTheLargestNumberGivesItAgain) {
  addDuties(1, 3);
  open();
  // 删除 takes the current record, so the test moves to PB00003 first. PB00002 is then the largest,
  // and the number after it is PB00003 again.
  click(w, ">|");
  t.dialogs().expect(Box::Question, kTitle, "确定要删除吗？").expect(Box::Exclamation, "操作成功！", "删除完毕");
  click(w, "删除");
  click(w, "添加");
  EXPECT_EQ(shown("排班编号："), "PB00003");
}

}  // namespace
