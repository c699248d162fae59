#include <gtest/gtest.h>

#include <QTest>

#include "forms/common/inputs.h"

using namespace quorvane;

TEST(Inputs, DateBoxTakesTheProgramFormatAndTheBlankDate) {
  DateBox box(2026);
  EXPECT_EQ(box.date(), QDate());  // blank at first
  box.setDate(QDate(2003, 1, 5));
  EXPECT_EQ(box.text(), "01.05.03");
  box.clear();
  box.setFocus();
  QTest::keyClicks(&box, "032203");
  EXPECT_EQ(box.date(), QDate(2003, 3, 22));
  box.clear();
  QTest::keyClicks(&box, "023003");
  EXPECT_FALSE(box.date().has_value());  // 30 February is no date
  QTest::keyClicks(&box, "ab");
  EXPECT_FALSE(box.date().has_value());
}

TEST(Inputs, NumericBoxTakesOnlyTheFieldsDigits) {
  NumericBox box(FieldDef{"实收金额", FieldKind::Numeric, 0, 5, 2});
  box.clear();
  QTest::keyClicks(&box, "123456.789x");
  EXPECT_EQ(box.text(), "12345.78");
  box.setValue(3.5);
  EXPECT_EQ(box.text(), "3.50");
  NumericBox whole(4, 0);
  whole.clear();
  QTest::keyClicks(&whole, "12.5");
  EXPECT_EQ(whole.text(), "125");
}

TEST(Inputs, TextBoxStopsAtTheFieldWidth) {
  std::unique_ptr<QLineEdit> box(makeTextBox(FieldDef{"权限级别", FieldKind::Character, 1}));
  QTest::keyClicks(box.get(), "12");
  EXPECT_EQ(box->text(), "1");
}
