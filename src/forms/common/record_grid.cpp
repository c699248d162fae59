/*
 * Builds a read-only table view over a model that the caller supplies and keeps; read failures
 * travel from the model to the user through the context, and scrolling is what retries a failed
 * read and fetches further rows.
 */
#include "forms/common/record_grid.h"

#include <QHeaderView>
#include <QScrollBar>

#include "data/grid_model.h"
#include "forms/common/grid_export.h"
#include "shell/core/app_context.h"

namespace quorvane {

QTableView* makeRecordGrid(AppContext& ctx, GridModel* model, const QString& name, QWidget* parent,
                           QAbstractItemView::SelectionMode mode) {
  auto* grid = new QTableView(parent);
  grid->setModel(model);
  grid->setAccessibleName(name);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(mode);
  // Tab then moves on to the next input instead of the next cell.
  grid->setTabKeyNavigation(false);
  grid->verticalHeader()->hide();
  // ctx is captured by reference and so must outlive the grid; the connection itself ends with the
  // grid.
  QObject::connect(model, &GridModel::readFailed, grid, [&ctx, grid](const QString& message) {
    ctx.reportError(grid->window(), StoreError{StoreError::Kind::Other, message});
  });
  // After a failed read the grid reads again when the user scrolls, not on every repaint.
  QObject::connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, grid, [grid, model](int value) {
    model->retry();
    if (value == grid->verticalScrollBar()->maximum() && model->canFetchMore()) model->fetchMore();
    grid->viewport()->update();
  });
  offerExport(ctx, grid, model);
  return grid;
}

}  // namespace quorvane
