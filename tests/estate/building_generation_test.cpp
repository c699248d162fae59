/*
 * Drives the building generation screen as a user would and then reads the rows it left in
 * tabdlinfo. The fixture seeds three estates, and generate() fills the form, queues the answers to
 * both boxes and reports whether the screen went away. The tests show that a building number is
 * the estate name followed by the counter, that numbers already in the table are passed over with
 * their rows unchanged, and that answering No writes nothing.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSpinBox>

#include "data/store.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

class BuildingGenerationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "X1" and "X" are there because their numbers can coincide. A failed insert here is fatal, so
    // the test body is then skipped.
    for (const char* name : {"东苑", "X1", "X"}) ASSERT_TRUE(t.store().insert("tabxqinfo", {{"小区编号", name}, {"小区名称", name}}).ok());
  }

  // Opens the screen, fills it and answers the question with Yes; true when the screen closed.
  bool generate(const QString& estate, int first, int last, const QString& stem) {
    QPointer<QWidget> w = t.ctx().screens().open("大楼信息生成");
    typeInto(input(w, "小区名称："), estate);
    inputAs<QSpinBox>(w, "大楼编号：")->setValue(first);
    inputAs<QSpinBox>(w, "至")->setValue(last);
    typeInto(input(w, "大楼名称："), stem);
    typeInto(input(w, "负责人："), "王工");
    // Both answers are queued before the click, in the order the boxes appear.
    t.dialogs()
        .expect(Box::Question, "大楼信息生成", QString("确认生成编号为 %1至 %2的大楼信息吗？").arg(first).arg(last))
        .expect(Box::Exclamation, "大楼信息生成", "数据保存成功！");
    click(w, "开始生成");
    settle();
    // The QPointer turns null only when the widget is destroyed, so settle() has to run first.
    return w.isNull();
  }

  QStringList column(const QString& field) {
    QStringList out;
    for (const Record& r : t.store().select(Select("tabdlinfo")).value()) out << r.value(field).toString();
    return out;
  }

  TestContext t;
};

TEST_F(BuildingGenerationTest, NumbersAndNamesFollowTheEstateAndTheStem) {
  EXPECT_TRUE(generate("东苑", 1, 4, "N"));
  EXPECT_EQ(column("大楼编号"), (QStringList{"东苑1", "东苑2", "东苑3", "东苑4"}));
  EXPECT_EQ(column("大楼名称"), (QStringList{"N1", "N2", "N3", "N4"}));
  EXPECT_EQ(column("所属区域"), QStringList(4, "东苑"));
  EXPECT_EQ(column("负责人"), QStringList(4, "王工"));
  EXPECT_EQ(column("照片").first(), t.ctx().imagePath("emptyimage.bmp"));

  // Again: nothing new; a longer range adds only the numbers not there yet.
  EXPECT_TRUE(generate("东苑", 1, 4, "M"));
  EXPECT_EQ(column("大楼编号").size(), 4);
  EXPECT_TRUE(generate("东苑", 1, 6, "M"));
  EXPECT_EQ(column("大楼编号"), (QStringList{"东苑1", "东苑2", "东苑3", "东苑4", "东苑5", "东苑6"}));
  EXPECT_EQ(column("大楼名称"), (QStringList{"N1", "N2", "N3", "N4", "M5", "M6"}));
}

TEST_F(BuildingGenerationTest, AnEstateEndingInADigitMeetsAnotherEstatesNumbers) {
  generate("X1", 1, 1, "A");
  generate("X", 11, 11, "B");  // X + 11 = X11, already building 1 of X1
  // The second run adds no row, and the existing one keeps its estate X1.
  EXPECT_EQ(column("大楼编号"), QStringList{"X11"});
  EXPECT_EQ(column("所属区域"), QStringList{"X1"});
}

TEST_F(BuildingGenerationTest, WithoutAnEstateTheNumbersAreBare) {
  generate("", 1, 2, "");
  EXPECT_EQ(column("大楼编号"), (QStringList{"1", "2"}));
  EXPECT_EQ(column("大楼名称"), (QStringList{"1", "2"}));
  // A null column would pass too, since toString() turns it into an empty string.
  EXPECT_EQ(column("所属区域"), (QStringList{"", ""}));
}

TEST_F(BuildingGenerationTest, NoToTheQuestionInsertsNothingAndStaysOpen) {
  QWidget* w = t.ctx().screens().open("大楼信息生成");
  w->activateWindow();
  t.dialogs().expect(Box::Question, "大楼信息生成", "确认生成编号为 1至 4的大楼信息吗？", false);
  click(w, "开始生成");
  settle();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(t.store().count(Select("tabdlinfo")).value(), 0);
  EXPECT_EQ(QApplication::focusWidget(), input(w, "大楼编号："));
  w->close();
}

}  // namespace
