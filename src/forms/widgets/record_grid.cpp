#include "forms/widgets/record_grid.h"

#include <QHeaderView>
#include <QHash>
#include <QScrollBar>
#include <QStyle>
#include <memory>

#include "data/grid_model.h"
#include "forms/widgets/grid_export.h"
#include "core/app_context.h"

namespace quorvane {

namespace {

// What every record grid shares; `rows` is the scroll bar that moves over the result's rows.
void equip(AppContext& ctx, QTableView* grid, GridModel* model, QScrollBar* rows, const QString& name,
           QAbstractItemView::SelectionMode mode) {
  grid->setAccessibleName(name);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(mode);
  grid->setTabKeyNavigation(false);
  grid->verticalHeader()->hide();
  QObject::connect(model, &GridModel::readFailed, grid, [&ctx, grid](const QString& message) {
    ctx.reportError(grid->window(), StoreError{StoreError::Kind::Other, message});
  });
  // After a failed read the grid reads again when the user scrolls, not on every repaint.
  QObject::connect(rows, &QScrollBar::valueChanged, grid, [grid, model, rows](int value) {
    model->retry();
    if (value == rows->maximum() && model->canFetchMore()) model->fetchMore();
    grid->viewport()->update();
  });
  offerExport(ctx, grid, model);
}

}  // namespace

QTableView* makeRecordGrid(AppContext& ctx, GridModel* model, const QString& name, QWidget* parent,
                           QAbstractItemView::SelectionMode mode) {
  auto* grid = new QTableView(parent);
  grid->setModel(model);
  equip(ctx, grid, model, grid->verticalScrollBar(), name, mode);
  return grid;
}

WindowedGrid* makeWindowedGrid(AppContext& ctx, GridModel* model, const QString& name, QWidget* parent,
                               QAbstractItemView::SelectionMode mode) {
  auto* grid = new WindowedGrid(model, parent);
  equip(ctx, grid, model, grid->rowBar(), name, mode);
  return grid;
}

void fitColumnToTexts(QTableView* grid, int column) {
  auto advances = std::make_shared<QHash<QChar, int>>();
  QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, [grid, column, advances] {
    const QFontMetrics fm = grid->fontMetrics();
    const auto widthOf = [&](const QString& text) {
      int w = 0;
      for (QChar c : text) {
        auto i = advances->constFind(c);
        if (i == advances->cend()) i = advances->insert(c, fm.horizontalAdvance(c));
        w += *i;
      }
      return w;
    };
    QAbstractItemModel* m = grid->model();
    int widest = 0;
    for (int row = 0, n = qMin(m->rowCount(), GridModel::kPageSize); row < n; ++row)
      widest = qMax(widest, widthOf(m->index(row, column).data().toString()));
    // The cell's margins as the item delegate draws them, and the grid line.
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    const int header = widthOf(m->headerData(column, Qt::Horizontal).toString()) + margin;
    grid->setColumnWidth(column, qMax(widest + margin + 2, header));
  });
}

}  // namespace quorvane
