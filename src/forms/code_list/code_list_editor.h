#pragma once
// The code-list editor: the screen with which the office keeps a short list of values (one
// record per value) that other screens offer in drop-down lists. One text box is bound to the
// current entry and edits it in place; "添 加"/"保 存" and "删 除"/"取 消" add entries and delete
// by value. Each list states its captions, its table, its value field and its extra inputs.
#include <QString>
#include <QStringList>
#include <QVector>

#include "data/query.h"
#include "data/record.h"
#include "forms/widgets/screen_window.h"

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTableView;

namespace quorvane {

class GridModel;
class NumericBox;
struct StoreError;

// An input beside the value, bound to a further field of the current entry.
struct CodeListExtra {
  enum class Kind { Tick, Number };
  Kind kind;
  QString field;    // field of the code table
  QString caption;  // the tick box's caption, or the label of the number box
};

struct CodeListConfig {
  QString title;           // window caption
  QString table;           // the code table
  QString valueField;      // the field the text box edits and deletion compares
  QString entryFrame;      // caption of the frame around the inputs
  QString valueLabel;      // label of the text box
  QString listFrame;       // caption of the frame around the grid
  QStringList gridFields;  // grid columns, headed by the field names; the value field if empty
  QVector<CodeListExtra> extras;
};

class CodeListEditor : public ScreenWindow {
  Q_OBJECT
 public:
  CodeListEditor(AppContext& ctx, CodeListConfig config);
  ~CodeListEditor() override;

  const CodeListConfig& config() const { return config_; }
  bool adding() const { return adding_; }
  qint64 currentRowKey() const { return current_; }

 protected:
  // "删 除" goes ahead only when this agrees (a list may ask first or refuse some values).
  virtual bool approveDeletion(const QString& value);
  // Values that "取 消" never deletes: with such a value only the blank entries go.
  virtual bool keptOnCancel(const QString& value) const;
  // Why typing over the current entry may not change its value from stored to typed (both
  // trimmed, and different); empty when it may. A refused entry keeps its value, and the box
  // shows it again.
  virtual QString renameRefusal(const QString& stored, const QString& typed) const;
  // Called when the window closes, after the inputs have been written.
  virtual void closing() {}

  // Deletes the entries equal to the value (trailing blanks ignored) and every blank entry in
  // one exclusive write; true when done. A busy table is reported and nothing changes.
  bool deleteByValue(const QString& value);
  // Deletes every blank entry; the message tells what the user is doing when it cannot be done.
  bool deleteBlankEntries(const QString& whenBusy);
  // Makes the first entry current and shows the list afresh, as at opening.
  void rebind();
  QString valueText() const;

  void closeEvent(QCloseEvent* event) override;

 private:
  struct BoundTick {
    QCheckBox* box;
    QString field;
  };
  struct BoundNumber {
    NumericBox* box;
    QString field;
  };

  void build();
  // The first button: "添 加", or "保 存" while adding.
  void addOrSave();
  // The second button: "删 除", or "取 消" while adding.
  void deleteOrCancel();
  void setAdding(bool adding);
  void bind(const std::optional<Record>& entry);
  void showCurrentInGrid();
  void rowChosen(int row);
  // Writes what was typed into the text box and number boxes to the current entry.
  void writePending();
  // True when the text box holds a change of the entry's value that may be written.
  bool valueChangeApproved();
  // Writes the values into the current entry in one statement; false (and told) when not done.
  bool writeValues(const Record& values);
  void tickToggled(const BoundTick& tick, bool ticked);
  // True when the deletion was done; a failure is told.
  bool removed(const StoreResult<int>& result, const QString& whenBusy);
  // Reads the grid again without taking the row it lands on for a choice of the user.
  void refreshGrid();
  void reportFailure(const StoreError& error, const QString& whenBusy);

  CodeListConfig config_;
  const TableDef& table_;
  GridModel* model_ = nullptr;
  QTableView* grid_ = nullptr;
  QLineEdit* valueBox_ = nullptr;
  QVector<BoundTick> ticks_;
  QVector<BoundNumber> numbers_;
  QAbstractButton* addOrSaveButton_ = nullptr;
  QAbstractButton* deleteOrCancelButton_ = nullptr;
  Record shown_;          // the current entry as last read or written
  qint64 current_ = -1;   // row key of the current entry; -1 when the list is empty
  bool adding_ = false;
  bool binding_ = false;  // set while the screen itself moves the grid's current row
};

}  // namespace quorvane
