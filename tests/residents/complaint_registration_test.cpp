// 小区投诉登记: the complaint register on the record editor, with "TS" numbers.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "data/store.h"
#include "support/screen_test.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

const QString kTable = "tabtsinfo";
const QString kTitle = "投诉信息登记";

// A complaint with every input filled, by caption.
const QList<std::pair<QString, QString>> kComplete = {
    {"投诉人：", "张三"},         {"性    别：", "男"},         {"居住位置：", "1号楼101"}, {"投诉人电话：", "12345678"},
    {"投诉时间：", "120526"},     {"被投诉方：", "物业保洁"},   {"联系方式：", "电话"},     {"投诉原因：", "楼道无人打扫"},
    {"投诉状况：", "谈判中"},     {"投诉方式：", "电话投诉"},   {"投诉性质：", "服务投诉"}, {"处理意见：", "安排打扫"},
    {"接待员：", "李四"},
};

// The fixture keeps the open screen in `w`, which shownNumber() and addLeavingOut() act on, so
// open() has to run before either. addComplaints() and numbers() go straight to the store instead:
// one seeds records before the screen exists, the other checks what was really saved.
class ComplaintRegistrationTest : public ScreenTest {
 protected:
  QWidget* open() {
    w = t.ctx().screens().open("小区投诉登记");
    EXPECT_TRUE(w);
    settle();
    return w;
  }
  void addComplaints(int from, int to) {
    // The number is padded to five digits, so i = 3 is stored as "TS00003", the form the screen
    // itself gives out.
    for (int i = from; i <= to; ++i)
      ASSERT_TRUE(t.store().insert(kTable, {{"投诉编号", QString("TS%1").arg(i, 5, 10, QChar('0'))}, {"投诉人", "住户"}}).ok());
  }
  QStringList numbers() {
    QStringList out;
    for (const Record& r : t.store().select(Select(kTable)).value()) out << r.value("投诉编号").toString();
    return out;
  }
  QString shownNumber() { return inputAs<QLineEdit>(w, "投诉编号：")->text(); }
  // Adds a complaint with every input filled except the one captioned `left`.
  void addLeavingOut(const QString& left) {
    click(w, "添加");
    // An empty `left` matches no caption, so all thirteen inputs are filled. The box that the save
    // raises must be queued by the caller beforehand, because it appears during the click below.
    for (const auto& [label, value] : kComplete)
      if (label != left) typeInto(input(w, label), value);
    click(w, "保存");
  }

  QWidget* w = nullptr;
};

TEST_F(ComplaintRegistrationTest, TheFirstComplaintIsTS00001AndEveryFieldIsStored) {
  open();
  EXPECT_EQ(w->windowTitle(), kTitle);
  for (const char* caption : {"添加", "修改", "删除", "浏览", "退出小区登记", "将数据转到维修信息登记", "第一个", "上一个", "下一个", "最后一个"})
    EXPECT_TRUE(button(w, caption)) << caption;
  EXPECT_EQ(inputAs<QComboBox>(w, "投诉方式：")->count(), 4);
  click(w, "添加");
  EXPECT_EQ(shownNumber(), "TS00001");
  EXPECT_FALSE(input(w, "投诉编号：")->isEnabled());
  EXPECT_TRUE(input(w, "投诉人：")->hasFocus());
  // The cancelled record does not use up its number: the complaint saved next is TS00001 again.
  click(w, "取消");
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  addLeavingOut({});
  const Record r = t.store().first(Select(kTable)).value().value();
  EXPECT_EQ(r.value("投诉编号").toString(), "TS00001");
  // The typed "120526" is read as month, day and two-digit year, which gives 5 December 2026.
  EXPECT_EQ(r.value("投诉时间").toDate(), QDate(2026, 12, 5));
  EXPECT_EQ(r.value("投诉状况").toString(), "谈判中");
  EXPECT_EQ(r.value("接待员").toString(), "李四");
  // Modifying starts at the complainant as well.
  click(w, "修改");
  EXPECT_TRUE(input(w, "投诉人：")->hasFocus());
}

TEST_F(ComplaintRegistrationTest, EveryRequiredInputIsRequiredAndTheOthersAreNot) {
  open();
  const QStringList required = {"投诉人：", "投诉人电话：", "被投诉方：", "投诉状况：", "接待员：", "联系方式：", "投诉时间：", "投诉原因："};
  for (const QString& label : required) {
    SCOPED_TRACE(label.toStdString());
    t.dialogs().expect(Box::Exclamation, "操作失败", "请将信息填完整！");
    addLeavingOut(label);
    // A refused save must write nothing, so the table is still empty after each of the eight
    // passes.
    EXPECT_TRUE(numbers().isEmpty());
  }
  int saved = 0;
  for (const QString label : {"性    别：", "居住位置：", "投诉方式：", "投诉性质：", "处理意见："}) {
    SCOPED_TRACE(label.toStdString());
    t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
    addLeavingOut(label);
    // Each pass leaves a different optional input empty and must add one record, so the count runs
    // from 1 to 5.
    EXPECT_EQ(numbers().size(), ++saved);
  }
}

TEST_F(ComplaintRegistrationTest, PreviousAtTheFirstComplaintShowsNoBox) {
  addComplaints(1, 2);
  open();
  // Going to TS00002 and back first shows that the button works; the second press then meets the
  // first record.
  click(w, "下一个");
  click(w, "上一个");
  EXPECT_EQ(shownNumber(), "TS00001");
  click(w, "上一个");  // the strict dialogs fail on any box
  EXPECT_EQ(shownNumber(), "TS00001");
  EXPECT_TRUE(button(w, "第一个")->isEnabled() && button(w, "上一个")->isEnabled());
}

TEST_F(ComplaintRegistrationTest, DeletingTheLargestNumberGivesItAgain) {
  addComplaints(1, 3);
  open();
  click(w, "最后一个");
  t.dialogs().expect(Box::Question, kTitle, "确定要删除吗？").expect(Box::Exclamation, "操作成功！", "删除完毕");
  click(w, "删除");
  EXPECT_EQ(numbers(), (QStringList{"TS00001", "TS00002"}));
  // With TS00003 deleted the largest number left is TS00002, so the next one offered is TS00003.
  click(w, "添加");
  EXPECT_EQ(shownNumber(), "TS00003");
}

TEST_F(ComplaintRegistrationTest, BrowseWindowListsTheComplaints) {
  addComplaints(1, 2);
  open();
  click(w, "浏览");
  QWidget* browse = windowTitled("投诉信息浏览");
  ASSERT_TRUE(browse);
  click(browse, "退出投诉信息浏览");
  // The pointer is read after the exit button, so this relies on the window being hidden and not
  // yet deleted.
  EXPECT_FALSE(browse->isVisible());
}

}  // namespace
