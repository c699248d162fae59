#include "forms/inputs/inputs.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QToolButton>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "data/formats.h"
#include "forms/inputs/keyboard.h"

namespace quorvane {

namespace {

// The text without halves of surrogate pairs; pos follows the characters before it.
QString wholeCharacters(const QString& text, int& pos) {
  QString out;
  out.reserve(text.size());
  int newPos = 0;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    if (pair) {
      out += c;
      out += text[++i];
    } else if (!c.isSurrogate()) {
      out += c;
    }
    if (i < pos) newPos = out.size();
  }
  pos = qMin(newPos, static_cast<int>(out.size()));
  return out;
}

// The first n characters of a text that holds no half characters.
QString firstCharacters(const QString& text, int n) {
  int i = 0;
  for (int count = 0; i < text.size() && count < n; ++count) i += text[i].isHighSurrogate() ? 2 : 1;
  return text.left(i);
}

// Holds a box to its width. It remembers the text the box last held, so that what an edit
// brought in is told apart from what was there: a key or a paste that runs past the end keeps
// the text around it and drops the part of the insertion that does not fit.
class CharacterLimit : public QValidator {
 public:
  CharacterLimit(QLineEdit* box, int width) : QValidator(box), box_(box), width_(width), before_(box->text()) {
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
  }

  State validate(QString& input, int& pos) const override {
    if (settling_) {
      // The box now takes the shortened text, which starts its edit history afresh: an edit
      // that was cut keeps the box marked as changed, so that leaving it still writes.
      settling_ = false;
      if (wasModified_) box_->setModified(true);
    }
    QString text = wholeCharacters(input, pos);
    if (characterCount(text) > width_) text = fitted(text, pos);
    if (text.size() != input.size()) {
      beep();
      input = text;
      settling_ = true;
      wasModified_ = box_->isModified();
    }
    return Acceptable;
  }

  int width() const { return width_; }

 private:
  // The common beginning and end with the text before stay; what lies between is cut to the room left.
  QString fitted(const QString& text, int& pos) const {
    const int most = qMin(before_.size(), text.size());
    int head = 0;
    while (head < most && before_[head] == text[head]) ++head;
    if (head > 0 && text[head - 1].isHighSurrogate()) --head;
    int tail = 0;
    while (tail < most - head && before_[before_.size() - 1 - tail] == text[text.size() - 1 - tail]) ++tail;
    if (tail > 0 && text[text.size() - tail].isLowSurrogate()) --tail;
    const QString start = text.left(head), end = text.right(tail);
    const int room = width_ - characterCount(start) - characterCount(end);
    if (room < 0) {  // the text before was already too long: keep the beginning
      const QString kept = firstCharacters(text, width_);
      pos = qMin(pos, static_cast<int>(kept.size()));
      return kept;
    }
    const QString middle = firstCharacters(text.mid(head, text.size() - head - tail), room);
    pos = start.size() + middle.size();
    return start + middle + end;
  }

  QLineEdit* box_;
  int width_;
  QString before_;
  mutable bool settling_ = false;
  mutable bool wasModified_ = false;
};

// The field's pattern of digits; a key that does not fit it is refused with a beep.
class DigitsValidator : public QRegularExpressionValidator {
 public:
  using QRegularExpressionValidator::QRegularExpressionValidator;

  State validate(QString& input, int& pos) const override {
    const State state = QRegularExpressionValidator::validate(input, pos);
    if (state == Invalid) beep();
    return state;
  }
};

}  // namespace

int characterCount(const QString& text) {
  int n = 0;
  for (int i = 0; i < text.size(); ++i, ++n)
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
  return n;
}

void limitToCharacters(QLineEdit* box, int width) {
  if (width <= 0) return;
  // The box's own limit counts UTF-16 units and would cut a pair in half; the validator counts.
  box->setMaxLength(32767);
  box->setValidator(new CharacterLimit(box, width));
}

int characterLimit(const QLineEdit* box) {
  const auto* limit = dynamic_cast<const CharacterLimit*>(box->validator());
  return limit ? limit->width() : 0;
}

namespace {
// The platform's style with "*" as the character a password box shows.
class StarPasswordStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* ret) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};
}  // namespace

void showAsPassword(QLineEdit* box) {
  auto* style = new StarPasswordStyle;
  style->setParent(box);
  box->setStyle(style);
  box->setEchoMode(QLineEdit::Password);
}

QLineEdit* makeTextBox(const FieldDef& field, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  limitToCharacters(box, field.width);
  return box;
}

DateBox::DateBox(int referenceYear, QWidget* parent) : QLineEdit(parent), referenceYear_(referenceYear) {
  // Month, day and two-digit year; the blank shows where nothing is typed yet.
  setInputMask(QStringLiteral("99.99.99; "));
  setText(QString());
}

std::optional<QDate> DateBox::date() const { return parseDate(text(), referenceYear_); }

void DateBox::setDate(const QDate& date) { setText(formatDate(date)); }

// The whole text selected, the cursor at its start: the first key typed replaces it and the
// mask puts the digits from the first position on.
void DateBox::selectFromStart() { setSelection(text().size(), -text().size()); }

// Nothing typed yet: the text holds only the mask's separators.
bool DateBox::blank() const {
  const QString t = text();
  return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

void DateBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  const Qt::FocusReason reason = event->reason();
  focusedByClick_ = reason == Qt::MouseFocusReason;
  // Coming back to the window or from a menu keeps the cursor where the user left it.
  if (blank() || (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)) selectFromStart();
}

void DateBox::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (focusedByClick_ || blank()) selectFromStart();
  focusedByClick_ = false;
}

namespace {
// The calendar of a date box: a pop-up that shows the box's date and gives back the day clicked.
class CalendarButton : public QToolButton {
 public:
  CalendarButton(DateBox* box, const QDate& today, QWidget* parent) : QToolButton(parent), box_(box), today_(today) {
    setText(QStringLiteral("…"));
    setToolTip(QStringLiteral("日历"));
    setAccessibleName(QStringLiteral("日历"));
    setFocusPolicy(Qt::NoFocus);  // Tab goes from date box to date box; the calendar is for the mouse
    connect(this, &QToolButton::clicked, this, &CalendarButton::open);
  }

 private:
  void open() {
    auto* calendar = new QCalendarWidget(this);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    calendar->setGridVisible(true);
    const std::optional<QDate> shown = box_->date();
    calendar->setSelectedDate(shown && shown->isValid() ? *shown : today_);
    // A day clicked, or chosen with the arrows and Enter, is the box's date.
    auto pick = [this, calendar](const QDate& day) {
      box_->setDate(day);
      box_->setModified(true);
      calendar->close();
      box_->setFocus(Qt::PopupFocusReason);
    };
    connect(calendar, &QCalendarWidget::clicked, box_, pick);
    connect(calendar, &QCalendarWidget::activated, box_, pick);
    calendar->adjustSize();
    calendar->move(box_->mapToGlobal(QPoint(0, box_->height())));
    calendar->show();
    calendar->setFocus();
  }

  DateBox* box_;
  QDate today_;
};
}  // namespace

QWidget* withCalendar(DateBox* box, const QDate& today) {
  auto* holder = new QWidget(box->parentWidget());
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  box->setParent(holder);
  row->addWidget(box, 1);
  row->addWidget(new CalendarButton(box, today, holder));
  return holder;
}

NumericBox::NumericBox(const FieldDef& field, QWidget* parent) : NumericBox(field.digits, field.decimals, parent) {}

NumericBox::NumericBox(int digits, int decimals, QWidget* parent) : QLineEdit(parent), decimals_(decimals) {
  const QString pattern = decimals > 0 ? QStringLiteral("-?\\d{0,%1}(\\.\\d{0,%2})?").arg(digits).arg(decimals)
                                       : QStringLiteral("-?\\d{0,%1}").arg(digits);
  setValidator(new DigitsValidator(QRegularExpression(pattern), this));
  setAlignment(Qt::AlignRight);
  setValue(0);
  connect(this, &QLineEdit::textEdited, this, [this] { filled_ = false; });
}

double NumericBox::value() const { return text().toDouble(); }

void NumericBox::setValue(double value) {
  setText(formatNumber(value, decimals_));
  filled_ = true;
  if (hasFocus()) selectAll();  // filled while the user is in it: the next key replaces the fill
}

bool NumericBox::typingReplaces() const { return filled_ || value() == 0; }

void NumericBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  const Qt::FocusReason reason = event->reason();
  const bool movedHere = reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
  if (movedHere || typingReplaces()) selectAll();
}

void NumericBox::mousePressEvent(QMouseEvent* event) {
  QLineEdit::mousePressEvent(event);
  if (typingReplaces() && event->button() == Qt::LeftButton) selectAll();
}

}  // namespace quorvane
