#pragma once
// The program's input boxes: text boxes that take no more than their field holds, date boxes
// in the program's format ("03.22.03") with the blank date and a calendar for the mouse, and
// numeric boxes that take only the digits their field holds.
#include <QDate>
#include <QLineEdit>
#include <optional>

#include "data/table_def.h"

namespace quorvane {

// A text box limited to the field's width in characters (see limitToCharacters).
QLineEdit* makeTextBox(const FieldDef& field, QWidget* parent = nullptr);
// Makes the box a password box that shows each typed character as "*", whatever the style.
void showAsPassword(QLineEdit* box);

// Lets the box hold at most `width` characters, however the text comes in (typing, paste, an
// input method, setText): a character outside the Basic Multilingual Plane counts as one and is
// kept whole or not at all, and half a character is never kept. What does not fit is dropped
// with a beep, as a key refused.
void limitToCharacters(QLineEdit* box, int width);

// The limit limitToCharacters gave the box; 0 when it has none.
int characterLimit(const QLineEdit* box);

// The characters of a text: a surrogate pair is one.
int characterCount(const QString& text);

class DateBox : public QLineEdit {
  Q_OBJECT
 public:
  // referenceYear decides the century of a typed two-digit year (see parseDate).
  explicit DateBox(int referenceYear, QWidget* parent = nullptr);

  // The typed date; a null QDate for the blank date; nullopt while the text is no date.
  std::optional<QDate> date() const;
  void setDate(const QDate& date);  // a null date shows the blank date
  void clearDate() { setDate(QDate()); }

 protected:
  // However a date box gets the focus (Tab, Enter, a click anywhere in it, a setFocus from the
  // program), what it shows is selected with the cursor at its first position: typing fills
  // it from there, points typed or not. A click into a box that has the focus already places
  // the cursor as usual.
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void selectFromStart();
  bool blank() const;

  int referenceYear_;
  bool focusedByClick_ = false;  // the press now coming gave the focus
};

// The date box with a calendar button beside it, for the mouse: the calendar opens at the
// date shown (today for the blank date or a text that is no date) and a picked day is shown in
// the box. The box stays the input; the returned widget is what goes into the layout.
QWidget* withCalendar(DateBox* box, const QDate& today);

class NumericBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit NumericBox(const FieldDef& field, QWidget* parent = nullptr);
  NumericBox(int digits, int decimals, QWidget* parent = nullptr);

  double value() const;
  // Shows the value as the program's fill: until the user edits it, typing replaces it.
  void setValue(double value);

 protected:
  // A box reached by Tab, Enter or the program selects its text. A box showing zero or the
  // program's fill selects it however it gets the focus, a click included, so that what is
  // typed takes its place (the boxes are right-aligned: a click lands before "0.00"). A value
  // the user typed is clicked into as into any text.
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool typingReplaces() const;

  int decimals_;
  bool filled_ = true;  // the text is the program's: no user edit since the last setValue
};

}  // namespace quorvane
