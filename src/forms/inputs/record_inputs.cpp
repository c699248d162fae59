/*
 * Builds a captioned group of inputs from a table's fields and carries record values into and out
 * of them. The constructor has make choose a widget for each configuration and files it under its
 * field name. From then on the widget's class alone decides how setValue and value convert. show
 * and reset fill the inputs through setValue, and read collects them through value, following
 * order_, the order in which the inputs were built.
 */
#include "forms/inputs/record_inputs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "data/query.h"
#include "forms/inputs/inputs.h"
#include "forms/inputs/picture_box.h"
#include "forms/inputs/value_lists.h"
#include "core/app_context.h"

namespace quorvane {

namespace {
// The item data of a list entry that shows a stored value the list does not offer.
const QVariant kOutsideList = QStringLiteral("outside the list");
}  // namespace

RecordInputs::RecordInputs(AppContext& ctx, const TableDef& table, const QString& caption, const QVector<InputConfig>& configs,
                           QWidget* parent)
    : QGroupBox(caption, parent), ctx_(ctx), table_(table) {
  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(8);
  QMap<int, int> nextRow;
  for (const InputConfig& config : configs) {
    const FieldDef* field = table.field(config.field);
    if (!field) {
      // A programming error: the screen opens without that input and says so at once.
      ctx_.reportError(parent, checkFieldNames(table, {config.field}).error());
      continue;
    }
    QWidget* w = make(config, *field);
    auto* label = new QLabel(config.label, this);
    label->setBuddy(w);
    if (auto* combo = qobject_cast<QComboBox*>(w)) nameList(combo, config.label);
    else w->setAccessibleName(config.label);
    // Records are read while the inputs are closed: their text keeps its full contrast.
    // (The picture's buttons keep their dimmed look.)
    if (config.kind != InputKind::Picture) {
      QPalette palette = w->palette();
      palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::Active, QPalette::Text));
      palette.setColor(QPalette::Disabled, QPalette::ButtonText, palette.color(QPalette::Active, QPalette::ButtonText));
      w->setPalette(palette);
    }
    // A negative row means "below the last input placed in this column": after an input at row 2
    // that is 3 rows high, the next one goes to row 5.
    const int row = config.row >= 0 ? config.row : nextRow.value(config.column);
    const Qt::Alignment top = config.rows > 1 ? Qt::AlignTop : Qt::Alignment();
    grid->addWidget(label, row, config.column * 2, config.rows, 1, top | Qt::AlignRight);
    QWidget* placed = w;
    if (auto* date = qobject_cast<DateBox*>(w); date && config.calendar) {
      placed = withCalendar(date, ctx_.clock().today());
      placed->setAccessibleName(config.label);
    }
    // Each configured column takes two grid columns, label and input, so an input n columns wide
    // spans 2n - 1. With column 0 and a width of 2 it covers grid columns 1 to 3.
    grid->addWidget(placed, row, config.column * 2 + 1, config.rows, config.columns * 2 - 1);
    nextRow[config.column] = row + config.rows;
    order_ << config.field;
    // The input itself is filed, not the holder withCalendar puts around it: the casts in value
    // and setValue must find the date box.
    inputs_.insert(config.field, w);
    labels_.insert(config.field, config.label);
  }
  // The odd grid columns hold the inputs and share the spare width.
  for (int c = 0; c < grid->columnCount(); c += 2) grid->setColumnStretch(c + 1, 1);
  // Must follow the loop, since it walks order_.
  setInputsEnabled(false);
}

QWidget* RecordInputs::make(const InputConfig& config, const FieldDef& field) {
  switch (config.kind) {
    case InputKind::List:
    case InputKind::EditableList: {
      auto* combo = new QComboBox(this);
      combo->setEditable(config.kind == InputKind::EditableList);
      combo->addItems(config.values);
      // Filling an empty list selects its first entry; -1 makes it start with nothing chosen.
      combo->setCurrentIndex(-1);
      if (combo->lineEdit()) {
        combo->setInsertPolicy(QComboBox::NoInsert);  // a typed text is a value, not a new entry
        limitToCharacters(combo->lineEdit(), config.limit > 0 ? config.limit : field.width);
      }
      return combo;
    }
    case InputKind::Picture:
      return new PictureBox(ctx_.dialogs(), ctx_.imagePath(QStringLiteral("emptyimage.bmp")), this);
    case InputKind::Password: {
      QLineEdit* box = makeTextBox(field, this);
      // A limit of 0 or less changes nothing, so the field's width set by makeTextBox stays in
      // force.
      limitToCharacters(box, config.limit);
      showAsPassword(box);
      // show puts the blank value into these fields instead of the stored one.
      secret_ << config.field;
      return box;
    }
    case InputKind::Auto:
      break;
  }
  switch (field.kind) {
    case FieldKind::Date:
      return new DateBox(ctx_.clock().today().year(), this);
    case FieldKind::Numeric:
      return new NumericBox(field, this);
    case FieldKind::Memo: {
      auto* memo = new QPlainTextEdit(this);
      // Otherwise Tab would write a tab character and the focus would stay in the box.
      memo->setTabChangesFocus(true);
      memo->setMinimumHeight(memo->fontMetrics().height() * 3 + 12);
      return memo;
    }
    default: {
      QLineEdit* box = makeTextBox(field, this);
      limitToCharacters(box, config.limit);
      return box;
    }
  }
}

// These casts give nullptr when the field's input is of another type; callers test for that.
QComboBox* RecordInputs::list(const QString& field) const { return qobject_cast<QComboBox*>(input(field)); }
PictureBox* RecordInputs::picture(const QString& field) const { return qobject_cast<PictureBox*>(input(field)); }
bool RecordInputs::isMemo(const QString& field) const { return qobject_cast<QPlainTextEdit*>(input(field)); }

void RecordInputs::setListValues(const QString& field, const QStringList& values) {
  QComboBox* combo = list(field);
  if (!combo) return;
  // Taken before clear, which empties it; setValue then restores it even if the new values lack
  // it.
  const QString shown = combo->currentText();
  combo->clear();
  combo->addItems(values);
  setValue(field, shown);
}

// DateBox and NumericBox are line edits too, so the plain QLineEdit case has to come last, here
// and in value.
void RecordInputs::setValue(const QString& field, const QVariant& value) {
  QWidget* w = input(field);
  if (auto* date = qobject_cast<DateBox*>(w)) {
    date->setDate(value.toDate());
  } else if (auto* number = qobject_cast<NumericBox*>(w)) {
    number->setValue(value.toDouble());
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
    memo->setPlainText(value.toString());
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    const QString text = value.toString();
    if (combo->isEditable()) {
      // The index goes first because changing it rewrites the edit text; with -1 for an unlisted
      // text the box would end up empty.
      combo->setCurrentIndex(combo->findText(text));
      combo->setEditText(text);
      return;
    }
    // A stored text the list does not offer is still shown, so saving keeps it; the list offers
    // it only while that record is shown (the entry is marked as not the list's own).
    for (int j = combo->count() - 1; j >= 0; --j)
      if (combo->itemData(j) == kOutsideList && combo->itemText(j) != text) combo->removeItem(j);
    // With entries A and B, a stored C becomes a third, marked entry. Setting C again finds that
    // entry and adds no second one; setting A removes it. An empty text selects nothing.
    int i = text.isEmpty() ? -1 : combo->findText(text);
    if (i < 0 && !text.isEmpty()) {
      combo->addItem(text, kOutsideList);
      i = combo->count() - 1;
    }
    combo->setCurrentIndex(i);
  } else if (auto* picture = qobject_cast<PictureBox*>(w)) {
    picture->setPath(value.toString());
  } else if (auto* text = qobject_cast<QLineEdit*>(w)) {
    text->setText(value.toString());
    // setText leaves the cursor at the end, where a long text would show only its tail.
    text->setCursorPosition(0);
  }
}

// The blank date comes back as a null QDate, a text that is no date as an invalid QVariant. Lists
// and single-line texts are trimmed, memos are returned as typed.
QVariant RecordInputs::value(const QString& field) const {
  QWidget* w = input(field);
  if (auto* date = qobject_cast<DateBox*>(w)) {
    const auto d = date->date();
    return d ? QVariant(*d) : QVariant();
  }
  if (auto* number = qobject_cast<NumericBox*>(w)) return number->value();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText();
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText().trimmed();
  if (auto* picture = qobject_cast<PictureBox*>(w)) return picture->path();
  if (auto* text = qobject_cast<QLineEdit*>(w)) return text->text().trimmed();
  return {};
}

// Fields the record lacks get their blank value, so nothing of the record shown before remains.
void RecordInputs::show(const Record& record) {
  const Record blank = blankRecord(table_);
  for (const QString& f : order_)
    setValue(f, secret_.contains(f) || !record.contains(f) ? blank.value(f) : record.value(f));
}

void RecordInputs::reset(const Record& presets) {
  Record values = blankRecord(table_);
  for (const QString& f : order_)
    if (picture(f)) values.insert(f, ctx_.imagePath(QStringLiteral("emptyimage.bmp")));
  // Presets come last and win over the blank values and the empty-image path. A preset for a
  // password field has no effect, because show blanks it.
  for (auto it = presets.begin(); it != presets.end(); ++it) values.insert(it.key(), it.value());
  show(values);
}

// A date that cannot be parsed is left out of the values and reading goes on; only the first such
// field is reported. The blank date counts as valid and is included.
InputValues RecordInputs::read() const {
  InputValues out;
  for (const QString& f : order_) {
    if (auto* date = qobject_cast<DateBox*>(input(f)); date && !date->date()) {
      if (out.badInput.isEmpty()) {
        out.badInput = labels_.value(f);
        out.badField = f;
      }
      continue;
    }
    out.values.insert(f, value(f));
  }
  return out;
}

// The caption's full-width colon and spaces are removed, so "入住 日期：" is quoted as "入住日期".
QString invalidDateMessage(const QString& caption) {
  QString name = caption;
  name.remove(QChar(0xFF1A)).remove(QLatin1Char(' '));
  return QStringLiteral("“%1”不是有效的日期，请按“月.日.年”输入，例如 03.22.03。").arg(name);
}

// Expects a result whose badInput is set; otherwise the message would quote an empty name.
void RecordInputs::refuseBadDate(const InputValues& read, QWidget* window) {
  ctx_.dialogs().exclamation(window, QStringLiteral("操作失败"), invalidDateMessage(read.badInput));
  if (QWidget* w = input(read.badField)) w->setFocus();
}

void RecordInputs::setInputsEnabled(bool enabled) {
  for (const QString& f : order_) setInputEnabled(f, enabled);
}

void RecordInputs::setInputEnabled(const QString& field, bool enabled) {
  if (PictureBox* p = picture(field)) p->setEditable(enabled);
  else if (QWidget* w = input(field)) w->setEnabled(enabled);
}

}  // namespace quorvane
