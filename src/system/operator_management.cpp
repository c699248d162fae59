/*
 * Runs two cooperating windows over the operator table: one changes a password once the old one is
 * accepted, the other is a record editor that adds and changes operators. The password window
 * creates the editor in its constructor and works on the editor's tableCursor(), so paging here
 * changes the record shown there. In return the editor's operatorsChanged signal makes the
 * password window read its name list again. A password change takes two steps: checkOldPassword
 * keeps the accepted row key in acceptedOperator_, and changePassword writes to that key and goes
 * back to waiting. While the table is empty, the editor's save creates the administrator instead.
 */
#include "system/operator_management.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "data/formats.h"
#include "data/text_order.h"
#include "forms/inputs/focus.h"
#include "forms/inputs/inputs.h"
#include "forms/record_editor/record_cursor.h"
#include "registers/operators.h"
#include "core/app_context.h"

namespace quorvane {
namespace {

const QString kTitle = QStringLiteral("操作员管理");
const QString kFailed = QStringLiteral("操作失败！");

// The braces fill NewOperator by position, so the order number, name, password, level must match
// its declaration.
operators::NewOperator fromInputs(const Record& values) {
  return {values.value(operators::kNumber).toString(), values.value(operators::kName).toString(),
          values.value(operators::kPassword).toString(), values.value(operators::kLevel).toString()};
}

// Places the window beside the other one, right of it or else left of it; when neither side
// has room, the pair is centred on the screen side by side (the other window moves too).
void placeBeside(QWidget* window, QWidget* beside) {
  QScreen* screen = beside->screen() ? beside->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect other = beside->frameGeometry();
  const QSize size = window->frameGeometry().size();
  constexpr int gap = 12;
  // The top lines up with the other window's but is raised if the bottom would leave the screen:
  // in an area from 0 to 1039, a window 500 high beside one at 700 goes to 539. The inner qMax
  // keeps the upper bound from falling below the lower one when the window is taller than the
  // area, since qBound needs them in order.
  const int y = qBound(area.top(), other.top(), qMax(area.top(), area.bottom() - size.height()));
  if (other.right() + gap + size.width() <= area.right()) return window->move(other.right() + gap, y);
  if (other.left() - gap - size.width() >= area.left()) return window->move(other.left() - gap - size.width(), y);
  // With an area from 0 to 1279 and widths 700 and 500, the pair takes 1212, so left is 639 - 606
  // = 33 and the window goes to 33 + 712 = 745. If the pair is wider than the area, left stops at
  // the area's edge and the window is pulled back to overlap the other one rather than run off the
  // right side.
  const int left = qMax(area.left(), area.center().x() - (other.width() + gap + size.width()) / 2);
  beside->move(left, other.top());
  window->move(qMin(left + other.width() + gap, qMax(area.left(), area.right() - size.width())), y);
}

}  // namespace

// --- the operator window ---

RecordEditorConfig OperatorWindow::config() {
  using namespace operators;
  // Typing starts at the level for a new operator but at the name for an existing one, because the
  // level is closed while modifying.
  return {
      .style = EditorStyle::SixButton,
      .table = kTable,
      .title = "增删用户",
      .questionTitle = kTitle,
      .navigationCaptions = NavigationGroup::Captions::Symbols,
      .inputs = {
          {.label = "操作员编号：", .field = kNumber},
          {.label = "权限级别：", .field = kLevel},
          {.label = "操作员姓名：", .field = kName},
          {.label = "密码：", .field = kPassword, .kind = InputKind::Password},
      },
      .key = KeyProduction::Generated,
      .prefix = kPrefix,
      .firstInput = kLevel,
      .firstModifyInput = kName,
      .emptyKeyMessage = "操作员编号编号不能为空",
      .existsQuestion = "该操作员已经存在，要修改吗？",
      .exitWhileAdding = false,
      .exitWhileModifying = false,
      .windowButtons = WindowButtons::None,
      // A level is changed in 权限设置 only.
      .deviations = {.closedWhileModifying = {kLevel}},
  };
}

OperatorWindow::OperatorWindow(AppContext& ctx, QWidget* passwordWindow, HashCost cost)
    : RecordEditor(ctx, config(), passwordWindow), cost_(cost) {}

// Asks the store anew at each call, because another workstation may add an operator between the
// start of adding and the save. A failed read is reported and answered with false, so the callers
// go on as for a table that has operators.
bool OperatorWindow::firstStart() {
  auto empty = operators::none(ctx_.store());
  if (!empty) {
    ctx_.reportError(this, empty.error());
    return false;
  }
  return empty.value();
}

// The first operator is always the system administrator: no level is typed for it.
void OperatorWindow::startedAdding() {
  if (!firstStart()) return;
  inputs()->setValue(operators::kLevel, QString());
  inputs()->setInputEnabled(operators::kLevel, false);
  // config() names the level as the first input, but it has just been closed, so the focus has to
  // go to the name.
  giveFocus(inputs()->input(operators::kName));
}

// Takes the save over only while the table is empty; NotMine hands it back to the editor's
// ordinary course.
RecordEditor::OwnSave OperatorWindow::saveWithoutQuestion(const Record& values) {
  if (!firstStart()) return OwnSave::NotMine;
  auto added = operators::addAdministrator(ctx_.store(), fromInputs(values), cost_);
  if (!added) {
    ctx_.reportError(this, added.error());
    return OwnSave::Failed;
  }
  // Another workstation created the first operator meanwhile: the ordinary rules apply.
  if (!added.value()) return OwnSave::NotMine;
  // The administrator is already stored at this point, so a cursor that cannot move to the new row
  // is reported but the save still counts as done.
  if (auto moved = tableCursor().moveToRowKey(*added.value()); !moved) ctx_.reportError(this, moved.error());
  return OwnSave::Saved;
}

// True means the save must not go on, and the user has then been told why. An empty refusal text
// at the end means that no rule was broken.
bool OperatorWindow::refusesValues(const Record& values) {
  const QString level = values.value(operators::kLevel).toString();
  QString refusal;
  if (level == operators::kAdministratorLevel) {
    refusal = operators::kSecondAdministratorMessage;
  } else if (compareText(level, u"4") > 0) {
    refusal = operators::kLevelAboveFourMessage;
  } else if (!operators::isOrdinaryLevel(level)) {
    // An empty level, "0" or a sign: a new operator needs a level that gives it rights; an
    // existing one keeps the level it has (the level is not typed while modifying).
    auto existing = operators::operatorNumbered(ctx_.store(), values.value(operators::kNumber).toString());
    // Without an answer from the store it is unknown whether the operator is new, so the save is
    // refused instead of guessing.
    if (!existing) {
      ctx_.reportError(this, existing.error());
      return true;
    }
    if (!existing.value()) refusal = operators::unlistedLevelMessage();
  }
  if (refusal.isEmpty()) return false;
  ctx_.dialogs().exclamation(this, kFailed, refusal);
  return true;
}

StoreResult<qint64> OperatorWindow::insertRecord(const Record& values) {
  return operators::addOperator(ctx_.store(), fromInputs(values), cost_);
}

StoreStatus OperatorWindow::updateRecord(const QString& key, const Record& values) {
  operators::NewOperator op = fromInputs(values);
  // The number comes from the key handed in and not from the inputs, so the update is aimed at the
  // record being edited whatever the number box holds.
  op.number = key;
  return operators::updateOperator(ctx_.store(), op, cost_);
}

// --- the password window ---

OperatorManagement::OperatorManagement(AppContext& ctx, HashCost cost)
    : ScreenWindow(ctx, kTitle, WindowButtons::None), cost_(cost) {
  const TableDef& table = tableDef(operators::kTable);
  operatorBox_ = new QComboBox(this);
  operatorBox_->setEditable(true);
  // Return in an editable box would otherwise add the typed text to the list, which is to hold
  // only the names that readNames puts there.
  operatorBox_->setInsertPolicy(QComboBox::NoInsert);
  operatorBox_->setCompleter(nullptr);  // the name is looked up as typed, never completed
  limitToCharacters(operatorBox_->lineEdit(), table.field(operators::kName)->width);
  operatorBox_->setMinimumWidth(200);
  auto passwordBox = [&] {
    QLineEdit* box = makeTextBox(*table.field(operators::kPassword), this);
    showAsPassword(box);
    box->setMinimumWidth(200);
    return box;
  };
  oldBox_ = passwordBox();
  newBox_ = passwordBox();
  confirmBox_ = passwordBox();

  auto* grid = new QGridLayout;
  int row = 0;
  // Only the first entry spells out its type; the others are converted to the same pair, which
  // also turns the different box pointers into QWidget*.
  for (auto [caption, box] : {std::pair<const char*, QWidget*>{"请选择操作员：", operatorBox_},
                              {"请输入密码：", oldBox_},
                              {"请输入新密码：", newBox_},
                              {"请确认新密码：", confirmBox_}}) {
    auto* label = new QLabel(QString::fromUtf8(caption), this);
    label->setBuddy(box);
    box->setAccessibleName(label->text());
    grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(box, row, 1);
    ++row;
  }

  auto makeButton = [this](const QString& caption, void (OperatorManagement::*slot)()) {
    auto* b = new QPushButton(caption, this);
    // In a dialog, Return in a text box could otherwise press one of these buttons.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  operatorsButton_ = makeButton(QStringLiteral("增删用户"), &OperatorManagement::showOperatorWindow);
  changeButton_ = makeButton(QStringLiteral("修改密码"), &OperatorManagement::changePassword);
  checkButton_ = makeButton(QStringLiteral("密码确定"), &OperatorManagement::checkOldPassword);
  exitButton_ = new QPushButton(QStringLiteral("×退出"), this);
  exitButton_->setAutoDefault(false);
  connect(exitButton_, &QPushButton::clicked, this, &QWidget::close);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {operatorsButton_, changeButton_, checkButton_, exitButton_}) buttons->addWidget(b);
  buttons->addStretch();

  auto* note = new QGroupBox(QStringLiteral(" 说  明 "), this);
  auto* noteText = new QLabel(QStringLiteral("在本对话框中，您可以修改自己的密码。\n"
                                             "如果您是系统管理员，那么您还可以为本系统增加新用户以及设置他们的密码，"
                                             "或者删除不再使用本系统的用户。"),
                              note);
  noteText->setWordWrap(true);
  (new QVBoxLayout(note))->addWidget(noteText);

  auto* top = new QHBoxLayout;
  top->addLayout(grid, 1);
  top->addSpacing(12);
  top->addLayout(buttons);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top);
  outer->addWidget(note);
  setMinimumWidth(460);

  // Key presses may arrive at the operator box or at the line edit inside it, so both are watched;
  // the old password box is watched for losing the focus.
  for (QObject* o : {static_cast<QObject*>(operatorBox_), static_cast<QObject*>(operatorBox_->lineEdit()),
                     static_cast<QObject*>(oldBox_)})
    o->installEventFilter(this);

  // Opening: the counter at 0, the new password boxes closed until an old password is given.
  ctx.processValues().passwordFailures = 0;
  // The editor has to exist before the name is filled in below, since its cursor supplies the
  // current operator.
  operators_ = new OperatorWindow(ctx, this, cost);
  connect(operators_, &OperatorWindow::operatorsChanged, this, &OperatorManagement::readNames);
  readNames();
  if (const auto& current = operators_->tableCursor().current())
    operatorBox_->setEditText(current->value(operators::kName).toString());
  waitForOldPassword();
  operatorBox_->setEnabled(true);
  oldBox_->setEnabled(true);
  auto empty = operators::none(ctx.store());
  if (!empty) ctx.reportError(this, empty.error());
  // Only noted here, because the operator window is placed by this window's frame and so has to
  // wait for showEvent. A failed read counts as a table that is not empty.
  showOperatorsAtOnce_ = empty && empty.value();
}

void OperatorManagement::showEvent(QShowEvent* event) {
  ScreenWindow::showEvent(event);
  // The flag is cleared before the window opens, so a later show event does not open it again.
  if (!showOperatorsAtOnce_) return;
  showOperatorsAtOnce_ = false;  // the first start: the operator window beside this one at once
  showOperatorWindow();
}

// The names in the operator box, in the table's order; the text the box shows stays.
void OperatorManagement::readNames() {
  auto names = operators::operatorNames(ctx_.store());
  // A failed read leaves the old list in place.
  if (!names) return ctx_.reportError(this, names.error());
  // clear() empties the text, and the first addItem() on an empty box selects that item. The text
  // is therefore saved first and put back after the index is set to -1.
  const QString shown = operatorBox_->currentText();
  operatorBox_->clear();
  for (const operators::ListedName& n : names.value()) operatorBox_->addItem(n.name);
  operatorBox_->setCurrentIndex(-1);
  operatorBox_->setEditText(shown);
}

// The state that waits for an operator and the old password.
void OperatorManagement::waitForOldPassword() {
  // With -1, changePassword returns at once until another check succeeds. The operator box and the
  // old password box are not touched here: the constructor and changePassword open them
  // themselves.
  acceptedOperator_ = -1;
  newBox_->setEnabled(false);
  confirmBox_->setEnabled(false);
  changeButton_->setEnabled(false);
  checkButton_->setEnabled(true);
  operatorsButton_->setEnabled(true);
}

// PageDown / PageUp in the operator box: the next / previous operator of the table becomes
// current (the operator window shows it when it is next active) and its name is shown.
void OperatorManagement::step(bool forward) {
  RecordCursor& cursor = operators_->tableCursor();
  auto moved = forward ? cursor.next() : cursor.previous();
  if (!moved) return ctx_.reportError(this, moved.error());
  // A step in either direction that ends on no record falls back to the first one. If there is
  // still no current record after that, the box keeps its text.
  if (!cursor.hasCurrent()) {
    if (auto first = cursor.first(); !first) return ctx_.reportError(this, first.error());
  }
  if (const auto& current = cursor.current()) {
    operatorBox_->setEditText(current->value(operators::kName).toString());
    operators_->showRecord();
  }
}

bool OperatorManagement::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == operatorBox_ || watched == operatorBox_->lineEdit())) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
      step(key == Qt::Key_PageDown);
      // Consuming the key keeps the combo box from also paging through its own list.
      return true;
    }
  }
  // Leaving the old password box within the window: on to "密码确定". Focus lost to a box,
  // a pop-up or another window is no leaving.
  if (event->type() == QEvent::FocusOut && watched == oldBox_ && oldBox_->isEnabled()) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      checkButton_->setEnabled(true);
      changeButton_->setEnabled(false);
      checkButton_->setFocus(Qt::OtherFocusReason);
    }
  }
  return ScreenWindow::eventFilter(watched, event);
}

// Unknown names and wrong passwords add to the same counter, so two unknown names and one wrong
// password make three failures and close the window. Success opens the new password boxes for
// changePassword.
void OperatorManagement::checkOldPassword() {
  ProcessValues& shared = ctx_.processValues();
  // Whatever the path, the comparison mode is left at prefix.
  struct PrefixAtEnd {
    ProcessValues& s;
    ~PrefixAtEnd() { s.compareMode = CompareMode::Prefix; }
  } prefixAtEnd{shared};

  auto found = operators::operatorNamed(ctx_.store(), operatorBox_->currentText());
  // A failed read returns before the counter, so a store error is not held against the user.
  if (!found) return ctx_.reportError(this, found.error());
  const std::optional<Record>& op = found.value();
  if (!op) {
    ++shared.passwordFailures;
    if (ctx_.dialogs().question(this, kTitle, QStringLiteral("操作员错误，请重新输入！"))) {
      operatorBox_->setEditText(QString());
      giveFocus(operatorBox_);
    }
    // Declining the question leaves the window open here; only the third failure closes it.
    if (shared.passwordFailures >= 3) close();
    return;
  }
  if (!operators::passwordMatches(*op, oldBox_->text())) {
    ++shared.passwordFailures;
    const bool again = ctx_.dialogs().question(this, kTitle, QStringLiteral("原密码错误，请重新输入！"));
    if (again) {
      oldBox_->clear();
      giveFocus(oldBox_);
    }
    // The third failure closes the window whatever the answer was. On the first and second, "yes"
    // empties the box for another try and "no" closes the window.
    if (shared.passwordFailures >= 3) {
      ctx_.dialogs().exclamation(this, kFailed, QStringLiteral("对不起，您无权修改密码！"));
      close();
    } else if (!again) {
      close();
    }
    return;
  }
  // changePassword writes to this row key and does not look the name up again. The operator box is
  // closed below so that the name shown stays that of the accepted operator.
  acceptedOperator_ = op->value(kRowKey).toLongLong();
  operatorsButton_->setEnabled(true);
  changeButton_->setEnabled(true);
  checkButton_->setEnabled(false);
  // These boxes must be open before giveFocus, since a disabled widget cannot take the focus.
  newBox_->setEnabled(true);
  confirmBox_->setEnabled(true);
  oldBox_->setEnabled(false);
  operatorBox_->setEnabled(false);
  giveFocus(newBox_);
}

void OperatorManagement::changePassword() {
  if (acceptedOperator_ < 0) return;
  // Both boxes are opened in advance for the successful end; each failing path returns through
  // tryAgain, which closes them again and keeps acceptedOperator_ for the next try.
  operatorBox_->setEnabled(true);
  oldBox_->setEnabled(true);
  auto tryAgain = [this] {
    operatorBox_->setEnabled(false);
    oldBox_->setEnabled(false);
    giveFocus(newBox_);
  };
  // Trimming serves only this test, which refuses a password made of blanks; the text is handed to
  // the store as typed.
  if (newBox_->text().trimmed().isEmpty()) {
    ctx_.dialogs().exclamation(this, kTitle, QStringLiteral("请输入新密码！"));
    return tryAgain();
  }
  if (!sameApartFromTrailingBlanks(newBox_->text(), confirmBox_->text())) {
    ctx_.dialogs().exclamation(this, kTitle, QStringLiteral("新密码输入有误，请重新输入！"));
    // A mismatch does not tell which of the two was mistyped, so both are emptied.
    newBox_->clear();
    confirmBox_->clear();
    return tryAgain();
  }
  if (auto stored = operators::changePassword(ctx_.store(), acceptedOperator_, newBox_->text(), cost_); !stored) {
    ctx_.reportError(this, stored.error());  // nothing changed; the typed passwords stay for another try
    return tryAgain();
  }
  ctx_.dialogs().exclamation(this, kTitle, QStringLiteral("密码修改成功！"));
  oldBox_->clear();
  newBox_->clear();
  confirmBox_->clear();
  waitForOldPassword();
  // The cursor still holds the record as read before the change, so it is reloaded before the
  // operator window shows it again. The password is already stored, and a failed reload is only
  // reported.
  if (auto r = operators_->tableCursor().reload(); !r) ctx_.reportError(this, r.error());
  operators_->showRecord();
}

void OperatorManagement::showOperatorWindow() {
  operators_->show();
  if (!placed_) {  // first shown beside this window; later where the user left it
    placed_ = true;
    // Once both windows have their frames from the window manager.
    QTimer::singleShot(0, operators_, [this] { placeBeside(operators_, this); });
  }
  // show() does nothing for a window that is already visible, so these calls bring it forward when
  // the button is pressed again.
  operators_->raise();
  operators_->activateWindow();
}

QUORVANE_SCREEN(screen::kOperators, OperatorManagement);

}  // namespace quorvane
