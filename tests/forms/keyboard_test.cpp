// The program's keyboard convention: Enter moves on as Tab does, presses a focused button, and
// is left to boxes of several lines and to lists.
#include "forms/inputs/keyboard.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include "forms/inputs/inputs.h"

using namespace quorvane;

namespace {

// One control of each kind, in tab order, with a plain line edit after each as the next stop.
struct Form {
  Form() {
    auto* layout = new QVBoxLayout(&window);
    auto add = [&](QWidget* w) {
      layout->addWidget(w);
      auto* next = new QLineEdit(&window);
      layout->addWidget(next);
      after[w] = next;
      return w;
    };
    text = add(new QLineEdit(&window));
    number = add(new NumericBox(5, 2, &window));
    date = add(new DateBox(2026, &window));
    list = add(new QComboBox(&window));
    static_cast<QComboBox*>(list)->addItems({"甲", "乙"});
    editableList = new QComboBox(&window);
    static_cast<QComboBox*>(editableList)->setEditable(true);
    add(editableList);
    tick = add(new QCheckBox("是否空闲", &window));
    spinner = add(new QSpinBox(&window));
    memo = add(new QPlainTextEdit(&window));
    rows = add(new QListWidget(&window));
    static_cast<QListWidget*>(rows)->addItems({"一", "二"});
    button = add(new QPushButton("查询", &window));
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QWidget window;
  QMap<QWidget*, QWidget*> after;
  QWidget *text, *number, *date, *list, *editableList, *tick, *spinner, *memo, *rows, *button;
};

// Return, or the keypad's Enter as the keyboard sends it.
void pressEnter(QWidget* w, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, "\r");
  QKeyEvent release(QEvent::KeyRelease, key, press.modifiers(), "\r");
  QApplication::sendEvent(w, &press);
  QApplication::sendEvent(w, &release);
}

}  // namespace

TEST(Keyboard, EnterMovesOnFromEverySingleLineControlAsTabDoes) {
  Form f;
  for (auto key : {Qt::Key_Return, Qt::Key_Enter}) {
    for (QWidget* w : {f.text, f.number, f.date, f.list, f.editableList, f.tick, f.spinner}) {
      SCOPED_TRACE(w->metaObject()->className());
      w->setFocus();
      pressEnter(QApplication::focusWidget(), key);
      EXPECT_EQ(QApplication::focusWidget(), f.after[w]);
    }
  }
  // An editable list keeps its entries: Enter does not add the typed text to them.
  auto* editable = static_cast<QComboBox*>(f.editableList);
  editable->setFocus();
  QTest::keyClicks(editable, "C");
  QTest::keyClick(editable, Qt::Key_Return);
  EXPECT_EQ(editable->count(), 0);
  EXPECT_EQ(editable->currentText(), "C");
  // The tick box is not ticked by Enter.
  EXPECT_FALSE(static_cast<QCheckBox*>(f.tick)->isChecked());
}

TEST(Keyboard, EnterPressesAFocusedButtonAndIsLeftToMemosAndLists) {
  Form f;
  int pressed = 0;
  QObject::connect(static_cast<QPushButton*>(f.button), &QPushButton::clicked, [&] { ++pressed; });
  f.button->setFocus();
  QTest::keyClick(f.button, Qt::Key_Return);
  pressEnter(f.button, Qt::Key_Enter);
  EXPECT_EQ(pressed, 2);
  EXPECT_EQ(QApplication::focusWidget(), f.button);

  auto* memo = static_cast<QPlainTextEdit*>(f.memo);
  memo->setFocus();
  QTest::keyClicks(memo, "line 1");
  QTest::keyClick(memo, Qt::Key_Return);
  QTest::keyClicks(memo, "line 2");
  EXPECT_EQ(memo->toPlainText(), "line 1\nline 2");
  EXPECT_EQ(QApplication::focusWidget(), memo);

  auto* rows = static_cast<QListWidget*>(f.rows);
  QString activated;
  QObject::connect(rows, &QListWidget::itemActivated, [&](QListWidgetItem* item) { activated = item->text(); });
  rows->setFocus();
  rows->setCurrentRow(1);
  QTest::keyClick(rows, Qt::Key_Return);
  EXPECT_EQ(activated, "二");
  EXPECT_EQ(QApplication::focusWidget(), rows);
}
