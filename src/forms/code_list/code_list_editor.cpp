#include "forms/code_list/code_list_editor.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "data/formats.h"
#include "data/grid_model.h"
#include "forms/generation/generation_window.h"  // addLabelled
#include "forms/inputs/focus.h"
#include "forms/inputs/inputs.h"
#include "forms/widgets/record_grid.h"
#include "registers/code_values.h"
#include "core/app_context.h"

namespace quorvane {
namespace {

const QString kAdd = QStringLiteral("添 加");
const QString kSave = QStringLiteral("保 存");
const QString kDelete = QStringLiteral("删 除");
const QString kCancel = QStringLiteral("取 消");

// A number column shown with all of its field's decimals, as its box shows it ("2.500" beside
// "0.125"), where the grid would drop trailing zeros.
class FieldDecimals : public QStyledItemDelegate {
 public:
  FieldDecimals(int decimals, QObject* parent) : QStyledItemDelegate(parent), decimals_(decimals) {}
  QString displayText(const QVariant& value, const QLocale&) const override {
    bool number = false;
    const double v = value.toString().toDouble(&number);
    return number ? formatNumber(v, decimals_) : value.toString();
  }

 private:
  int decimals_;
};
// The field's definition; a name the table lacks (reported at opening) gets a plain text field.
FieldDef fieldOf(const TableDef& table, const QString& name) {
  const FieldDef* f = table.field(name);
  return f ? *f : FieldDef{name};
}

QString withoutColon(QString caption) {
  while (caption.endsWith(QStringLiteral("：")) || caption.endsWith(QLatin1Char(':'))) caption.chop(1);
  return caption;
}

}  // namespace

CodeListEditor::CodeListEditor(AppContext& ctx, CodeListConfig config)
    : ScreenWindow(ctx, config.title), config_(std::move(config)), table_(tableDef(config_.table)) {
  if (config_.gridFields.isEmpty()) config_.gridFields = QStringList{config_.valueField};
  // Every field the list names must be one of its table's: a misspelling is said at opening.
  QStringList named = config_.gridFields;
  named << config_.valueField;
  for (const CodeListExtra& extra : config_.extras) named << extra.field;
  if (StoreStatus s = checkFieldNames(table_, named); !s) ctx.reportError(this, s.error());
  build();
  model_->setSelection(Select(table_), config_.gridFields);
  rebind();
}

CodeListEditor::~CodeListEditor() {
  // The inputs lose their focus while the window is taken apart; nothing may be written then.
  valueBox_->disconnect(this);
  for (const BoundNumber& n : numbers_) n.box->disconnect(this);
  for (const BoundTick& t : ticks_) t.box->disconnect(this);
}

void CodeListEditor::build() {
  auto* entryFrame = new QGroupBox(config_.entryFrame, this);
  auto* entryLayout = new QGridLayout(entryFrame);
  valueBox_ = makeTextBox(fieldOf(table_, config_.valueField), entryFrame);
  valueBox_->setMinimumWidth(220);
  addLabelled(entryLayout, 0, 0, config_.valueLabel, valueBox_);
  connect(valueBox_, &QLineEdit::editingFinished, this, &CodeListEditor::writePending);

  auto* tickRow = new QHBoxLayout;
  for (const CodeListExtra& extra : config_.extras) {
    if (extra.kind == CodeListExtra::Kind::Number) {
      auto* box = new NumericBox(fieldOf(table_, extra.field), entryFrame);
      addLabelled(entryLayout, entryLayout->rowCount(), 0, extra.caption, box);
      connect(box, &QLineEdit::editingFinished, this, &CodeListEditor::writePending);
      numbers_.push_back({box, extra.field});
    } else {
      auto* box = new QCheckBox(extra.caption, entryFrame);
      tickRow->addWidget(box);
      ticks_.push_back({box, extra.field});
      const BoundTick tick = ticks_.back();
      connect(box, &QCheckBox::toggled, this, [this, tick](bool on) { tickToggled(tick, on); });
    }
  }
  if (!ticks_.isEmpty()) {
    tickRow->addStretch();
    entryLayout->addLayout(tickRow, entryLayout->rowCount(), 0, 1, 2);
  } else {
    delete tickRow;  // a row no layout took: nothing else would free it
  }

  auto* listFrame = new QGroupBox(config_.listFrame, this);
  auto* listLayout = new QVBoxLayout(listFrame);
  model_ = new GridModel(ctx().sharedStore(), this);
  grid_ = makeRecordGrid(ctx_, model_, withoutColon(config_.listFrame), listFrame);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid_->setMinimumSize(320, 220);
  for (const CodeListExtra& extra : config_.extras) {
    const int column = config_.gridFields.indexOf(extra.field);
    if (extra.kind == CodeListExtra::Kind::Number && column >= 0)
      grid_->setItemDelegateForColumn(column, new FieldDecimals(table_.field(extra.field)->decimals, grid_));
  }
  listLayout->addWidget(grid_);
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& now) {
            if (!binding_ && now.isValid()) rowChosen(now.row());
          });

  addOrSaveButton_ = new QPushButton(kAdd, this);
  deleteOrCancelButton_ = new QPushButton(kDelete, this);
  connect(addOrSaveButton_, &QAbstractButton::clicked, this, &CodeListEditor::addOrSave);
  connect(deleteOrCancelButton_, &QAbstractButton::clicked, this, &CodeListEditor::deleteOrCancel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(addOrSaveButton_);
  buttons->addWidget(deleteOrCancelButton_);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(entryFrame);
  layout->addWidget(listFrame, 1);
  layout->addLayout(buttons);
}

QString CodeListEditor::valueText() const { return valueBox_->text().trimmed(); }

void CodeListEditor::setAdding(bool adding) {
  adding_ = adding;
  addOrSaveButton_->setText(adding ? kSave : kAdd);
  deleteOrCancelButton_->setText(adding ? kCancel : kDelete);
}

void CodeListEditor::addOrSave() {
  writePending();
  if (adding_) {  // 保 存: the value is already in the entry; nothing is checked
    setAdding(false);
    refreshGrid();
    showCurrentInGrid();
    return;
  }
  auto entry = codes::addBlankEntry(ctx().store(), table_);
  if (!entry) {
    reportFailure(entry.error(), QStringLiteral("暂时不能添加"));
    return;
  }
  setAdding(true);
  refreshGrid();
  bind(entry.value());
  // The new entry's numbers are 0 until typed; their boxes start empty.
  for (const BoundNumber& n : numbers_) {
    n.box->clear();
    n.box->setModified(false);
  }
  giveFocus(valueBox_);
}

void CodeListEditor::deleteOrCancel() {
  writePending();
  const QString value = valueText();
  if (adding_) {  // 取 消: delete by value, without a message
    setAdding(false);
    if (keptOnCancel(value)) deleteBlankEntries(QStringLiteral("暂时不能删除"));
    else deleteByValue(value);
    rebind();
    return;
  }
  if (!approveDeletion(value)) return;
  const qint64 asked = current_;
  const bool deleted = deleteByValue(value);
  rebind();
  if (!deleted) return;
  // The entry the user asked to delete is gone unless its stored value is not what the box
  // showed (text another program wrote that this program cannot show as it is stored).
  if (asked >= 0) {
    auto left = codes::entryAt(ctx().store(), table_, asked);
    if (!left) return reportFailure(left.error(), QStringLiteral("暂时不能读取"));
    if (left.value()) {
      ctx().dialogs().exclamation(
          this, QStringLiteral("操作失败"),
          QStringLiteral("“%1”未能删除：这一条目存放的内容与显示的不同（其中可能有本程序无法显示的字符）。")
              .arg(value));
      return;
    }
  }
  // Said whether or not other entries matched, and for an empty list too.
  ctx().dialogs().exclamation(this, QStringLiteral("操作成功！"), QStringLiteral("删除完毕"));
}

bool CodeListEditor::approveDeletion(const QString&) { return true; }

bool CodeListEditor::keptOnCancel(const QString&) const { return false; }

QString CodeListEditor::renameRefusal(const QString&, const QString&) const { return {}; }

bool CodeListEditor::valueChangeApproved() {
  if (!valueBox_->isModified()) return false;
  const QString stored = shown_.value(config_.valueField).toString().trimmed();
  const QString typed = valueText();
  const QString refusal = current_ < 0 || stored == typed ? QString() : renameRefusal(stored, typed);
  if (refusal.isEmpty()) return true;
  // The box shows the entry again before the box is told, so that leaving the box for the
  // message writes nothing.
  valueBox_->setText(stored);
  valueBox_->setModified(false);
  ctx().dialogs().exclamation(this, QStringLiteral("操作失败"), refusal);
  return false;
}

bool CodeListEditor::deleteByValue(const QString& value) {
  // One exclusive write: the matching entries and the blank ones go together, and their space
  // is given back at once.
  return removed(codes::removeValue(ctx().store(), table_, config_.valueField, value), QStringLiteral("暂时不能删除"));
}

bool CodeListEditor::deleteBlankEntries(const QString& whenBusy) {
  return removed(codes::removeBlankEntries(ctx().store(), table_, config_.valueField), whenBusy);
}

bool CodeListEditor::removed(const StoreResult<int>& result, const QString& whenBusy) {
  if (!result) reportFailure(result.error(), whenBusy);
  return result.ok();
}

void CodeListEditor::rebind() {
  refreshGrid();
  auto first = codes::firstEntry(ctx().store(), table_);
  if (!first) reportFailure(first.error(), QStringLiteral("暂时不能读取"));
  bind(first ? first.value() : std::nullopt);
}

void CodeListEditor::bind(const std::optional<Record>& entry) {
  shown_ = entry ? *entry : blankRecord(table_);
  current_ = entry ? entry->value(kRowKey).toLongLong() : -1;
  valueBox_->setText(shown_.value(config_.valueField).toString().trimmed());
  valueBox_->setModified(false);
  for (const BoundTick& t : ticks_) {
    const QSignalBlocker quiet(t.box);
    t.box->setChecked(shown_.value(t.field).toDouble() != 0);
  }
  for (const BoundNumber& n : numbers_) {
    n.box->setValue(shown_.value(n.field).toDouble());
    n.box->setModified(false);
  }
  showCurrentInGrid();
}

void CodeListEditor::refreshGrid() {
  binding_ = true;  // the grid's current row moves while it is read again: no entry is chosen
  model_->refresh();
  binding_ = false;
}

void CodeListEditor::showCurrentInGrid() {
  binding_ = true;
  const int row = current_ >= 0 ? model_->rowOfRowKey(current_) : -1;
  if (row >= 0) {
    const QModelIndex index = model_->index(row, 0);
    grid_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grid_->scrollTo(index);
  } else {
    grid_->selectionModel()->clear();
  }
  binding_ = false;
}

void CodeListEditor::rowChosen(int row) {
  const qint64 rowKey = model_->rowKeyAt(row);
  writePending();
  auto entry = codes::entryAt(ctx().store(), table_, rowKey);
  if (!entry) {
    reportFailure(entry.error(), QStringLiteral("暂时不能读取"));
    return;
  }
  if (!entry.value()) {  // deleted meanwhile by another workstation
    rebind();
    return;
  }
  bind(entry.value());
}

void CodeListEditor::writePending() {
  Record values;
  QVector<NumericBox*> typedNumbers;
  for (const BoundNumber& n : numbers_)
    if (n.box->isModified()) {
      values.insert(n.field, n.box->value());
      typedNumbers << n.box;
    }
  if (valueChangeApproved()) values.insert(config_.valueField, valueBox_->text());
  if (values.isEmpty()) return;
  if (current_ < 0) {  // an empty list: there is no entry to write to
    bind(std::nullopt);
    return;
  }
  if (!writeValues(values)) return;
  valueBox_->setModified(false);
  // A typed number is shown as stored (rounded to the field); an empty box stays empty.
  for (const BoundNumber& n : numbers_) {
    if (typedNumbers.contains(n.box) && !n.box->text().isEmpty()) n.box->setValue(shown_.value(n.field).toDouble());
    n.box->setModified(false);
  }
  refreshGrid();
  showCurrentInGrid();
}

bool CodeListEditor::writeValues(const Record& values) {
  auto changed = codes::changeEntry(ctx().store(), table_, current_, values);
  if (!changed) {
    reportFailure(changed.error(), QStringLiteral("暂时不能修改"));
    bind(shown_);  // the inputs show the entry as it is stored
    return false;
  }
  if (changed.value() == 0) {
    ctx().dialogs().exclamation(this, QStringLiteral("操作失败"),
                                QStringLiteral("这一条目已被其他用户删除，列表已重新读取。"));
    rebind();
    return false;
  }
  shown_.insert(values);
  return true;
}

void CodeListEditor::tickToggled(const BoundTick& tick, bool ticked) {
  if (current_ < 0) {  // nothing to tick in an empty list
    const QSignalBlocker quiet(tick.box);
    tick.box->setChecked(false);
    return;
  }
  writePending();
  writeValues(Record{{tick.field, ticked ? 1 : 0}});
}

void CodeListEditor::reportFailure(const StoreError& error, const QString& whenBusy) {
  if (error.kind == StoreError::Kind::Busy) {
    ctx().dialogs().exclamation(this, QStringLiteral("操作失败"),
                                QStringLiteral("%1正被其他用户使用，%2。本次未做任何修改，请稍后再试。")
                                    .arg(withoutColon(config_.listFrame), whenBusy));
  } else {
    ctx().reportError(this, error);
  }
}

void CodeListEditor::closeEvent(QCloseEvent* event) {
  writePending();
  closing();
  ScreenWindow::closeEvent(event);
}

}  // namespace quorvane
