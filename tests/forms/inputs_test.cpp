#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "forms/inputs/inputs.h"
#include "forms/inputs/keyboard.h"
#include "forms/query_panel/query_condition_inputs.h"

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
  // Letters are refused wherever they are typed: into the empty box it stays blank, and between
  // digits only the digits are taken.
  box.clear();
  QTest::keyClicks(&box, "ab");
  EXPECT_EQ(box.text(), "..");
  EXPECT_EQ(box.date(), QDate());
  box.clear();
  QTest::keyClicks(&box, "0a3b2c2x0y3z");
  EXPECT_EQ(box.text(), "03.22.03");
  EXPECT_EQ(box.date(), QDate(2003, 3, 22));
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

// A number box showing zero or the program's fill takes the typed number in place of it,
// however the focus comes; one reached by Tab or the program selects what it shows; a value the
// user typed is clicked into as any text. A date box showing a date fills from its first
// position when it gets the focus, a click included; clicked again, it places the cursor.
TEST(Inputs, BoxesShowingAValueTakeTheTypingInItsPlace) {
  enum class Shows { Zero, Fill, Typed };
  const struct {
    const char* way;
    Shows shows;
    const char* keys;
    const char* result;
  } cases[] = {
      {"click", Shows::Zero, "2.5", "2.5"},     {"setFocus", Shows::Zero, "2.5", "2.5"},
      {"Tab", Shows::Zero, "2.5", "2.5"},       {"click", Shows::Fill, "7", "7"},
      {"setFocus", Shows::Fill, "7", "7"},      {"Tab", Shows::Typed, "7", "7"},
      {"setFocus", Shows::Typed, "7", "7"},     {"click", Shows::Typed, "7", nullptr},  // not replaced
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.way) + " " + c.keys);
    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* box = new NumericBox(8, 2, &window);
    box->move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    if (c.shows == Shows::Fill) box->setValue(35);
    if (c.shows == Shows::Typed) {
      box->setFocus();
      QTest::keyClicks(box, "35");
      ASSERT_EQ(box->text(), "35");
    }
    other->setFocus();
    if (QString(c.way) == "click") QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    else box->setFocus(QString(c.way) == "Tab" ? Qt::TabFocusReason : Qt::OtherFocusReason);
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClicks(box, c.keys);
    if (c.result) EXPECT_EQ(box->text(), c.result);
    else EXPECT_TRUE(box->text().contains("3") && box->text().contains("5") && box->text().size() == 3) << box->text().toStdString();
  }

  QWidget window;
  auto* other = new QLineEdit(&window);
  auto* date = new DateBox(2026, &window);
  date->move(0, 40);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  date->setDate(QDate(2026, 12, 22));
  other->setFocus();
  QTest::mouseClick(date, Qt::LeftButton, {}, date->rect().center());
  QTest::keyClicks(date, "04.01.03");
  EXPECT_EQ(date->date(), std::optional(QDate(2003, 4, 1)));
  // A click into the box that has the focus places the cursor: the day alone is typed over.
  QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->fontMetrics().horizontalAdvance("0") * 4, date->height() / 2));
  EXPECT_FALSE(date->hasSelectedText());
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

namespace {

const QString kExtB = QString::fromUtf8("𠀀");   // U+20000, two UTF-16 units
const QString kEmoji = QString::fromUtf8("😀");  // U+1F600
const QString kLoneHigh = QString(QChar(0xD840));

struct LimitCase {
  const char* name;
  QString given;
  QString kept;  // in a box limited to three characters
};

const QVector<LimitCase> kLimitCases = {
    {"plain text at the limit", "abc", "abc"},
    {"plain text past the limit", "abcd", "abc"},
    {"Chinese text past the limit", "小区部门", "小区部"},
    {"a pair at the limit counts as one", "ab" + kExtB, "ab" + kExtB},
    {"a pair past the limit is dropped whole", "abc" + kExtB, "abc"},
    {"an emoji after the limit's last unit", "ab" + kEmoji + "x", "ab" + kEmoji},
    {"pairs only", kExtB + kExtB + kExtB + kExtB, kExtB + kExtB + kExtB},
    {"half a character is never kept", "a" + kLoneHigh + "b", "ab"},
};

}  // namespace

// However a text comes into a box (set, pasted at the cursor, committed by an input method,
// set into an editable list), the box keeps at most three characters and never half of one.
TEST(Inputs, TextBoxCountsCharactersWhateverWayTheTextComesIn) {
  const FieldDef field{"部门名称", FieldKind::Character, 3};
  using Way = std::function<QString(const QString&)>;
  const QVector<std::pair<const char*, Way>> ways = {
      {"setText", [&](const QString& s) {
         std::unique_ptr<QLineEdit> box(makeTextBox(field));
         box->setText(s);
         return box->text();
       }},
      {"paste", [&](const QString& s) {
         std::unique_ptr<QLineEdit> box(makeTextBox(field));
         box->insert(s);
         return box->text();
       }},
      {"input method", [&](const QString& s) {
         std::unique_ptr<QLineEdit> box(makeTextBox(field));
         QInputMethodEvent commit;
         commit.setCommitString(s);
         QApplication::sendEvent(box.get(), &commit);
         return box->text();
       }},
      {"editable list", [&](const QString& s) {
         QComboBox list;
         list.setEditable(true);
         limitToCharacters(list.lineEdit(), field.width);
         list.setEditText(s);
         return list.currentText();
       }},
  };
  for (const auto& [way, enter] : ways)
    for (const LimitCase& c : kLimitCases) EXPECT_EQ(enter(c.given), c.kept) << way << ": " << c.name;
}

TEST(Inputs, AFullBoxRefusesInsertionsWithABeepAndKeepsItsText) {
  std::unique_ptr<QLineEdit> box(makeTextBox(FieldDef{"部门名称", FieldKind::Character, 3}));
  box->setText("a" + kExtB + "c");
  const int beeps = beepCount();
  box->setCursorPosition(1);
  QTest::keyClicks(box.get(), "x");  // typed in the middle
  EXPECT_EQ(box->text(), "a" + kExtB + "c");
  box->end(false);
  box->insert(kEmoji);  // pasted at the end
  EXPECT_EQ(box->text(), "a" + kExtB + "c");
  EXPECT_EQ(beepCount(), beeps + 2);
  // A paste into the middle keeps the text around it and what fits of the paste, whole.
  box->setText("ab");
  box->setCursorPosition(1);
  box->insert(kExtB + kExtB);
  EXPECT_EQ(box->text(), "a" + kExtB + "b");
  EXPECT_EQ(box->cursorPosition(), 3);
  box->clear();
  QTest::keyClicks(box.get(), "ab");
  EXPECT_EQ(beepCount(), beeps + 3);  // no beep while the text fits
}

TEST(Inputs, NumericBoxBeepsAtARefusedKey) {
  NumericBox box(FieldDef{"实收金额", FieldKind::Numeric, 0, 3, 2});
  box.clear();
  const int beeps = beepCount();
  QTest::keyClicks(&box, "12.5");
  EXPECT_EQ(beepCount(), beeps);
  QTest::keyClicks(&box, "x");  // a letter
  EXPECT_EQ(box.text(), "12.5");
  EXPECT_EQ(beepCount(), beeps + 1);
  QTest::keyClicks(&box, "01");  // a third decimal
  EXPECT_EQ(box.text(), "12.50");
  EXPECT_EQ(beepCount(), beeps + 2);
}

TEST(Inputs, QueryValueBoxHoldsFiftyCharactersOfAnyPlane) {
  QueryConditionInputs inputs({"户主姓名"}, kOperatorsAtOpening);
  QString thirty, fiftyOne;
  for (int i = 0; i < 30; ++i) thirty += kExtB;
  for (int i = 0; i < 51; ++i) fiftyOne += kExtB;
  inputs.valueBox()->setText(thirty);
  EXPECT_EQ(inputs.valueBox()->text(), thirty);
  inputs.valueBox()->setText(fiftyOne);
  EXPECT_EQ(characterCount(inputs.valueBox()->text()), 50);
  EXPECT_TRUE(inputs.valueBox()->text().isValidUtf16());
}
