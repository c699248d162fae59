#include "forms/widgets/record_grid.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <array>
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

namespace {

// The advance of each character met, by its code: a table of 256 for each block of codes met, so
// a refill finds a character's advance by two indexes instead of a hash lookup.
class Advances {
 public:
  int of(QChar c, const QFontMetrics& fm) {
    auto& block = blocks_[c.unicode() >> 8];
    if (!block) {
      block = std::make_unique<std::array<qint16, 256>>();
      block->fill(-1);
    }
    qint16& advance = (*block)[c.unicode() & 0xff];
    if (advance < 0) advance = qint16(fm.horizontalAdvance(c));
    return advance;
  }
  int of(const QString& text, const QFontMetrics& fm) {
    int w = 0;
    for (QChar c : text) w += of(c, fm);
    return w;
  }

 private:
  std::array<std::unique_ptr<std::array<qint16, 256>>, 256> blocks_;
};

}  // namespace

void fitColumnToTexts(QTableView* grid, int column) {
  auto advances = std::make_shared<Advances>();
  QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, [grid, column, advances] {
    const QFontMetrics fm = grid->fontMetrics();
    QAbstractItemModel* m = grid->model();
    int widest = 0;
    for (int row = 0, n = qMin(m->rowCount(), GridModel::kPageSize); row < n; ++row)
      widest = qMax(widest, advances->of(m->index(row, column).data().toString(), fm));
    // The cell's margins as the item delegate draws them, and the grid line.
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    const int header = advances->of(m->headerData(column, Qt::Horizontal).toString(), fm) + margin;
    grid->setColumnWidth(column, qMax(widest + margin + 2, header));
  });
}

}  // namespace quorvane
