/*
 * Lets the user collect names from a grid of candidates into a second list and hands them to the
 * screen. The screen fills the grid through showCandidates() and registers its action with
 * onConfirm(); addSelected() and removeSelected() then move names in and out of the chosen list.
 * That list widget is the sole store of the choice: chosenNames() reads it afresh at every call.
 */
#include "forms/house_choice/chooser_window.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/widgets/record_grid.h"
#include "core/app_context.h"

namespace quorvane {

// The base class is initialised first, so captions.window is read before captions is moved from;
// the body must use captions_ from then on.
ChooserWindow::ChooserWindow(AppContext& ctx, Captions captions)
    : ScreenWindow(ctx, captions.window, WindowButtons::None),  // no close box: "退 出" ends the screen
      captions_(std::move(captions)) {
  auto* outer = new QVBoxLayout(this);
  header_ = new QGridLayout;
  outer->addLayout(header_);

  candidates_ = new GridModel(ctx.sharedStore(), this);
  grid_ = makeRecordGrid(ctx, candidates_, captions_.candidates, this, QAbstractItemView::ExtendedSelection);
  grid_->horizontalHeader()->setStretchLastSection(true);
  chosen_ = new QListWidget(this);
  chosen_->setSelectionMode(QAbstractItemView::SingleSelection);
  chosen_->setAccessibleName(captions_.chosen);

  auto framed = [this](const QString& caption, QWidget* content) {
    auto* box = new QGroupBox(caption, this);
    (new QVBoxLayout(box))->addWidget(content);
    return box;
  };
  auto* lists = new QHBoxLayout;
  // Spare width is shared 3 to 2 in favour of the candidates.
  lists->addWidget(framed(captions_.candidates, grid_), 3);
  lists->addWidget(framed(captions_.chosen, chosen_), 2);
  outer->addLayout(lists);

  auto* buttons = new QHBoxLayout;
  // Member pointers let one loop make and connect the three buttons; the leave button is made
  // apart because it calls QWidget::close.
  const std::pair<const char*, void (ChooserWindow::*)()> actions[] = {
      {"确 定", &ChooserWindow::confirm}, {"加 入", &ChooserWindow::addSelected}, {"去 除", &ChooserWindow::removeSelected}};
  for (const auto& [caption, action] : actions) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    connect(b, &QPushButton::clicked, this, action);
    buttons->addWidget(b);
  }
  auto* leave = new QPushButton(QStringLiteral("退 出"), this);
  connect(leave, &QPushButton::clicked, this, &QWidget::close);  // closes the screen's windows
  buttons->addWidget(leave);
  outer->addLayout(buttons);

  connect(grid_, &QTableView::doubleClicked, this, [this] { addSelected(); });
  connect(chosen_, &QListWidget::itemDoubleClicked, this, [this] { removeSelected(); });
  setMinimumSize(560, 360);
}

void ChooserWindow::showCandidates(const Select& selection) {
  // The field names are passed twice, as the fields to show and as their headers.
  candidates_->setSelection(selection, captions_.columns, captions_.columns);
}

void ChooserWindow::clearCandidates() { candidates_->clear(); }

QStringList ChooserWindow::chosenNames() const {
  QStringList names;
  for (int i = 0; i < chosen_->count(); ++i) names << chosen_->item(i)->text();
  return names;
}

void ChooserWindow::clearChosen() { chosen_->clear(); }

void ChooserWindow::addSelected() {
  QModelIndexList rows = grid_->selectionModel() ? grid_->selectionModel()->selectedRows() : QModelIndexList();
  // The selection model gives rows in the order of selecting; sorting makes the names arrive in
  // grid order, and decides which come before a stop.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  // The chosen names are read again on every turn, so names added in this run count too. With B
  // chosen already, selecting A, B and C adds A, stops at B and leaves C out.
  for (const QModelIndex& row : rows) {
    // Names are stored trimmed, so the comparison below must use the trimmed form as well.
    const QString name = candidates_->valueAt(row.row(), captions_.nameField).toString().trimmed();
    // The adding stops at the first selected name that is chosen already.
    if (chosenNames().contains(name)) break;
    chosen_->addItem(name);
  }
}

void ChooserWindow::removeSelected() {
  // The current item may be unselected, and is null in an empty list; deleting an item also takes
  // it out of the list widget.
  if (QListWidgetItem* item = chosen_->currentItem(); item && item->isSelected()) delete item;
}

void ChooserWindow::confirm() {
  const QStringList names = chosenNames();
  if (names.isEmpty()) {
    ctx_.dialogs().exclamation(this, QStringLiteral("操作失败"), captions_.nothingChosen);
    return;
  }
  // Until the screen has called onConfirm() the function is empty, and calling it would throw.
  if (confirm_) confirm_(names);
}

}  // namespace quorvane
