#pragma once
// The program's input boxes: text boxes that take no more than their field holds, date boxes
// in the program's format ("03.22.03") with the blank date, and numeric boxes that take only
// the digits their field holds.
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
  // However a blank date box gets the focus (Tab, a click anywhere in it, a setFocus from a
  // tick), typing fills it from its first position.
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool blank() const;

  int referenceYear_;
};

class NumericBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit NumericBox(const FieldDef& field, QWidget* parent = nullptr);
  NumericBox(int digits, int decimals, QWidget* parent = nullptr);

  double value() const;
  void setValue(double value);

 private:
  int decimals_;
};

}  // namespace quorvane
