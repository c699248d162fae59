/*
 * Lists the whole table of a shared record cursor in a grid through which the user moves that
 * cursor. Opening reads the table again, marks the row the cursor stands on if it is among the
 * rows read, and brings the window to the front. Choosing a row then moves the cursor to that
 * record. The exit button only hides the window, so the same object can be opened again.
 */
#include "forms/common/browse_window.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/grid_model.h"
#include "forms/common/record_cursor.h"
#include "forms/common/record_grid.h"
#include "shell/core/app_context.h"

namespace quorvane {

BrowseWindow::BrowseWindow(AppContext& ctx, RecordCursor& tableCursor, const QString& title, QWidget* owner)
    : ScreenWindow(ctx, title, WindowButtons::None, owner), cursor_(tableCursor) {
  model_ = new GridModel(ctx.sharedStore(), this);
  grid_ = makeRecordGrid(ctx, model_, title, this);
  grid_->verticalHeader()->setDefaultSectionSize(grid_->fontMetrics().height() + 8);
  grid_->horizontalHeader()->setDefaultSectionSize(110);
  auto* exit = new QPushButton(QStringLiteral("退出") + title, this);
  exit->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_, 1);
  layout->addWidget(exit, 0, Qt::AlignRight);
  resize(760, 420);

  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& index) { choose(index.row()); });
  connect(exit, &QPushButton::clicked, this, &QWidget::hide);
  setExitButton(exit);
}

void BrowseWindow::open() {
  model_->setSelection(Select(cursor_.table()));
  // Only rows already read are searched: choosing the row never reads the whole table.
  const qint64 current = cursor_.currentRowid();
  for (int row = 0; row < model_->rowCount(); ++row) {
    if (model_->rowidAt(row) != current) continue;
    // Unblocked, selectRow would emit currentRowChanged, and choose() would fetch again the record
    // the cursor already holds.
    QSignalBlocker block(grid_->selectionModel());
    grid_->selectRow(row);
    grid_->scrollTo(model_->index(row, 0));
    break;
  }
  show();
  raise();
  activateWindow();
}

void BrowseWindow::choose(int row) {
  const qint64 rowid = model_->rowidAt(row);
  if (rowid < 0) return;
  // The grid ignores the cursor's own condition, so a listed row may lie outside it, or be deleted
  // by now; moveToRowid then gives false and the cursor stays where it was, without a message.
  if (auto r = cursor_.moveToRowid(rowid); !r) ctx_.reportError(this, r.error());
}

}  // namespace quorvane
