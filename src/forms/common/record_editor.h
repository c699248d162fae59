#pragma once
// The record editor: the entry window of a registration screen. It shows one record of one
// table at a time in its inputs, adds, modifies, saves, deletes and browses records, and steps
// through the table (or a selection of it) with its navigation group. A screen states only its
// variation points in a RecordEditorConfig and overrides the few hooks below for its own
// deviations; everything else happens here.
#include <QPointer>
#include <QWidget>
#include <optional>

#include "forms/common/browse_window.h"
#include "forms/common/navigation_group.h"
#include "forms/common/record_inputs.h"
#include "forms/common/screen_window.h"

class QPushButton;

namespace quorvane {

class BrowseWindow;
class RecordCursor;
struct StoreError;

enum class EditorStyle {
  Toggling,   // add/modify toggle to save/cancel; browse window
  SixButton,  // "添加" "保存" "取消" "修改" "删除" "退出", enabled by state
};

enum class KeyProduction {
  Typed,      // the user types the key; the key input is open while adding
  Generated,  // prefix + five digits, the next number
  Composed,   // formed by the screen from other inputs; the key input is open while adding
};

struct RecordEditorConfig {
  EditorStyle style = EditorStyle::Toggling;
  QString table;
  QString title;        // entry window; the question boxes bear it too
  QString browseTitle;  // toggling style: the browse window, exit button "退出" + title
  QString exitCaption = QStringLiteral("退出");
  bool spacedCaptions = false;  // "添 加" "修 改" "删 除" / "保 存" "取 消"
  NavigationGroup::Captions navigationCaptions = NavigationGroup::Captions::Words;
  bool boxAtFirst = true;  // "已是第一个记录" on moving before the first record

  QString frameCaption;  // caption of the frame around the inputs
  QVector<InputSpec> inputs;

  KeyProduction key = KeyProduction::Typed;
  QString prefix;             // generated keys
  QStringList required;       // fields that must not be empty on save
  Record presets;             // values on add other than the empty ones (for example today)
  QString firstInput;         // focus on add (default: the first input)
  QString firstModifyInput;   // focus on modify (default: the first enabled input)
  QString pageDownTarget;     // input taking the focus on PageDown in an edit box (default: save)
  bool leaveMemoToTarget = false;  // leaving the edit box goes there as well

  bool showOnActivation = true;
  // Navigation while adding: unset, the style's state table decides (on in the toggling
  // style, off in the six-button style); a screen may state otherwise.
  std::optional<bool> navigateWhileAdding;
  bool navigateWhileModifying = true;

  // six-button style
  QString emptyKeyMessage;  // "员工编号不能为空"
  QString existsQuestion;   // "员工已经存在，要修改吗？"
  bool exitWhileAdding = true;
  bool exitWhileModifying = true;

  WindowButtons windowButtons = WindowButtons::None;
  bool keptAbove = false;
};

class RecordEditor : public ScreenWindow {
  Q_OBJECT
 public:
  enum class Mode { Browsing, Adding, Modifying };

  RecordEditor(AppContext& ctx, RecordEditorConfig config, QWidget* parent = nullptr);
  ~RecordEditor() override;

  const RecordEditorConfig& config() const { return config_; }
  Mode mode() const { return mode_; }
  bool editing() const { return editing_; }
  RecordInputs* inputs() const { return inputs_; }
  NavigationGroup* navigation() const { return navigation_; }
  BrowseWindow* browseWindow() const { return browse_; }
  // The edited table's current record, shared with the browse window.
  RecordCursor& tableCursor() const { return *tableCursor_; }
  // Screens with a chooser window: from now on the navigation group moves through the records
  // matching the condition (in the text order of the field), and after every save and deletion
  // the selection is formed again, keeping its place. An unfinished entry ends unsaved and the
  // selection's first record is shown. False, with nothing changed, when no record matches.
  StoreResult<bool> showSelection(const Condition& where, const QString& orderField);
  // The selection shown by showSelection (nullptr before).
  RecordCursor* selection() const { return selection_; }
  // Copies the shown record into the inputs (blank values when there is none).
  void showRecord();
  QPushButton* commandButton(const QString& caption) const;

  // Operations behind the buttons.
  void add();
  void modify();
  void save();
  void cancel();
  void remove();
  void browse();
  void exitScreen();

 protected:
  // Leaving through the exit button: closes the window (and with it the browse window).
  virtual void leave() { close(); }
  // After a save and after a deletion (screens with selections form them again here).
  virtual void afterWrite() {}
  // The answer No to "确定要删除吗？" (one screen shows a box here).
  virtual void deletionDeclined() {}
  // The record written by an insert (screens add fields that have no input here).
  virtual Record recordToInsert(const Record& values) const { return values; }

  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct Written;
  void buildCommands(QWidget* box);
  // Shows the current record of the selection (true) or of the table itself (false).
  void showFrom(bool selection);
  void followInBrowse(bool readAgain);
  // After a write: the selection is read again from the record it stood on.
  void reformSelection();
  void setMode(Mode mode);
  void setEditing(bool editing);
  void enterEditing(Mode mode);
  void leaveEditing();
  void saveToggling(const Record& values);
  void saveSixButton(const Record& values);
  std::optional<Written> insertIfNew(Record values);
  bool writeRecord(const Record& values, const QString& question, const QString& saved, const QString& changed);
  bool overwrite(qint64 rowid, const QString& key, const Record& values);
  bool missingRequired(const Record& values) const;
  bool readInputs(Record& values);
  QWidget* saveButton() const;
  QWidget* pageDownTarget() const;
  QString key() const;
  void fail(const StoreError& error);
  void focusInput(const QString& field);

  RecordEditorConfig config_;
  const TableDef& table_;
  RecordCursor* tableCursor_;
  RecordCursor* selection_ = nullptr;
  RecordCursor* navCursor_;
  RecordCursor* shown_;
  RecordInputs* inputs_;
  NavigationGroup* navigation_;
  QPointer<BrowseWindow> browse_;
  QPushButton* add_ = nullptr;
  QPushButton* modify_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* browseButton_ = nullptr;
  QPushButton* exit_ = nullptr;
  Mode mode_ = Mode::Browsing;
  bool editing_ = false;
  QString givenNumber_;     // the number given at "添加", while adding with a generated key
  enum class Away { No, Box, OtherWindow };
  Away away_ = Away::No;  // where the focus went when it left this window
};

}  // namespace quorvane
