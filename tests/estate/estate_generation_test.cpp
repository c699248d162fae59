// 小区信息生成: numbered ranges of estates, inserted whole or not at all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "data/store.h"
#include "support/screen_test.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// openWith() only fills in the range and leaves the click to the test. generate() goes on to
// answer Yes and expects the success box, so it does not suit runs that are refused or declined.
class EstateGenerationTest : public ScreenTest {
 protected:
  QWidget* openWith(int from, int to) {
    QWidget* w = t.ctx().screens().open("小区信息生成");
    EXPECT_TRUE(w);
    inputAs<QSpinBox>(w, "小区编号：")->setValue(from);
    inputAs<QSpinBox>(w, "至")->setValue(to);
    return w;
  }
  void generate(int from, int to) {
    QWidget* w = openWith(from, to);
    // Both answers must be waiting before the click, in the order in which the boxes come.
    t.dialogs()
        .expect(Box::Question, "小区信息生成", QString("确认生成编号为 %1至 %2的小区信息吗？").arg(from).arg(to))
        .expect(Box::Exclamation, "小区信息生成", "数据保存成功！");
    click(w, "开始生成");
    settle();
  }
  QStringList numbers() {
    QStringList out;
    const auto rows = t.store().select(Select("tabxqinfo"));
    for (const Record& r : rows.value()) out << r.value("小区编号").toString();
    return out;
  }
};

TEST_F(EstateGenerationTest, OneToFourOnAnEmptyTableThenTheRegisterOpensOnTheFirst) {
  QWidget* w = openWith(1, 4);
  EXPECT_EQ(w->windowTitle(), "小区信息生成");
  EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  t.dialogs()
      .expect(Box::Question, "小区信息生成", "确认生成编号为 1至 4的小区信息吗？")
      .expect(Box::Exclamation, "小区信息生成", "数据保存成功！");
  click(w, "开始生成");
  // The closing of this screen and the opening of the register are complete only after settling.
  settle();
  EXPECT_EQ(numbers(), (QStringList{"1", "2", "3", "4"}));
  const auto rows = t.store().select(Select("tabxqinfo"));
  for (const Record& r : rows.value()) {
    EXPECT_EQ(r.value("照片").toString(), t.ctx().imagePath("emptyimage.bmp"));
    // A generated estate has just its number and the placeholder picture: texts read as empty,
    // figures as 0 and dates as invalid.
    EXPECT_EQ(r.value("小区名称").toString(), "");
    EXPECT_EQ(r.value("楼栋数").toDouble(), 0);
    EXPECT_EQ(r.value("建筑面积").toDouble(), 0);
    EXPECT_FALSE(r.value("竣工日期").toDate().isValid());
    EXPECT_FALSE(r.value("交工日期").toDate().isValid());
  }
  EXPECT_FALSE(windowTitled("小区信息生成"));
  QWidget* reg = windowTitled("小区信息登记");
  ASSERT_TRUE(reg);
  EXPECT_EQ(inputAs<QLineEdit>(reg, "小区编号：")->text(), "1");
}

TEST_F(EstateGenerationTest, NumbersAlreadyPresentKeepTheirDetails) {
  generate(1, 4);
  // Gives estate 3 details that the overlapping second run could destroy.
  ASSERT_TRUE(t.store().update("tabxqinfo", equals("小区编号", "3"), {{"小区名称", "花园小区"}, {"楼栋数", 12}}).ok());
  // The first run left the register open; closing it lets the second run start from the same
  // state.
  t.ctx().screens().closeAll();
  settle();
  // The range 3 to 6 meets the existing 1 to 4: 3 and 4 are passed over, 5 and 6 are added, and
  // six rows result.
  generate(3, 6);
  EXPECT_EQ(numbers(), (QStringList{"1", "2", "3", "4", "5", "6"}));
  const Record three = t.store().first(Select("tabxqinfo").where(equals("小区编号", "3"))).value().value();
  EXPECT_EQ(three.value("小区名称").toString(), "花园小区");
  EXPECT_EQ(three.value("楼栋数").toDouble(), 12);
}

TEST_F(EstateGenerationTest, ARangeRunningBackwardsInsertsNothingAndStillReports) {
  // From 5 to 2 there is nothing to count through, so no row is written, yet generate() still gets
  // its success box and the register opens.
  generate(5, 2);
  EXPECT_TRUE(numbers().isEmpty());
  EXPECT_TRUE(windowTitled("小区信息登记"));
}

TEST_F(EstateGenerationTest, NoLeavesEverythingAndReturnsToTheFirstSpinner) {
  QWidget* w = openWith(1, 4);
  w->activateWindow();
  // hasFocus() is true only in the active window, so activation has to be complete before the
  // focus is checked.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  t.dialogs().expect(Box::Question, "小区信息生成", "", false);
  click(w, "开始生成");
  EXPECT_TRUE(numbers().isEmpty());
  EXPECT_TRUE(input(w, "小区编号：")->hasFocus());
  EXPECT_TRUE(windowTitled("小区信息生成"));
}

// Another workstation holds the write lock past the wait: the generation is refused whole.
TEST_F(EstateGenerationTest, ABusyTableIsReportedAndNothingIsInserted) {
  auto second = t.openSecondStore();
  auto lock = second->transaction(Database::Main);
  ASSERT_TRUE(lock.ok());
  // The insert inside the open transaction takes the write lock, which is held until the commit
  // below.
  ASSERT_TRUE(second->insert("tabxqinfo", {{"小区编号", "2"}}).ok());
  QWidget* w = openWith(1, 4);
  // Yes is followed by the error box in place of the success box.
  t.dialogs().expect(Box::Question, "小区信息生成", "").expect(Box::Error, "操作失败", "");
  click(w, "开始生成");
  // The lock is released only after the click has been refused. The row "2" then stays, and the
  // absence of 1, 3 and 4 shows that the range was not inserted in part.
  lock.value().commit();
  EXPECT_EQ(numbers(), QStringList{"2"});
  EXPECT_TRUE(windowTitled("小区信息生成"));
}

}  // namespace

TEST_F(EstateGenerationTest, TheFocusOpensOnTheFirstSpinnerAndTabGoesThroughTheSpinnersFirst) {
  QWidget* w = t.ctx().screens().open("小区信息生成");
  ASSERT_TRUE(w);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  QWidget* first = input(w, "小区编号：");
  // A spinner's focus may rest on its text part: count the spinner as the one that has it.
  auto focused = [] {
    QWidget* f = QApplication::focusWidget();
    return f && qobject_cast<QSpinBox*>(f->parentWidget()) ? f->parentWidget() : f;
  };
  EXPECT_EQ(focused(), first);
  // The list ends with the first spinner again, so the last Tab also checks that the focus goes
  // round.
  const QList<QWidget*> order{input(w, "至"), button(w, "开始生成"), button(w, "返回主系统"), first};
  for (QWidget* next : order) {
    // The key goes to whichever widget really has the focus, so each step starts where the one
    // before ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused(), next);
  }
}

TEST_F(EstateGenerationTest, AnOpenRegisterIsBroughtForwardOnTheFirstNewEstateInsteadOfASecondCopy) {
  ASSERT_TRUE(t.store().insert("tabxqinfo", {{"小区编号", "1"}, {"小区名称", "阳光小区"}}).ok());
  QWidget* reg = t.ctx().screens().open("小区信息登记");
  ASSERT_TRUE(reg);
  EXPECT_EQ(inputAs<QLineEdit>(reg, "小区编号：")->text(), "1");
  // The register stands on estate 1; generating 5 and 6 must move it to 5, the first number of the
  // new range.
  generate(5, 6);
  int copies = 0;
  // The condition adds 0 or 1 for each screen. Testing for visibility leaves out a window that is
  // closed but not yet destroyed.
  for (QWidget* w : t.ctx().screens().openScreens()) copies += w->objectName() == "小区信息登记" && w->isVisible();
  EXPECT_EQ(copies, 1);
  // The same pointer proves that the window was reused, not replaced by a new one with the same
  // title.
  EXPECT_EQ(windowTitled("小区信息登记"), reg);
  EXPECT_EQ(inputAs<QLineEdit>(reg, "小区编号：")->text(), "5");
}
