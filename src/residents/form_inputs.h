#pragma once
// The labelled inputs of the owner and member windows, laid out in a grid of label/input
// pairs and met by their fields: text boxes limited to their field, fixed drop-down lists,
// combo boxes with free text, date pickers, date boxes and an edit box.
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>

#include "data/record.h"
#include "forms/common/inputs.h"

namespace quorvane {

// The values of a fixed list written as one text ("男,女").
QStringList listOf(const char* commaSeparated);

class FormInputs {
 public:
  FormInputs(QWidget* parent, QGridLayout* grid, const TableDef& table);

  // Each input goes to the pair of grid columns 2 * column, 2 * column + 1 of the row.
  // limit 0: the field's width.
  QLineEdit* text(const QString& label, const QString& field, int row, int column, int limit = 0);
  // A drop-down list that accepts only its values, or (freeText) also a typed text.
  QComboBox* list(const QString& label, const QString& field, const QStringList& values, int row, int column,
                  bool freeText = false);
  // A date picker in the program's date format; it always shows a date.
  QDateEdit* picker(const QString& label, const QString& field, int row, int column, const QDate& start);
  // A date box that may be blank.
  DateBox* date(const QString& label, const QString& field, int row, int column, int referenceYear);
  QPlainTextEdit* edit(const QString& label, const QString& field, int row, int column, int rows);

  // Makes an input laid out elsewhere one of these inputs.
  void adopt(const QString& field, QWidget* input) { inputs_.insert(field, input); }
  QWidget* widget(const QString& field) const { return inputs_.value(field); }
  // The trimmed text (or the date) an input shows.
  QString value(const QString& field) const;
  // Every input's value by its field: texts trimmed, dates as QDate (null: blank).
  Record values() const;
  // Shows the record's values in the inputs it names (a picker keeps its date for a blank one).
  void setValues(const Record& record);
  // Empties the texts and lists and blanks the date boxes; the pickers keep their dates.
  void clear();

 private:
  QLabel* labelFor(const QString& caption, QWidget* input, int row, int column);

  QWidget* parent_;
  QGridLayout* grid_;
  const TableDef& table_;
  QMap<QString, QWidget*> inputs_;
};

}  // namespace quorvane
