#include "forms/record_editor/browse_window.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

#include "data/grid_model.h"
#include "forms/record_editor/record_cursor.h"
#include "forms/widgets/record_grid.h"
#include "core/app_context.h"

namespace quorvane {

BrowseWindow::BrowseWindow(AppContext& ctx, RecordCursor& tableCursor, const QString& title, QWidget* owner,
                           const QString& exitCaption)
    : ScreenWindow(ctx, title, WindowButtons::None, owner), cursor_(tableCursor) {
  model_ = new GridModel(ctx.sharedStore(), this);
  // A whole table of any size: the grid is told only the rows it shows.
  grid_ = makeWindowedGrid(ctx, model_, title, this);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
  grid_->horizontalHeader()->setDefaultSectionSize(110);
  auto* exit = new QPushButton(exitCaption.isEmpty() ? QStringLiteral("退出") + title : exitCaption, this);
  exit->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addWidget(exit, 0, Qt::AlignRight);
  resize(760, 420);

  connect(grid_->wholeSelection(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& index) { choose(index.row()); });
  // A click on the row already highlighted (the entry window's navigation put it there) is a
  // choice too, though the current row does not change.
  connect(grid_, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { choose(grid_->windowModel()->offset() + index.row()); });
  connect(exit, &QPushButton::clicked, this, &QWidget::hide);
  setExitButton(exit);
}

void BrowseWindow::open() {
  model_->setSelection(Select(cursor_.table()));
  show();
  follow(cursor_.currentRowKey(), false);
  raise();
  activateWindow();
}

void BrowseWindow::follow(qint64 rowKey, bool readAgain) {
  if (!isVisible()) return;
  following_ = true;
  const auto done = qScopeGuard([this] { following_ = false; });
  if (readAgain) model_->refresh();
  const int row = rowKey < 0 ? -1 : model_->rowOfRowKey(rowKey);
  if (row < 0) return grid_->clearChoice();
  grid_->selectWholeRow(row);
}

void BrowseWindow::choose(int row) {
  if (following_) return;
  const qint64 rowKey = model_->rowKeyAt(row);
  if (rowKey < 0) return;
  auto moved = cursor_.moveToRowKey(rowKey);
  if (!moved) return ctx_.reportError(this, moved.error());
  // The record went since the grid was read (another workstation deleted it): the grid is read
  // again, once the click that chose the row is over.
  if (!moved.value())
    QMetaObject::invokeMethod(this, [this] { follow(cursor_.currentRowKey(), true); }, Qt::QueuedConnection);
}

}  // namespace quorvane
