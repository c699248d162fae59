/*
 * Creates labelled input widgets in a grid and registers each under its field name, so that a
 * whole record can be read from or shown in them at once. Reading, showing and clearing all find
 * out a widget's kind by casting, trying DateBox first. A new kind of input therefore needs a
 * branch in value, setValues and clear, and in values too if it holds a date.
 */
#include "residents/form_inputs.h"

#include <QLabel>

#include "data/formats.h"

namespace quorvane {
namespace {

// The program's date format ("03.22.03"); the calendar picks any century.
const QString kPickerFormat = QStringLiteral("MM.dd.yy");

}  // namespace

// "男,女" gives two values. Spaces around a comma stay in the values, and an empty text gives one
// empty value, not an empty list.
QStringList listOf(const char* commaSeparated) { return QString::fromUtf8(commaSeparated).split(QLatin1Char(',')); }

FormInputs::FormInputs(QWidget* parent, QGridLayout* grid, const TableDef& table)
    : parent_(parent), grid_(grid), table_(table) {}

// Each column is a pair of grid columns: column 1 puts the label in grid column 2 and the input in
// 3.
QLabel* FormInputs::labelFor(const QString& caption, QWidget* input, int row, int column) {
  auto* label = new QLabel(caption, parent_);
  label->setBuddy(input);
  grid_->addWidget(label, row, 2 * column);
  grid_->addWidget(input, row, 2 * column + 1);
  return label;
}

QLineEdit* FormInputs::text(const QString& label, const QString& field, int row, int column, int limit) {
  const FieldDef* f = table_.field(field);
  // The field must exist in the table, since its definition is dereferenced here.
  QLineEdit* box = makeTextBox(*f, parent_);
  // A positive limit is applied on top of what makeTextBox has set up from the field.
  if (limit > 0) limitToCharacters(box, limit);
  labelFor(label, box, row, column);
  inputs_.insert(field, box);
  return box;
}

QComboBox* FormInputs::list(const QString& label, const QString& field, const QStringList& values, int row, int column,
                            bool freeText) {
  auto* list = new QComboBox(parent_);
  list->setEditable(freeText);
  list->addItems(values);
  // Adding items to an empty combo box selects the first one; -1 undoes this, so that nothing
  // counts as chosen until the user picks.
  list->setCurrentIndex(-1);
  if (freeText) {
    // A typed text is a value for this record only and doesn't join the drop-down list when Enter
    // is pressed.
    list->setInsertPolicy(QComboBox::NoInsert);
    // lineEdit() is null unless the box is editable, so this must stay under freeText and after
    // setEditable.
    limitToCharacters(list->lineEdit(), table_.field(field)->width);
  }
  labelFor(label, list, row, column);
  inputs_.insert(field, list);
  return list;
}

QDateEdit* FormInputs::picker(const QString& label, const QString& field, int row, int column, const QDate& start) {
  auto* picker = new QDateEdit(start, parent_);
  picker->setDisplayFormat(kPickerFormat);
  picker->setCalendarPopup(true);
  // A start date before 1900 would be moved up to this minimum.
  picker->setMinimumDate(QDate(1900, 1, 1));
  labelFor(label, picker, row, column);
  inputs_.insert(field, picker);
  return picker;
}

DateBox* FormInputs::date(const QString& label, const QString& field, int row, int column, int referenceYear) {
  auto* box = new DateBox(referenceYear, parent_);
  labelFor(label, box, row, column);
  inputs_.insert(field, box);
  return box;
}

QPlainTextEdit* FormInputs::edit(const QString& label, const QString& field, int row, int column, int rows) {
  auto* edit = new QPlainTextEdit(parent_);
  // Tab moves to the next input instead of typing a tab into the text.
  edit->setTabChangesFocus(true);
  // The height is the rows plus 12 pixels for what surrounds the text: 3 rows of 16 pixels give
  // 60.
  edit->setFixedHeight(edit->fontMetrics().height() * rows + 12);
  auto* caption = new QLabel(label, parent_);
  caption->setBuddy(edit);
  caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid_->addWidget(caption, row, 2 * column);
  // A column span of -1 reaches to the last grid column.
  grid_->addWidget(edit, row, 2 * column + 1, 1, -1);  // as wide as the inputs beside it
  inputs_.insert(field, edit);
  return edit;
}

QString FormInputs::value(const QString& field) const {
  QWidget* w = inputs_.value(field);
  // A blank date box is formatted as a null QDate.
  if (auto* box = qobject_cast<DateBox*>(w)) return formatDate(box->date().value_or(QDate()));
  if (auto* box = qobject_cast<QLineEdit*>(w)) return box->text().trimmed();
  if (auto* list = qobject_cast<QComboBox*>(w)) return list->currentText().trimmed();
  if (auto* picker = qobject_cast<QDateEdit*>(w)) return formatDate(picker->date());
  if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) return edit->toPlainText().trimmed();
  // Reached for a field that has no input, as a cast of null gives null, and for an adopted widget
  // of some other kind.
  return {};
}

Record FormInputs::values() const {
  Record record;
  for (auto it = inputs_.begin(); it != inputs_.end(); ++it) {
    // Dates go into the record as QDate, not as the formatted text that value() returns for them.
    if (auto* box = qobject_cast<DateBox*>(it.value())) record.insert(it.key(), box->date().value_or(QDate()));
    else if (auto* picker = qobject_cast<QDateEdit*>(it.value())) record.insert(it.key(), picker->date());
    else record.insert(it.key(), value(it.key()));
  }
  return record;
}

void FormInputs::setValues(const Record& record) {
  for (auto it = inputs_.begin(); it != inputs_.end(); ++it) {
    // An input whose field the record lacks keeps what it shows, so a partial record changes only
    // its own fields.
    if (!record.contains(it.key())) continue;
    const QVariant v = record.value(it.key());
    QWidget* w = it.value();
    if (auto* box = qobject_cast<DateBox*>(w)) box->setDate(v.toDate());
    else if (auto* box = qobject_cast<QLineEdit*>(w)) box->setText(v.toString().trimmed());
    else if (auto* list = qobject_cast<QComboBox*>(w)) {
      const QString text = v.toString().trimmed();
      // A free-text box shows any stored text. A fixed list shows nothing for a text not among its
      // values, because findText then gives -1, and values() would read it back as empty.
      if (list->isEditable()) list->setEditText(text);
      else list->setCurrentIndex(list->findText(text));
    } else if (auto* picker = qobject_cast<QDateEdit*>(w)) {
      // A picker can't show a blank, so an invalid date is skipped.
      if (v.toDate().isValid()) picker->setDate(v.toDate());
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) edit->setPlainText(v.toString());
  }
}

void FormInputs::clear() {
  for (QWidget* w : inputs_) {
    // There is no branch for QDateEdit: a picker has no empty state to go to.
    if (auto* box = qobject_cast<DateBox*>(w)) box->clearDate();
    else if (auto* box = qobject_cast<QLineEdit*>(w)) box->clear();
    else if (auto* list = qobject_cast<QComboBox*>(w)) {
      list->setCurrentIndex(-1);
      if (list->isEditable()) list->clearEditText();
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) edit->clear();
  }
}

}  // namespace quorvane
