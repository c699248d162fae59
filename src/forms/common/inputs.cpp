#include "forms/common/inputs.h"

#include <QRegularExpressionValidator>
#include <algorithm>

#include "data/formats.h"

namespace quorvane {

QLineEdit* makeTextBox(const FieldDef& field, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  if (field.width > 0) box->setMaxLength(field.width);
  return box;
}

DateBox::DateBox(int referenceYear, QWidget* parent) : QLineEdit(parent), referenceYear_(referenceYear) {
  // Month, day and two-digit year; the blank shows where nothing is typed yet.
  setInputMask(QStringLiteral("99.99.99; "));
  setText(QString());
}

std::optional<QDate> DateBox::date() const { return parseDate(text(), referenceYear_); }

void DateBox::setDate(const QDate& date) { setText(formatDate(date)); }

// Nothing typed yet: the text holds only the mask's separators.
bool DateBox::blank() const {
  const QString t = text();
  return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

void DateBox::focusInEvent(QFocusEvent* event) {
  // The base handler may place the cursor itself, so it runs first and the move to 0 follows.
  QLineEdit::focusInEvent(event);
  if (blank()) setCursorPosition(0);
}

void DateBox::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (blank()) setCursorPosition(0);
}

NumericBox::NumericBox(const FieldDef& field, QWidget* parent) : NumericBox(field.digits, field.decimals, parent) {}

NumericBox::NumericBox(int digits, int decimals, QWidget* parent) : QLineEdit(parent), decimals_(decimals) {
  // With 5 digits and 2 decimals, "-12345.67" and "12." pass, while "123456" and "1.234" are
  // refused.
  const QString pattern = decimals > 0 ? QStringLiteral("-?\\d{0,%1}(\\.\\d{0,%2})?").arg(digits).arg(decimals)
                                       : QStringLiteral("-?\\d{0,%1}").arg(digits);
  setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
  setAlignment(Qt::AlignRight);
  setValue(0);
}

double NumericBox::value() const { return text().toDouble(); }

// The validator limits typing only: setText shows a value with more digits than the pattern
// allows.
void NumericBox::setValue(double value) { setText(formatNumber(value, decimals_)); }

}  // namespace quorvane
