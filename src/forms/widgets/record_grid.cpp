#include "forms/widgets/record_grid.h"

#include <QHash>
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
  int of(char32_t c, const QFontMetrics& fm) {
    if (c > 0xffff) {
      auto i = beyondPlane_.constFind(c);
      if (i == beyondPlane_.cend()) i = beyondPlane_.insert(c, fm.horizontalAdvance(QString::fromUcs4(&c, 1)));
      return *i;
    }
    auto& block = blocks_[c >> 8];
    if (!block) {
      block = std::make_unique<std::array<qint16, 256>>();
      block->fill(-1);
    }
    qint16& advance = (*block)[c & 0xff];
    if (advance < 0) advance = qint16(fm.horizontalAdvance(QChar(char16_t(c))));
    return advance;
  }
  int of(const QString& text, const QFontMetrics& fm) {
    int w = 0;
    for (char32_t c : text.toUcs4()) w += of(c, fm);
    return w;
  }
  // The same over UTF-8 as the grid holds it; -1 for a broken sequence (then measured as a text).
  int ofUtf8(QByteArrayView text, const QFontMetrics& fm) {
    int w = 0;
    for (qsizetype i = 0; i < text.size();) {
      const uchar lead = uchar(text[i]);
      const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
      if (length == 0 || i + length > text.size()) return -1;
      char32_t c = length == 1 ? lead : lead & (0x7f >> length);
      for (int k = 1; k < length; ++k) {
        const uchar next = uchar(text[i + k]);
        if ((next & 0xc0) != 0x80) return -1;
        c = (c << 6) | (next & 0x3f);
      }
      w += of(c, fm);
      i += length;
    }
    return w;
  }

 private:
  std::array<std::unique_ptr<std::array<qint16, 256>>, 256> blocks_;
  QHash<char32_t, int> beyondPlane_;
};

}  // namespace

void fitColumnToTexts(QTableView* grid, int column) {
  auto advances = std::make_shared<Advances>();
  QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, [grid, column, advances] {
    const QFontMetrics fm = grid->fontMetrics();
    QAbstractItemModel* m = grid->model();
    const auto* records = qobject_cast<const GridModel*>(m);
    int widest = 0;
    for (int row = 0, n = qMin(m->rowCount(), GridModel::kPageSize); row < n; ++row) {
      // A record grid's texts are measured as it holds them, without forming each text.
      const auto stored = records ? records->storedTextAt(row, column) : std::nullopt;
      const int w = stored ? advances->ofUtf8(*stored, fm) : -1;
      widest = qMax(widest, w >= 0 ? w : advances->of(m->index(row, column).data().toString(), fm));
    }
    // The cell's margins as the item delegate draws them, and the grid line.
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) + 1;
    const int header = advances->of(m->headerData(column, Qt::Horizontal).toString(), fm) + margin;
    grid->setColumnWidth(column, qMax(widest + margin + 2, header));
  });
}

}  // namespace quorvane
