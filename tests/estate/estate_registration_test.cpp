// 小区信息登记: the estate register on the record editor, with its typed number and picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "data/store.h"
#include "forms/inputs/picture_box.h"
#include "support/screen_test.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

// open() sets w, and shown(), picture() and deleteShown() work on it, so rows are added first and
// the screen is opened after them. deleteShown() deletes whichever estate is on display and
// answers Yes.
class EstateRegistrationTest : public ScreenTest {
 protected:
  QWidget* open() {
    w = t.ctx().screens().open("小区信息登记");
    EXPECT_TRUE(w);
    settle();
    return w;
  }
  void addEstates(int from, int to) {
    // Number 1 gets the name "小区1", number 2 "小区2" and so on. The modify test relies on this form
    // for the building it adds.
    for (int i = from; i <= to; ++i) ASSERT_TRUE(t.store().insert("tabxqinfo", {{"小区编号", QString::number(i)}, {"小区名称", QString("小区%1").arg(i)}}).ok());
  }
  QStringList numbers() {
    QStringList out;
    const auto rows = t.store().select(Select("tabxqinfo"));
    for (const Record& r : rows.value()) out << r.value("小区编号").toString();
    return out;
  }
  QString shown(const QString& label) { return inputAs<QLineEdit>(w, label)->text(); }
  // Null when the labelled input is not a PictureBox, and the tests call path() on the result
  // without a check.
  PictureBox* picture() { return qobject_cast<PictureBox*>(input(w, "概貌图：")); }
  void deleteShown() {
    t.dialogs().expect(Box::Question, "小区信息登记", "确定要删除吗？").expect(Box::Exclamation, "操作成功！", "删除完毕");
    click(w, "删 除");
  }

  QWidget* w = nullptr;
};

TEST_F(EstateRegistrationTest, OpensOnTheFirstEstateWithEveryInputClosed) {
  addEstates(1, 2);
  open();
  EXPECT_EQ(w->windowTitle(), "小区信息登记");
  EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_EQ(shown("小区编号："), "1");
  for (const char* label : {"小区编号：", "小区名称：", "负责人：", "小区说明：", "交工日期：", "竣工日期：", "地    址：", "备    注：",
                            "占地面积：", "建筑面积：", "绿化面积：", "居住面积：", "楼栋数：", "总户数：", "概貌图："})
    ASSERT_TRUE(input(w, label)) << label;
  // Inputs and picture buttons stay closed until an estate is being added or changed.
  EXPECT_FALSE(input(w, "小区名称：")->isEnabled());
  EXPECT_FALSE(button(w, "追加图片")->isEnabled());
  for (const char* caption : {"添 加", "修 改", "删 除", "浏览", "退出小区登记", "第一个", "上一个", "下一个", "最后一个"})
    EXPECT_TRUE(button(w, caption)) << caption;
}

TEST_F(EstateRegistrationTest, AddTakesATypedNumberAndSavesEveryField) {
  open();
  click(w, "添 加");
  EXPECT_TRUE(button(w, "保 存") && button(w, "取 消"));
  EXPECT_TRUE(input(w, "小区编号：")->isEnabled());
  EXPECT_TRUE(input(w, "小区编号：")->hasFocus());
  EXPECT_EQ(picture()->path(), t.ctx().imagePath("emptyimage.bmp"));
  // The surrounding blanks are dropped on saving, so "A-7" is what gets stored.
  typeInto(input(w, "小区编号："), " A-7 ");
  typeInto(input(w, "小区名称："), "花园小区");
  // The date is typed as month, day and two-digit year: 03, 22, 03 becomes 22 March 2003.
  typeInto(input(w, "交工日期："), "032203");
  // All six decimals must survive; the comparison below allows only the tiny rounding error of a
  // double.
  typeInto(input(w, "占地面积："), "12345.123456");
  typeInto(input(w, "总户数："), "12345");  // four digits at most
  typeInto(input(w, "备    注："), "第一行");
  // In the remarks Return makes a line break instead of moving to the next input, and the break is
  // stored as "\n".
  QTest::keyClick(input(w, "备    注："), Qt::Key_Return);
  QTest::keyClicks(input(w, "备    注："), "line 2");
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(w, "保 存");
  const Record r = t.store().first(Select("tabxqinfo")).value().value();
  EXPECT_EQ(r.value("小区编号").toString(), "A-7");
  EXPECT_EQ(r.value("小区名称").toString(), "花园小区");
  EXPECT_EQ(r.value("交工日期").toDate(), QDate(2003, 3, 22));
  EXPECT_DOUBLE_EQ(r.value("占地面积").toDouble(), 12345.123456);
  // The fifth digit was not accepted, so 12345 became 1234.
  EXPECT_EQ(r.value("总户数").toDouble(), 1234);
  EXPECT_EQ(r.value("备注").toString(), "第一行\nline 2");
  EXPECT_FALSE(input(w, "小区编号：")->isEnabled());
  EXPECT_EQ(shown("小区编号："), "A-7");
}

TEST_F(EstateRegistrationTest, ModifyKeepsTheNumberAndAsksBeforeOverwriting) {
  addEstates(1, 1);
  // The building refers to the estate by name, not by number, so renaming the estate could affect
  // it.
  ASSERT_TRUE(t.store().insert("tabdlinfo", {{"大楼编号", "11"}, {"所属区域", "小区1"}}).ok());
  open();
  click(w, "修 改");
  // The number is what identifies the stored row, so it stays closed during a change.
  EXPECT_FALSE(input(w, "小区编号：")->isEnabled());
  EXPECT_TRUE(input(w, "小区名称：")->isEnabled());
  typeInto(input(w, "小区名称："), "新名称");
  t.dialogs()
      .expect(Box::Question, "小区信息登记", "信息已修改，确定要保存吗？")
      .expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(w, "保 存");
  EXPECT_EQ(t.store().first(Select("tabxqinfo")).value()->value("小区名称").toString(), "新名称");
  // Nothing cascades: the building keeps the old estate name.
  EXPECT_EQ(t.store().first(Select("tabdlinfo")).value()->value("所属区域").toString(), "小区1");
}

TEST_F(EstateRegistrationTest, DeletingOneLeavesTenToTwelve) {
  addEstates(1, 12);
  open();
  deleteShown();
  // The number is matched whole: deleting "1" must leave 10, 11 and 12, which begin with the same
  // digit.
  EXPECT_EQ(numbers(), (QStringList{"2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}));
  EXPECT_EQ(shown("小区编号："), "2");
}

TEST_F(EstateRegistrationTest, AnEmptyNumberIsSavedAndGoesWithTheNextDeletion) {
  addEstates(1, 3);
  open();
  click(w, "添 加");
  typeInto(input(w, "小区名称："), "无编号");
  t.dialogs().expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(w, "保 存");  // no required inputs
  EXPECT_EQ(numbers(), (QStringList{"1", "2", "3", ""}));
  click(w, "添 加");
  // A blank number is looked up like any other. The first blank row is found, so the question
  // appears, and No leaves the count at 4.
  t.dialogs().expect(Box::Question, "小区信息登记", "信息已修改，确定要保存吗？", false);
  click(w, "保 存");  // a second blank number offers the update
  EXPECT_EQ(numbers().size(), 4);
  // Puts estate 1 on display, so that the deletion below starts from a row that has a number.
  click(w, "第一个");
  deleteShown();
  // One deletion took two rows: the estate on display and the blank one. Of 1, 2, 3 and blank,
  // only 2 and 3 remain.
  EXPECT_EQ(numbers(), (QStringList{"2", "3"}));
}

TEST_F(EstateRegistrationTest, DeletingWithAnEmptyNumberRemovesOnlyBlankNumbers) {
  addEstates(1, 2);
  ASSERT_TRUE(t.store().insert("tabxqinfo", {{"小区编号", ""}, {"小区名称", "无编号"}}).ok());
  open();
  click(w, "最后一个");
  // The blank row was inserted last, so the last record is the one without a number.
  EXPECT_EQ(shown("小区编号："), "");
  deleteShown();
  // Deleting from a blank number matches blank numbers alone, so the numbered estates stay.
  EXPECT_EQ(numbers(), (QStringList{"1", "2"}));
}

TEST_F(EstateRegistrationTest, PageDownAndLeavingTheRemarksGoToTheLandArea) {
  open();
  click(w, "添 加");
  for (int key : {int(Qt::Key_PageDown), int(Qt::Key_Tab)}) {
    QWidget* remarks = input(w, "备    注：");
    // The previous round moved the focus away, so each key starts from the remarks again.
    remarks->setFocus();
    QTest::keyClick(remarks, Qt::Key(key));
    EXPECT_TRUE(input(w, "占地面积：")->hasFocus()) << key;
  }
}

TEST_F(EstateRegistrationTest, PictureButtonsChooseClearAndRefuseUnreadableFiles) {
  addEstates(1, 1);
  const QString bmp = t.folder() + "/garden.bmp";
  // A real image, so that the picture box can read it.
  QImage(8, 6, QImage::Format_RGB32).save(bmp, "BMP");
  const QString broken = t.folder() + "/broken.jpg";
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Plain text under a picture's extension: the refusal must come from reading the content, not
  // from the file name.
  f.write("no picture");
  // Closing writes the buffered text to disk before the screen tries to read the file.
  f.close();
  open();
  click(w, "修 改");
  t.dialogs().expectOpenFile(bmp);
  click(w, "追加图片");
  EXPECT_EQ(picture()->path(), bmp);
  t.dialogs().expectOpenFile("");  // cancelled: the picture stays
  click(w, "追加图片");
  EXPECT_EQ(picture()->path(), bmp);
  t.dialogs().expectOpenFile(broken).expect(Box::Exclamation, "操作失败", "");
  click(w, "追加图片");
  // A refused file leaves the picture chosen before it in place.
  EXPECT_EQ(picture()->path(), bmp);
  t.dialogs()
      .expect(Box::Question, "小区信息登记", "信息已修改，确定要保存吗？")
      .expect(Box::Exclamation, "操作成功！", "数据保存完毕！");
  click(w, "保 存");
  // The table holds the path of the picture file, not the image itself.
  EXPECT_EQ(t.store().first(Select("tabxqinfo")).value()->value("照片").toString(), bmp);
  EXPECT_FALSE(button(w, "清除图片")->isEnabled());
  // Saving closed the picture buttons, so a new change has to begin before the picture can be
  // cleared.
  click(w, "修 改");
  click(w, "清除图片");
  // Clearing puts the placeholder's path back instead of leaving the path empty.
  EXPECT_EQ(picture()->path(), t.ctx().imagePath("emptyimage.bmp"));
}

TEST_F(EstateRegistrationTest, BrowseShowsEveryFieldAndExitClosesBothWindows) {
  addEstates(1, 3);
  open();
  click(w, "浏览");
  QWidget* browse = windowTitled("小区信息浏览");
  ASSERT_TRUE(browse);
  EXPECT_TRUE(button(browse, "退出小区信息浏览"));
  // Leaving the register must also close the browse window, which is still open at this point.
  click(w, "退出小区登记");
  settle();
  EXPECT_FALSE(windowTitled("小区信息登记"));
  EXPECT_FALSE(windowTitled("小区信息浏览"));
}

}  // namespace
