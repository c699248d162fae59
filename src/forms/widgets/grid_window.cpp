/*
 * Shows a long result in a table view whose model holds only the few rows that fit, starting at an
 * offset set by a separate scroll bar. GridWindowModel adds the offset to reach the source's rows.
 * WindowedGrid keeps the real selection and current row in whole_, counted in rows of the whole
 * result: what the user picks in the view is carried there, and after a shift of the window whole_
 * is mirrored back. syncing_ is on meanwhile, so that these changes are not taken for the user's.
 */
#include "forms/widgets/grid_window.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

#include "data/grid_model.h"

namespace quorvane {

GridWindowModel::GridWindowModel(GridModel* source, QObject* parent) : QAbstractTableModel(parent), source_(source) {
  shown_ = qMin(source_->rowCount(), size_);
  // aboutToShift goes out first, so the grid already ignores selection changes the reset causes.
  // Until modelReset, resetting_ holds off refit() and leaves data() and columnCount() empty.
  connect(source_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    emit aboutToShift();
    resetting_ = true;
    beginResetModel();
  });
  connect(source_, &QAbstractItemModel::modelReset, this, [this] {
    offset_ = 0;
    shown_ = qMin(source_->rowCount(), size_);
    resetting_ = false;
    endResetModel();
    emit shifted();
  });
  // Rows coming or going anywhere in the result (the count arriving, the first row found at
  // another position) may change every row the window shows.
  connect(source_, &QAbstractItemModel::rowsInserted, this, [this] { refit(offset_, size_, true); });
  connect(source_, &QAbstractItemModel::rowsRemoved, this, [this] { refit(offset_, size_, true); });
  connect(source_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
    // Clips the change to the window: with offset 100 and 20 rows shown, rows 95 to 105 are passed
    // on as 0 to 5.
    const int top = qMax(from.row() - offset_, 0), bottom = qMin(to.row() - offset_, shown_ - 1);
    if (top <= bottom) emit dataChanged(index(top, from.column()), index(bottom, to.column()));
  });
  connect(source_, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
}

void GridWindowModel::setWindow(int offset, int size) { refit(offset, size, false); }

void GridWindowModel::refit(int offset, int size, bool force) {
  if (resetting_) return;
  const int total = source_->rowCount();
  size = qMax(size, 1);
  // The offset stays on an existing row, or 0 in an empty result. Near the end the window shrinks:
  // offset 990 and size 21 in 1000 rows show 10.
  offset = qBound(0, offset, qMax(total - 1, 0));
  const int shown = qBound(0, total - offset, size);
  const bool moved = force || offset != offset_;
  if (!moved && shown == shown_ && size == size_) return;
  emit aboutToShift();
  offset_ = offset;
  size_ = size;
  // Rows come and go only at the window's end. A moved window is reported as changed data instead,
  // since row 0 stays row 0 with another record behind it.
  if (shown > shown_) {
    beginInsertRows({}, shown_, shown - 1);
    shown_ = shown;
    endInsertRows();
  } else if (shown < shown_) {
    beginRemoveRows({}, shown, shown_ - 1);
    shown_ = shown;
    endRemoveRows();
  }
  if (moved && shown_ > 0) {
    emit dataChanged(index(0, 0), index(shown_ - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, shown_ - 1);
  }
  emit shifted();
}

int GridWindowModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

int GridWindowModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || resetting_ ? 0 : source_->columnCount();
}

QVariant GridWindowModel::data(const QModelIndex& index, int role) const {
  if (resetting_ || !index.isValid()) return {};
  return source_->index(offset_ + index.row(), index.column()).data(role);
}

QVariant GridWindowModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Numbers count from 1 through the whole result: section 3 at offset 200 reads 204. Hence
  // refit() reports the vertical header as changed when the window moves.
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(offset_ + section + 1) : QVariant();
  return source_->headerData(section, orientation, role);
}

WindowedGrid::WindowedGrid(GridModel* model, QWidget* parent)
    : QTableView(parent),
      window_(new GridWindowModel(model, this)),
      whole_(new QItemSelectionModel(model, this)),
      bar_(new QScrollBar(Qt::Vertical, this)) {
  setModel(window_);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Dragging past the edge would scroll the view over its few rows, not the whole result.
  setAutoScroll(false);
  bar_->setSingleStep(1);
  connect(bar_, &QScrollBar::valueChanged, this, [this](int value) {
    // One row more than fits whole, to fill the strip left at the bottom. The view's own hidden
    // bar is held at 0, as only the offset may scroll the rows.
    window_->setWindow(value, rowsShownWhole() + 1);
    verticalScrollBar()->setValue(0);
  });
  connect(window_, &GridWindowModel::aboutToShift, this, [this] { syncing_ = true; });
  connect(window_, &GridWindowModel::shifted, this, [this] {
    syncFromWhole();
    syncing_ = false;
  });
  connect(model, &QAbstractItemModel::rowsInserted, this, &WindowedGrid::relayout);
  connect(model, &QAbstractItemModel::rowsRemoved, this, &WindowedGrid::relayout);
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    anchor_ = -1;
    {
      // Quiet, because the range still belongs to the old result; relayout() then sets range and
      // window together.
      const QSignalBlocker quiet(bar_);
      bar_->setValue(0);
    }
    relayout();
  });
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &WindowedGrid::takeFromView);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (syncing_ || !current.isValid()) return;
    whole_->setCurrentIndex(wholeModel()->index(window_->offset() + current.row(), current.column()),
                            QItemSelectionModel::NoUpdate);
  });
  relayout();
}

int WindowedGrid::currentRow() const { return whole_->currentIndex().isValid() ? whole_->currentIndex().row() : -1; }

int WindowedGrid::rowsShownWhole() const {
  // Counts with the default row height: 410 pixels and rows of 20 give 20. The minimum of 1 keeps
  // page steps usable in a view with no height.
  return qMax(1, viewport()->height() / qMax(1, verticalHeader()->defaultSectionSize()));
}

void WindowedGrid::relayout() {
  const int full = rowsShownWhole();
  const int total = wholeModel()->rowCount();
  {
    const QSignalBlocker quiet(bar_);
    // The last offset puts the final record on the last whole row: 1000 records with 20 fitting
    // give 980. This may pull the bar's value back unheard, so the window is set explicitly below.
    bar_->setRange(0, qMax(0, total - full));
    bar_->setPageStep(full);
  }
  window_->setWindow(bar_->value(), full + 1);
  verticalScrollBar()->setValue(0);
  placeBar();
}

void WindowedGrid::placeBar() {
  const QRect area = viewport()->geometry();
  bar_->setGeometry(area.right() + 1, area.top(), bar_->sizeHint().width(), area.height());
  bar_->show();
}

void WindowedGrid::updateGeometries() {
  QTableView::updateGeometries();
  // The grid's own bar takes the place of the view's, right of the rows.
  const QMargins m = viewportMargins();
  const int width = bar_->sizeHint().width();
  // The base class has just set margins for its headers alone, so the room for the bar is claimed
  // again and the horizontal header narrowed to match.
  if (m.right() != width) setViewportMargins(m.left(), m.top(), width, m.bottom());
  if (!horizontalHeader()->isHidden()) {
    const QRect area = viewport()->geometry();
    horizontalHeader()->setGeometry(area.left(), area.top() - horizontalHeader()->height(), area.width(),
                                    horizontalHeader()->height());
  }
  placeBar();
  // The rows area changed height without the grid being resized (the horizontal bar came or
  // went): the window is sized again once the view's layout is done.
  if (bar_->pageStep() != rowsShownWhole() && !relayoutPending_) {
    // Queues one relayout however often the layout runs before it.
    relayoutPending_ = true;
    QTimer::singleShot(0, this, [this] {
      relayoutPending_ = false;
      relayout();
    });
  }
}

void WindowedGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  relayout();
}

void WindowedGrid::syncFromWhole() {
  // The earlier value is put back at the end, because this also runs inside a shift, where
  // syncing_ must stay on.
  const bool was = syncing_;
  syncing_ = true;
  const int first = window_->offset(), rows = window_->rowCount(), columns = window_->columnCount();
  QItemSelection shown;
  if (rows > 0 && columns > 0)
    for (const QItemSelectionRange& r : whole_->selection()) {
      const int top = qMax(r.top(), first), bottom = qMin(r.bottom(), first + rows - 1);
      if (top <= bottom) shown.select(window_->index(top - first, 0), window_->index(bottom - first, columns - 1));
    }
  selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
  const int current = currentRow();
  // A current row outside the window leaves the view without a current cell; whole_ still has it,
  // and the keys go on from there.
  const QModelIndex at = current >= first && current < first + rows
                             ? window_->index(current - first, qMax(0, whole_->currentIndex().column()))
                             : QModelIndex();
  selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
  viewport()->update();
  syncing_ = was;
}

QItemSelection WindowedGrid::toWhole(const QItemSelection& windowSelection) const {
  QItemSelection whole;
  const int first = window_->offset();
  for (const QItemSelectionRange& r : windowSelection)
    whole.select(wholeModel()->index(first + r.top(), r.left()), wholeModel()->index(first + r.bottom(), r.right()));
  return whole;
}

void WindowedGrid::takeFromView(const QItemSelection& selected, const QItemSelection& deselected) {
  // The view also signals while the window shifts; writing that back would alter rows the user did
  // not touch.
  if (syncing_) return;
  whole_->select(toWhole(deselected), QItemSelectionModel::Deselect);
  whole_->select(toWhole(selected), QItemSelectionModel::Select);
}

void WindowedGrid::showRow(int row) {
  const int full = rowsShownWhole();
  int offset = bar_->value();
  // Moves no further than needed: with 20 rows fitting and offset 100, row 125 gives 106, row 90
  // gives 90, and rows 100 to 119 move nothing.
  if (row < offset) offset = row;
  else if (row >= offset + full) offset = row - full + 1;
  if (offset > bar_->maximum()) relayout();
  bar_->setValue(offset);
}

void WindowedGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int row = index.model() == window_ ? window_->offset() + index.row() : index.row();
  if (pressing_) {
    // A click on the partly shown last row: the window moves once the click is done.
    QTimer::singleShot(0, this, [this, row] { showRow(row); });
    return;
  }
  showRow(row);
  const int inWindow = row - window_->offset();
  // The base class is needed for the horizontal scrolling; any vertical movement it makes is
  // undone below.
  if (inWindow >= 0 && inWindow < window_->rowCount()) QTableView::scrollTo(window_->index(inWindow, index.column()), hint);
  verticalScrollBar()->setValue(0);
}

// The row must exist in the result. whole_ changes first and the view is synced explicitly,
// because showRow() may move nothing and so cause no shift.
void WindowedGrid::goTo(int row, Qt::KeyboardModifiers modifiers) {
  GridModel* m = wholeModel();
  const QModelIndex target = m->index(row, qMax(0, whole_->currentIndex().column()));
  const int last = m->columnCount() - 1;
  // Shift leaves the anchor in place and forms the range afresh: anchor 50 and row 30 select 30 to
  // 50, and going on to row 60 selects 50 to 60.
  if ((modifiers & Qt::ShiftModifier) && selectionMode() == ExtendedSelection && anchor_ >= 0 && anchor_ < m->rowCount()) {
    whole_->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    whole_->select(QItemSelection(m->index(qMin(anchor_, row), 0), m->index(qMax(anchor_, row), last)),
                   QItemSelectionModel::ClearAndSelect);
  } else {
    anchor_ = row;
    whole_->setCurrentIndex(target, selectionMode() == NoSelection
                                        ? QItemSelectionModel::NoUpdate
                                        : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  showRow(row);
  syncFromWhole();
}

void WindowedGrid::selectWholeRow(int row) {
  if (row < 0 || row >= wholeModel()->rowCount()) return;
  goTo(row, Qt::NoModifier);
}

void WindowedGrid::clearChoice() {
  whole_->clear();
  syncFromWhole();
}

// True means the key is dealt with, even in an empty result, so the base class does not move
// within the window's few rows. With no current row, counting starts at -1: Down leads to row 0,
// and PageDown with 20 rows fitting to row 19.
bool WindowedGrid::moveByKey(QKeyEvent* event) {
  GridModel* m = wholeModel();
  const int current = currentRow(), page = rowsShownWhole();
  int row;
  switch (event->key()) {
    case Qt::Key_Up: row = current - 1; break;
    case Qt::Key_Down: row = current + 1; break;
    case Qt::Key_PageUp: row = current - page; break;
    case Qt::Key_PageDown: row = current + page; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End:
      if (m->canFetchMore()) m->fetchMore();
      row = m->rowCount() - 1;
      break;
    default: return false;
  }
  if (m->rowCount() == 0) return true;
  if (current < 0 && event->key() != Qt::Key_End) row = qMax(row, 0);
  goTo(qBound(0, row, m->rowCount() - 1), event->modifiers());
  return true;
}

void WindowedGrid::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::SelectAll) && selectionMode() == ExtendedSelection && wholeModel()->rowCount() > 0) {
    GridModel* m = wholeModel();
    // The base class would select the window's rows only; this range covers the rows the source
    // model counts now.
    whole_->select(QItemSelection(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1)),
                   QItemSelectionModel::ClearAndSelect);
    syncFromWhole();
    return event->accept();
  }
  if (moveByKey(event)) return event->accept();
  QTableView::keyPressEvent(event);
}

void WindowedGrid::mousePressEvent(QMouseEvent* event) {
  // Set before the base class sees the press, so that a scrollTo() during it is put off and the
  // rows stay still under the mouse.
  pressing_ = true;
  const QModelIndex at = indexAt(event->position().toPoint());
  if (at.isValid() && (event->modifiers() & Qt::ShiftModifier) && selectionMode() == ExtendedSelection && anchor_ >= 0) {
    // The anchor may lie outside the window: the range is made in rows of the whole result.
    goTo(window_->offset() + at.row(), Qt::ShiftModifier);
    return event->accept();
  }
  QTableView::mousePressEvent(event);
  if (currentRow() >= 0) anchor_ = currentRow();
}

void WindowedGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  pressing_ = false;
}

void WindowedGrid::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return QTableView::wheelEvent(event);
  // A delta of 120 at three lines per step gives 3 rows; one of 15 gives 0 and becomes a single
  // row in its direction. Positive means upwards, hence the subtraction.
  const int lines = delta * QApplication::wheelScrollLines() / 120;
  bar_->setValue(bar_->value() - (lines != 0 ? lines : (delta > 0 ? 1 : -1)));
  event->accept();
}

}  // namespace quorvane
