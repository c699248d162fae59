#pragma once
// The record editor: the entry window of a registration screen. It shows one record of one
// table at a time in its inputs, adds, modifies, saves, deletes and browses records, and steps
// through the table (or a selection of it) with its navigation group. A screen states only its
// variation points in a RecordEditorConfig and overrides the few hooks below for its own
// deviations; everything else happens here. The buttons of the configured style, their states and
// the way "保存" goes belong to the style's command group (forms/record_editor/editor_commands.h).
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "forms/record_editor/browse_window.h"
#include "forms/record_editor/navigation_group.h"
#include "forms/inputs/record_inputs.h"
#include "forms/widgets/screen_window.h"

class QPushButton;

namespace quorvane {

class BrowseWindow;
class EditorCommands;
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

class RecordEditor;

// A button of the command group that a screen adds (opening another screen, for example),
// placed after the pattern's buttons in the order the screen lists them.
struct ExtraButton {
  QString caption;
  std::function<void(RecordEditor&)> clicked;
};

// A drop-down list fed from a table: the values of one field in stored order, read when the
// screen opens and again whenever the entry window becomes active after another window, so a
// record added meanwhile (in another screen or on another workstation) is offered.
struct ListFeed {
  QString input;  // the field whose list it is
  QString table;
  QString field;
};

// A screen's variation points. Declared with designated initialisers (.title = ...), so every
// value names what it is.
struct RecordEditorConfig {
  // Switches that only one screen uses.
  struct Deviations {
    bool previousWithoutBox = false;    // "上一个" at the first record: no box, buttons as they were
    bool noReloadOnActivation = false;  // the record is shown at opening and after each operation only
    QString declinedDeletionMessage;    // a box after No to "确定要删除吗？" ("返回")
    QStringList closedWhileModifying;   // inputs that stay closed while modifying
    bool endWithoutRecordClosesModify = false;  // "下一个" with nothing current also turns off 修改/删除
  };

  EditorStyle style = EditorStyle::Toggling;
  QString table;
  QString title;          // entry window
  QString questionTitle;  // title of the question boxes (default: the entry window's title)
  QString browseTitle;    // toggling style: the browse window
  QString browseExitCaption;  // its exit button (default: "退出" + the browse window's title)
  QString exitCaption = QStringLiteral("退出");
  bool spacedCaptions = false;  // "添 加" "修 改" "删 除" / "保 存" "取 消"
  NavigationGroup::Captions navigationCaptions = NavigationGroup::Captions::Words;

  QString frameCaption;  // caption of the frame around the inputs
  QVector<InputConfig> inputs;
  QVector<ListFeed> listFeeds;

  KeyProduction key = KeyProduction::Typed;
  QString prefix;             // generated keys
  QStringList required;       // fields that must not be empty on save
  Record presets;             // values on add other than the empty ones
  QStringList presetToday;    // date inputs that "添加" sets to today's date
  QString firstInput;         // focus on add (default: the first input)
  QString firstModifyInput;   // focus on modify (default: the first enabled input)
  QString pageDownTarget;     // input taking the focus on PageDown in an edit box (default: save)
  bool leaveMemoToTarget = false;  // leaving the edit box goes there as well

  // Navigation while adding: unset, the style's state table decides (on in the toggling
  // style, off in the six-button style); a screen may state otherwise. It stays on while
  // modifying.
  std::optional<bool> navigateWhileAdding;

  // six-button style
  QString emptyKeyMessage;  // "员工编号不能为空"
  QString existsQuestion;   // "员工已经存在，要修改吗？"
  bool exitWhileAdding = true;
  bool exitWhileModifying = true;

  QVector<ExtraButton> extraButtons;
  WindowButtons windowButtons = WindowButtons::None;
  Deviations deviations;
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
  // Reads every table-fed list again; the text each list shows stays.
  void readListFeeds();

  // A search that found nothing (the staff screen): "修改", "删除" and the navigation go off.
  // While the flag stays, a navigation step that is still possible moves nothing and turns
  // them off again ("<" and ">" with their boxes). setNotFound(false) clears the flag, as every
  // search does first; the buttons come back with showBrowsing() or the next save or cancel.
  void setNotFound(bool notFound);
  bool notFound() const { return notFound_; }
  // The browsing state's buttons and navigation (a page with the inputs is active again).
  void showBrowsing();

  // Operations behind the buttons.
  void add();
  void modify();
  void save();
  void cancel();
  void remove();
  void browse();
  void exitScreen();

 signals:
  // The buttons went to the state of this mode (also when a save ends in the browsing state).
  void modeChanged(RecordEditor::Mode mode);

 protected:
  // What was just written.
  enum class Write { Saved, Deleted };
  // Screens that frame the inputs themselves (a page of a page frame, a search row above):
  // the area takes the inputs' place above the command and navigation groups, and the screen
  // puts the inputs into it (before or after this call).
  void setInputsArea(QWidget* area);
  // Leaving through the exit button: closes the window (and with it the browse window).
  virtual void leave() { close(); }
  // After a save and after a deletion (screens with selections form them again here).
  virtual void afterWrite(Write) {}
  // The record written by an insert (screens add fields that have no input here).
  virtual Record recordToInsert(const Record& values) const { return values; }
  // The writes of a save, inside the save's transaction: a screen whose table keeps records
  // of its own making (hashed passwords, rights by level) writes them itself here.
  virtual StoreResult<qint64> insertRecord(const Record& values);
  virtual StoreStatus updateRecord(const QString& key, const Record& values);
  // Six-button style. Before the question "确定要保存吗？" a screen may save the values itself,
  // without asking (the operator screen's first operator): Saved ends the editing; Failed (the
  // store failed and the screen has said so) keeps it open with the typed values.
  enum class OwnSave { NotMine, Saved, Failed };
  virtual OwnSave saveWithoutQuestion(const Record& /*values*/) { return OwnSave::NotMine; }
  // After the question was answered Yes and the key is not empty: true when the screen refuses
  // the values (it has said why); nothing is written and the editing ends.
  virtual bool refusesValues(const Record& /*values*/) { return false; }
  // At the end of "添加", the inputs reset and the number given (a screen closes or moves here).
  virtual void startedAdding() {}

  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The command groups run their state table and save flow on the editor's own steps.
  friend class TogglingCommands;
  friend class SixButtonCommands;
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
  void savingEnded();
  void navigationAfterWrite();
  std::optional<Written> insertIfNew(Record values);
  bool writeRecord(const Record& values, const QString& question, const QString& saved, const QString& changed);
  bool overwrite(qint64 rowKey, const QString& key, const Record& values);
  bool missingRequired(const Record& values) const;
  bool readInputs(Record& values);
  QWidget* saveButton() const;
  QWidget* pageDownTarget() const;
  QString key() const;
  void fail(const StoreError& error);
  void focusInput(const QString& field);
  QString questionTitle() const;
  // Back in the entry window from another window: the lists are read again and, unless the
  // screen says otherwise, the current record is shown again.
  void cameBack();
  // A navigation step that moved nothing (held, or at the end with no record): "修改" and
  // "删除" go off.
  void turnOffModifyAndDelete();

  RecordEditorConfig config_;
  const TableDef& table_;
  RecordCursor* tableCursor_;
  RecordCursor* selection_ = nullptr;
  RecordCursor* navCursor_;
  RecordCursor* shown_;
  RecordInputs* inputs_;
  NavigationGroup* navigation_;
  QPointer<BrowseWindow> browse_;
  std::unique_ptr<EditorCommands> commands_;  // the style's buttons, state table and save flow
  bool notFound_ = false;
  Mode mode_ = Mode::Browsing;
  bool editing_ = false;
  QString givenNumber_;     // the number given at "添加", while adding with a generated key
};

// A screen that is a record editor and nothing more, defined by its configuration alone:
// QUORVANE_SCREEN("小区投诉登记", RecordEditorScreen<complaintRegistration>)
template <RecordEditorConfig (*Config)()>
class RecordEditorScreen : public RecordEditor {
 public:
  explicit RecordEditorScreen(AppContext& ctx) : RecordEditor(ctx, Config()) {}
};

}  // namespace quorvane
