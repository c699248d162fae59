#include "forms/record_editor/record_editor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/record_editor/browse_window.h"
#include "forms/record_editor/editor_commands.h"
#include "forms/inputs/focus.h"
#include "forms/inputs/picture_box.h"
#include "forms/record_editor/record_cursor.h"
#include "forms/record_editor/six_button_commands.h"
#include "forms/record_editor/toggling_commands.h"
#include "forms/inputs/value_lists.h"
#include "registers/field_values.h"
#include "registers/records.h"
#include "core/app_context.h"

namespace quorvane {
namespace {

const QString kSucceeded = QStringLiteral("操作成功！");

}  // namespace

// The outcome of an insert attempt: the record went in (with this key), or the key exists.
struct RecordEditor::Written {
  bool inserted = false;
  qint64 rowKey = -1;
  QString key;  // the key it went in under: another number than shown when that was taken
};

RecordEditor::RecordEditor(AppContext& ctx, RecordEditorConfig config, QWidget* parent)
    : ScreenWindow(ctx, config.title, config.windowButtons, parent),
      config_(std::move(config)),
      table_(tableDef(config_.table)) {
  tableCursor_ = new RecordCursor(ctx.store(), table_, this);
  navCursor_ = tableCursor_;
  shown_ = tableCursor_;

  inputs_ = new RecordInputs(ctx, table_, config_.frameCaption, config_.inputs, this);
  auto* commands = new QGroupBox(this);
  buildCommands(commands);
  setExitButton(commands_->exitButton());  // a close by the window manager leaves as the exit button does
  navigation_ = new NavigationGroup(ctx, {config_.navigationCaptions, !config_.deviations.previousWithoutBox}, this);
  navigation_->setCursor(tableCursor_);
  connect(navigation_, &NavigationGroup::stepped, this, [this] {
    shown_ = navCursor_;
    showRecord();
    followInBrowse(false);
  });
  connect(navigation_, &NavigationGroup::heldStep, this, &RecordEditor::turnOffModifyAndDelete);
  if (config_.deviations.endWithoutRecordClosesModify) connect(navigation_, &NavigationGroup::endWithoutRecord, this,
            &RecordEditor::turnOffModifyAndDelete);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(commands);
  bottom->addWidget(navigation_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(inputs_, 1);
  layout->addLayout(bottom);

  for (const QString& f : inputs_->fields()) {
    if (!inputs_->isMemo(f)) continue;
    inputs_->input(f)->installEventFilter(this);
    if (config_.leaveMemoToTarget)
      QWidget::setTabOrder(inputs_->input(f), pageDownTarget());
  }
  // Show record when the user comes back from another window of the program: another screen,
  // or one of this screen's other windows (the browse window, a chooser). The window's own
  // pop-ups (drop-down lists, menus) and its boxes and file dialogs are no such window: coming
  // back from them keeps the typed values.
  onReturnFromOtherWindow(this, [this] { cameBack(); });

  // Opening: browsing, inputs disabled, the lists read, the first record shown.
  setMode(Mode::Browsing);
  setEditing(false);
  readListFeeds();
  if (auto r = tableCursor_->first(); !r) fail(r.error());
  showRecord();
}

RecordEditor::~RecordEditor() = default;

void RecordEditor::setInputsArea(QWidget* area) {
  auto* column = static_cast<QBoxLayout*>(layout());
  column->removeWidget(inputs_);
  column->insertWidget(0, area, 1);
}

void RecordEditor::buildCommands(QWidget* box) {
  auto* row = new QHBoxLayout(box);
  if (config_.style == EditorStyle::Toggling) commands_ = std::make_unique<TogglingCommands>(*this);
  else commands_ = std::make_unique<SixButtonCommands>(*this);
  commands_->build(box, row);
  for (const ExtraButton& extra : config_.extraButtons)
    addCommandButton(box, row, extra.caption, [this, clicked = extra.clicked] { clicked(*this); });
}

void RecordEditor::readListFeeds() {
  for (const ListFeed& feed : config_.listFeeds) {
    auto values = fieldValues(ctx_.store(), Select(feed.table), feed.field);
    if (!values) return fail(values.error());
    inputs_->setListValues(feed.input, values.value());
  }
}

void RecordEditor::cameBack() {
  readListFeeds();
  if (config_.deviations.noReloadOnActivation) return;
  if (auto r = shown_->reload(); !r) fail(r.error());
  showRecord();
}

void RecordEditor::setNotFound(bool notFound) {
  notFound_ = notFound;
  navigation_->setHeld(notFound);
  if (!notFound) return;
  turnOffModifyAndDelete();
  navigation_->setEnabled(false);
}

void RecordEditor::turnOffModifyAndDelete() {
  commands_->modifyButton()->setEnabled(false);
  commands_->deleteButton()->setEnabled(false);
}

void RecordEditor::showBrowsing() {
  setMode(Mode::Browsing);
  commands_->modifyButton()->setEnabled(true);
  commands_->deleteButton()->setEnabled(true);
  navigation_->setEnabled(true);
  navigation_->enableAll();
}

QPushButton* RecordEditor::commandButton(const QString& caption) const {
  for (QPushButton* b : commands_->buttons())
    if (b->text() == caption) return b;
  return nullptr;
}

StoreResult<bool> RecordEditor::showSelection(const Condition& where, const QString& orderField) {
  auto any = records::exists(ctx_.store(), table_, where);
  if (!any || !any.value()) return any;
  if (editing_) cancel();  // a new selection ends an unfinished entry; nothing is saved
  if (!selection_) selection_ = new RecordCursor(ctx_.store(), table_, this);
  selection_->setSelection(where, orderField);
  if (auto r = selection_->first(); !r) return r.error();
  navCursor_ = selection_;
  navigation_->setCursor(selection_);
  navigation_->enableAll();
  showFrom(true);
  followInBrowse(false);
  return true;
}

void RecordEditor::reformSelection() {
  if (!selection_) return;
  // The selection is a condition, not a copy: records added to it or moved out of it by the
  // write are met on the next step; only the place has to be found again.
  if (auto r = selection_->reload(); !r) fail(r.error());
}

void RecordEditor::showFrom(bool selection) {
  shown_ = selection ? navCursor_ : tableCursor_;
  showRecord();
}

void RecordEditor::showRecord() {
  inputs_->show(shown_->current().value_or(Record()));
  update();
}

// After a save, whatever its outcome: the editing ends, the selection is formed again, the
// screen and an open browse window learn of the write.
void RecordEditor::savingEnded() {
  leaveEditing();
  reformSelection();
  afterWrite(Write::Saved);
  navigationAfterWrite();
  followInBrowse(true);
}

// After a write the navigation is that of the browsing state, whatever its buttons showed
// before (all four off after "下一个" on an empty table, for instance): the four are on, and a
// step at either end gives its box and turns its side off, as at opening.
void RecordEditor::navigationAfterWrite() {
  if (navigation_->isEnabled()) navigation_->enableAll();
}

// An open browse window keeps up with this window: read again after a write, its highlight on
// the record shown here after every step.
void RecordEditor::followInBrowse(bool readAgain) {
  if (browse_) browse_->follow(shown_->currentRowKey(), readAgain);
}

QString RecordEditor::key() const { return inputs_->value(table_.key).toString(); }

void RecordEditor::fail(const StoreError& error) { ctx_.reportError(this, error); }

QString RecordEditor::questionTitle() const {
  return config_.questionTitle.isEmpty() ? windowTitle() : config_.questionTitle;
}

void RecordEditor::focusInput(const QString& field) {
  giveFocus(inputs_->input(field.isEmpty() ? inputs_->fields().value(0) : field));
}

QWidget* RecordEditor::saveButton() const { return commands_->saveButton(); }

// Where PageDown in an edit box goes: the screen's target input (a picture's "追加图片"), or save.
QWidget* RecordEditor::pageDownTarget() const {
  if (config_.pageDownTarget.isEmpty()) return saveButton();
  if (PictureBox* p = inputs_->picture(config_.pageDownTarget)) return p->addButton();
  return inputs_->input(config_.pageDownTarget);
}

// --- states ---

void RecordEditor::setMode(Mode mode) {
  mode_ = mode;
  commands_->showMode(mode);
  const bool navigate = mode != Mode::Adding || config_.navigateWhileAdding.value_or(commands_->navigatesWhileAdding());
  if (!navigate) {
    navigation_->setEnabled(false);
  } else if (!navigation_->isEnabled()) {
    navigation_->setEnabled(true);
    navigation_->enableAll();
  }
  emit modeChanged(mode);
}

void RecordEditor::setEditing(bool editing) {
  editing_ = editing;
  inputs_->setInputsEnabled(editing);
  if (!editing) givenNumber_.clear();
}

void RecordEditor::enterEditing(Mode mode) {
  setMode(mode);
  setEditing(true);
  const bool keyOpen = mode == Mode::Adding && config_.key != KeyProduction::Generated;
  inputs_->setInputEnabled(table_.key, keyOpen);
  if (mode == Mode::Modifying)
    for (const QString& f : config_.deviations.closedWhileModifying) inputs_->setInputEnabled(f, false);
}

void RecordEditor::leaveEditing() {
  shown_ = tableCursor_;
  showRecord();
  setEditing(false);
  setMode(Mode::Browsing);
}

// --- operations ---

void RecordEditor::add() {
  if (commands_->toggles() && mode_ != Mode::Browsing) return save();
  QString number;
  if (config_.key == KeyProduction::Generated) {
    auto next = records::nextNumber(ctx_.store(), table_, config_.prefix);
    if (!next) return fail(next.error());
    number = next.value();
  }
  enterEditing(Mode::Adding);
  Record presets = config_.presets;
  for (const QString& f : config_.presetToday) presets.insert(f, ctx_.clock().today());
  inputs_->reset(presets);
  if (!number.isEmpty()) {
    inputs_->setValue(table_.key, number);
    givenNumber_ = number;
  }
  focusInput(config_.firstInput);
  startedAdding();
}

void RecordEditor::modify() {
  if (commands_->toggles() && mode_ != Mode::Browsing) return cancel();
  enterEditing(Mode::Modifying);
  if (!config_.firstModifyInput.isEmpty()) return focusInput(config_.firstModifyInput);
  for (const QString& f : inputs_->fields())
    if (QWidget* w = inputs_->input(f); w->isEnabled() && w->focusPolicy() != Qt::NoFocus) return giveFocus(w);
}

void RecordEditor::cancel() {
  if (auto r = tableCursor_->reload(); !r) fail(r.error());
  leaveEditing();
  followInBrowse(false);
}

bool RecordEditor::readInputs(Record& values) {
  const InputValues read = inputs_->read();
  if (!read.badInput.isEmpty()) {
    // A date that is no date cannot be stored; the user corrects it and saves again.
    QString caption = read.badInput;
    caption.remove(QChar(0xFF1A)).remove(QLatin1Char(' '));
    ctx_.dialogs().exclamation(this, QStringLiteral("操作失败"),
                               QStringLiteral("“%1”不是有效的日期，请按“月.日.年”输入，例如 03.22.03。").arg(caption));
    for (const QString& f : inputs_->fields())
      if (inputs_->labelOf(f) == read.badInput) focusInput(f);
    return false;
  }
  values = read.values;
  return true;
}

void RecordEditor::save() {
  if (mode_ == Mode::Browsing && commands_->toggles()) return;
  Record values;
  if (!readInputs(values)) return;
  commands_->save(values);
}

bool RecordEditor::missingRequired(const Record& values) const {
  for (const QString& f : config_.required) {
    const QVariant v = values.value(f);
    if (v.typeId() == QMetaType::QDate ? !v.toDate().isValid() : v.toString().trimmed().isEmpty()) return true;
  }
  return false;
}

// Inserts the record when its key is new (the record register renumbers a generated key taken
// meanwhile by another workstation), and moves the table's current record to it.
std::optional<RecordEditor::Written> RecordEditor::insertIfNew(Record values) {
  auto r = records::insertIfNew(ctx_.store(), table_, values, {givenNumber_, config_.prefix},
                                [this](const Record& record) { return insertRecord(record); });
  if (!r) return fail(r.error()), std::nullopt;
  if (!r.value().inserted) return Written{false, r.value().rowKey, r.value().key};
  if (auto moved = tableCursor_->moveToRowKey(r.value().rowKey); !moved) fail(moved.error());
  return Written{true, r.value().rowKey, r.value().key};
}

StoreResult<qint64> RecordEditor::insertRecord(const Record& values) {
  return records::insert(ctx_.store(), table_, recordToInsert(values));
}

StoreStatus RecordEditor::updateRecord(const QString& keyValue, const Record& values) {
  if (auto r = records::overwrite(ctx_.store(), table_, keyValue, values); !r) return r.error();
  return done();
}

bool RecordEditor::overwrite(qint64 rowKey, const QString& keyValue, const Record& values) {
  if (auto r = updateRecord(keyValue, values); !r) {
    fail(r.error());
    return false;
  }
  if (auto r = tableCursor_->moveToRowKey(rowKey); !r) fail(r.error());
  return true;
}

// Inserts a new key, or overwrites the record of an existing key after the question. False when
// the store failed: the editing then stays open with the typed values, so nothing is lost.
bool RecordEditor::writeRecord(const Record& values, const QString& question, const QString& saved, const QString& changed) {
  auto written = insertIfNew(values);
  if (!written) return false;
  if (written->inserted) {
    const QString shown = values.value(table_.key).toString();
    if (written->key == shown) {
      ctx_.dialogs().exclamation(this, kSucceeded, saved);
      return true;
    }
    // The number shown was given out meanwhile by another workstation: the operator may have
    // noted it already, so the box names both, and the window shows the number stored.
    inputs_->setValue(table_.key, written->key);
    ctx_.dialogs().exclamation(this, kSucceeded,
                               saved + QStringLiteral("（编号%1已被其他工作站使用，本记录的编号为%2）").arg(shown, written->key));
    return true;
  }
  if (!ctx_.dialogs().question(this, questionTitle(), question)) return true;
  if (!overwrite(written->rowKey, values.value(table_.key).toString(), values)) return false;
  ctx_.dialogs().exclamation(this, kSucceeded, changed);
  return true;
}

void RecordEditor::closeEvent(QCloseEvent* event) {
  if (browse_) browse_->hide();  // the browse window goes with its entry window
  ScreenWindow::closeEvent(event);
}

void RecordEditor::remove() {
  const QString shownKey = key();
  if (!ctx_.dialogs().question(this, questionTitle(), QStringLiteral("确定要删除吗？"))) {
    if (const QString& m = config_.deviations.declinedDeletionMessage; !m.isEmpty())
      ctx_.dialogs().exclamation(this, questionTitle(), m);
    return;
  }
  if (auto r = records::remove(ctx_.store(), table_, shownKey); !r) return fail(r.error());
  if (auto r = tableCursor_->reload(); !r) fail(r.error());
  shown_ = tableCursor_;
  showRecord();
  followInBrowse(true);  // the deleted record leaves the grid before the box is read
  ctx_.dialogs().exclamation(this, kSucceeded, QStringLiteral("删除完毕"));
  reformSelection();
  afterWrite(Write::Deleted);
  navigationAfterWrite();
  followInBrowse(false);
}

void RecordEditor::browse() {
  if (!browse_) browse_ = new BrowseWindow(ctx_, *tableCursor_, config_.browseTitle, this, config_.browseExitCaption);
  browse_->open();
}

void RecordEditor::exitScreen() { leave(); }

// --- window events ---

bool RecordEditor::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_PageDown) {
    if (QWidget* target = pageDownTarget()) {
      giveFocus(target);
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace quorvane
