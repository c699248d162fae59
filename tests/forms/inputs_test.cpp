#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <functional>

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

// However a blank date box gets the focus, typing fills it from its first position (a box whose
// cursor was left at its end would drop every digit).
TEST(Inputs, BlankDateBoxFillsFromItsFirstPositionHoweverItGetsTheFocus) {
  const std::pair<const char*, std::function<void(DateBox&)>> ways[] = {
      {"setFocus", [](DateBox& b) { b.setFocus(Qt::OtherFocusReason); }},
      {"Tab", [](DateBox& b) { b.setFocus(Qt::TabFocusReason); }},
      {"click in the middle", [](DateBox& b) { QTest::mouseClick(&b, Qt::LeftButton, {}, b.rect().center()); }},
  };
  for (const auto& [way, focus] : ways) {
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* box = new DateBox(2026, &window);
    box->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    box->setCursorPosition(box->text().size());  // where setText leaves it
    focus(*box);
    ASSERT_TRUE(box->hasFocus()) << way;
    QTest::keyClicks(box, "040103");
    EXPECT_EQ(box->text(), "04.01.03") << way;
  }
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
