#pragma once
// The inputs of a record screen, one per edited field, built from their captions and the
// table's field definitions: text boxes limited to the field's width, date boxes, numeric boxes
// with the field's digits, edit boxes for long texts, drop-down lists and picture boxes. Values
// are copied between a record and the inputs; nothing is bound to the table.
#include <QGroupBox>
#include <QMap>
#include <QStringList>
#include <QVector>

#include "data/record.h"

class QComboBox;

namespace quorvane {

class AppContext;
class PictureBox;

enum class InputKind {
  Auto,          // from the field: text box, numeric box, date box or edit box
  List,          // drop-down list of fixed or table-fed values
  EditableList,  // combo box whose text may also be typed
  Picture,       // picture box holding a file path
  Password,      // text box showing "*" for each character; a stored value is never shown
};

struct InputConfig {
  QString label;  // the caption, for example "小区编号："
  QString field;
  int column = 0;             // column of the input frame
  InputKind kind = InputKind::Auto;
  QStringList values;         // values of a list
  int rows = 1;               // grid rows the input spans (edit boxes, pictures)
  int row = -1;               // the grid row; -1: the row after the column's last input
  int columns = 1;            // input columns the input spans (an edit box as wide as the frame)
  int limit = 0;              // at most this many characters; 0: as many as the field holds
  bool calendar = false;      // a date box with a calendar button for the mouse
};

// The values read from the inputs, or the caption of the first input holding no valid value.
struct InputValues {
  Record values;
  QString badInput;
  QString badField;  // the field of that input
};

// The program's refusal of a date box whose text is no date, named by the input's caption.
QString invalidDateMessage(const QString& caption);

class RecordInputs : public QGroupBox {
  Q_OBJECT
 public:
  RecordInputs(AppContext& ctx, const TableDef& table, const QString& caption, const QVector<InputConfig>& configs,
               QWidget* parent = nullptr);

  QWidget* input(const QString& field) const { return inputs_.value(field); }
  QComboBox* list(const QString& field) const;
  PictureBox* picture(const QString& field) const;
  QStringList fields() const { return order_; }
  QString labelOf(const QString& field) const { return labels_.value(field); }
  void setListValues(const QString& field, const QStringList& values);

  // Every input shows the record's value; fields the record lacks show their blank value.
  void show(const Record& record);
  // Empty texts and lists, numbers 0, blank dates, the empty-image picture; presets win.
  void reset(const Record& presets);
  // Texts and list texts trimmed; a date box whose text is no date makes badInput its caption.
  InputValues read() const;
  void setValue(const QString& field, const QVariant& value);
  QVariant value(const QString& field) const;

  void setInputsEnabled(bool enabled);
  void setInputEnabled(const QString& field, bool enabled);
  bool isMemo(const QString& field) const;
  // Tells the user that the input read() named holds no date and puts the focus there.
  void refuseBadDate(const InputValues& read, QWidget* window);

 private:
  QWidget* make(const InputConfig& config, const FieldDef& field);

  AppContext& ctx_;
  const TableDef& table_;
  QStringList order_;
  QMap<QString, QWidget*> inputs_;
  QMap<QString, QString> labels_;
  QStringList secret_;  // password inputs: always shown empty
};

}  // namespace quorvane
