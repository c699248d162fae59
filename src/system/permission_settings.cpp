#include "system/permission_settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/inputs/focus.h"
#include "forms/inputs/inputs.h"
#include "core/app_context.h"
#include "shell/departments.h"
#include "registers/operators.h"

namespace quorvane {
namespace {
const QString kBoxTitle = QStringLiteral("权限管理");
const QString kLocked = QStringLiteral("权限不可修改");
}  // namespace

PermissionSettings::PermissionSettings(AppContext& ctx)
    : ScreenWindow(ctx, QStringLiteral("权限设置"), WindowButtons::Close) {
  const TableDef& table = tableDef(operators::kTable);
  list_ = new QListWidget(this);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setMinimumSize(180, 220);
  auto* listLabel = new QLabel(QStringLiteral("操作员姓名："), this);
  listLabel->setBuddy(list_);
  list_->setAccessibleName(listLabel->text());

  auto* rightsBox = new QGroupBox(this);
  auto* rightsLayout = new QVBoxLayout(rightsBox);
  for (const Department& d : departments()) {
    if (!d.right) continue;
    auto* box = new QCheckBox(d.caption, rightsBox);
    connect(box, &QCheckBox::clicked, this, &PermissionSettings::rightClicked);
    rightsLayout->addWidget(box);
    rights_ << box;
  }
  level_ = makeTextBox(*table.field(operators::kLevel), this);
  level_->setMaximumWidth(60);
  auto* levelLabel = new QLabel(QStringLiteral("权限级别："), this);
  levelLabel->setBuddy(level_);
  level_->setAccessibleName(levelLabel->text());
  connect(level_, &QLineEdit::textEdited, this, &PermissionSettings::levelTyped);

  confirm_ = new QPushButton(QStringLiteral("确 定"), this);
  cancel_ = new QPushButton(QStringLiteral("取 消"), this);
  exit_ = new QPushButton(QStringLiteral("退出权限设置"), this);
  for (QPushButton* b : {confirm_, cancel_, exit_}) b->setAutoDefault(false);
  connect(confirm_, &QPushButton::clicked, this, &PermissionSettings::confirm);
  connect(cancel_, &QPushButton::clicked, this, &PermissionSettings::cancel);
  connect(exit_, &QPushButton::clicked, this, &QWidget::close);

  auto* left = new QVBoxLayout;
  left->addWidget(listLabel);
  left->addWidget(list_, 1);
  auto* levelRow = new QHBoxLayout;
  levelRow->addWidget(levelLabel);
  levelRow->addWidget(level_);
  levelRow->addStretch();
  auto* right = new QVBoxLayout;
  right->addWidget(rightsBox);
  right->addLayout(levelRow);
  right->addStretch();
  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addLayout(right);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {confirm_, cancel_, exit_}) buttons->addWidget(b);
  buttons->addStretch();
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top, 1);
  outer->addLayout(buttons);

  // Choosing a row (by mouse or keys) chooses that operator.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row < rowKeys_.size() && rowKeys_[row] != current_) choose(row);
  });
  // Back from another window of the program: the list is read again and the stored values are
  // shown (a pending change leaves the boxes, the buttons stay). A box, drop-down or menu of
  // this window's own is no such return.
  onReturnFromOtherWindow(this, [this] {
    readOperators();
    showStored();
  });

  // Opening: nothing editable, "取 消" off, the first operator current.
  setEditable(false);
  cancel_->setEnabled(false);
  confirm_->setEnabled(true);
  exit_->setEnabled(true);
  readOperators();
  showStored();
}

// The list of every operator in stored order; the current operator stays current while it
// exists, else the first one is.
void PermissionSettings::readOperators() {
  auto names = operators::operatorNames(ctx_.store());
  if (!names) return ctx_.reportError(this, names.error());
  const QSignalBlocker quiet(list_);
  list_->clear();
  rowKeys_.clear();
  for (const operators::ListedName& n : names.value()) {
    list_->addItem(n.name);
    rowKeys_ << n.rowKey;
  }
  int row = static_cast<int>(rowKeys_.indexOf(current_));
  if (row < 0 && !rowKeys_.isEmpty()) row = 0;
  current_ = row < 0 ? -1 : rowKeys_[row];
  list_->setCurrentRow(row);
}

QString PermissionSettings::storedLevel() const {
  if (current_ < 0) return {};
  auto op = operators::operatorAt(ctx_.store(), current_);
  return op && op.value() ? op.value()->value(operators::kLevel).toString() : QString();
}

// The check boxes and the level box take the current operator's stored values.
void PermissionSettings::showStored() {
  std::optional<Record> op;
  if (current_ >= 0) {
    auto found = operators::operatorAt(ctx_.store(), current_);
    if (!found) return ctx_.reportError(this, found.error());
    op = found.value();
  }
  const Rights held = op ? rightsOf(*op) : Rights();
  int i = 0;
  for (const Department& d : departments())
    if (d.right) rights_[i++]->setChecked(held.has(*d.right));
  level_->setText(op ? op->value(operators::kLevel).toString() : QString());
}

void PermissionSettings::setEditable(bool editable) {
  editable_ = editable;
  for (QCheckBox* box : rights_) box->setEnabled(editable);
  level_->setEnabled(editable);
}

void PermissionSettings::setPending(bool pending) {
  pending_ = pending;
  exit_->setEnabled(!pending);
  if (pending) {
    confirm_->setEnabled(true);
    cancel_->setEnabled(true);
  }
}

void PermissionSettings::choose(int row) {
  current_ = rowKeys_[row];
  showStored();
  const QString level = level_->text().trimmed();
  if (level == operators::kAdministratorLevel) {
    ctx_.dialogs().exclamation(this, kBoxTitle, kLocked);
    setEditable(false);
  } else if (level == QLatin1String("2") || level == QLatin1String("3")) {
    ctx_.dialogs().exclamation(this, kBoxTitle, kLocked);
    setEditable(false);
    level_->setEnabled(true);  // the rights follow the level: only the level can be changed
  } else if (level == QLatin1String("4")) {
    setEditable(true);
  }
  // any other stored level: the enabling stays as it was
}

void PermissionSettings::rightClicked() { setPending(true); }

void PermissionSettings::levelTyped(const QString& text) {
  setPending(true);
  const int value = operators::levelValue(text);
  if (value == 1) {
    setEditable(false);
    ctx_.dialogs().exclamation(this, kBoxTitle, operators::kSecondAdministratorMessage);
    level_->clear();
  } else if (value == 2 || value == 3) {
    setEditable(false);
    level_->setEnabled(true);
  } else if (value == 4) {
    setEditable(true);
  } else if (value > 4) {
    ctx_.dialogs().exclamation(this, QStringLiteral("操作失败！"), operators::kLevelAboveFourMessage);
    level_->setText(storedLevel());
    giveFocus(level_);
  }
}

void PermissionSettings::confirm() {
  const QString level = level_->text().trimmed();
  Rights chosen;
  int i = 0;
  for (const Department& d : departments())
    if (d.right) chosen.set(*d.right, rights_[i++]->isChecked());
  if (!ctx_.dialogs().question(this, kBoxTitle, QStringLiteral("确定要保存吗？"))) return;
  // The administrator's level, an emptied level box or a sign store nothing: the user is told,
  // and the change stays pending to be corrected or dropped with "取 消".
  if (current_ < 0 || !operators::isOrdinaryLevel(level)) {
    ctx_.dialogs().exclamation(this, QStringLiteral("操作失败！"), operators::unlistedLevelMessage());
    return;
  }
  if (auto written = operators::setLevelAndRights(ctx_.store(), current_, level, chosen); !written) {
    ctx_.reportError(this, written.error());  // nothing written; the change stays pending
    return;
  }
  ctx_.dialogs().exclamation(this, QStringLiteral("操作成功！"), QStringLiteral("数据保存完毕"));
  showStored();
  pending_ = false;
  confirm_->setEnabled(false);
  cancel_->setEnabled(false);
  exit_->setEnabled(true);
}

void PermissionSettings::cancel() {
  showStored();
  const QString level = level_->text().trimmed();
  if (level == QLatin1String("2") || level == QLatin1String("3")) setEditable(false);
  else if (level == QLatin1String("4")) setEditable(true);
  level_->setEnabled(true);
  pending_ = false;
  exit_->setEnabled(true);  // "确 定" and "取 消" keep their state
}

// While a change is pending the window is left only by "确 定" or "取 消" first, as its exit
// button says; the program's shutdown closes it all the same.
void PermissionSettings::closeEvent(QCloseEvent* event) {
  if (pending_ && event->spontaneous()) return event->ignore();
  ScreenWindow::closeEvent(event);
}

QUORVANE_SCREEN(screen::kPermissions, PermissionSettings);

}  // namespace quorvane
