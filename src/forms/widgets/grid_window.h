#pragma once
// A grid over a result of any size that the view is told only in part: the rows it shows at an
// offset into the whole result. A table view keeps an entry per row it is told (its row header),
// so a view told every row of ten million charges holds ten million entries; told only its window,
// it holds a screenful. The grid's own scroll bar spans the whole result, and the current row and
// the selection are kept in rows of the whole result (a selection model over the GridModel), so
// they follow the records while the window moves.
#include <QItemSelectionModel>
#include <QTableView>

class QScrollBar;

namespace quorvane {

class GridModel;

// The rows [offset, offset + size) of a GridModel, as rows 0.. of a model of their own.
class GridWindowModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GridWindowModel(GridModel* source, QObject* parent = nullptr);

  GridModel* source() const { return source_; }
  int offset() const { return offset_; }
  // Moves and sizes the window (clamped to the result); the rows shown are told changed.
  void setWindow(int offset, int size);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  // Rows are numbered as rows of the whole result.
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 signals:
  // Around every change of the rows the window shows (its own move or a change of the result).
  void aboutToShift();
  void shifted();

 private:
  void refit(int offset, int size, bool force);

  GridModel* source_;
  int offset_ = 0, size_ = 1, shown_ = 0;
  bool resetting_ = false;
};

// A read-only table view over a GridModel through a GridWindowModel.
class WindowedGrid : public QTableView {
  Q_OBJECT
 public:
  explicit WindowedGrid(GridModel* model, QWidget* parent = nullptr);

  GridModel* wholeModel() const { return window_->source(); }
  GridWindowModel* windowModel() const { return window_; }
  // The current row and the selection in rows of the whole result.
  QItemSelectionModel* wholeSelection() const { return whole_; }
  QScrollBar* rowBar() const { return bar_; }
  int currentRow() const;
  // Makes a row of the whole result current and selected, and shows it.
  void selectWholeRow(int row);
  // No row current or selected.
  void clearChoice();
  // Moves the window so that the row of the whole result is shown whole.
  void showRow(int row);

  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;

 private:
  int rowsShownWhole() const;
  void relayout();
  void placeBar();
  // The view's selection and current row made again from the whole result's.
  void syncFromWhole();
  void takeFromView(const QItemSelection& selected, const QItemSelection& deselected);
  QItemSelection toWhole(const QItemSelection& windowSelection) const;
  // Moves the current row by the key's step; false for keys that are not a row move.
  bool moveByKey(QKeyEvent* event);
  void goTo(int row, Qt::KeyboardModifiers modifiers);

  GridWindowModel* window_;
  QItemSelectionModel* whole_;
  QScrollBar* bar_;
  int anchor_ = -1;  // whole-result row a shift-extended selection starts from
  bool syncing_ = false, pressing_ = false, relayoutPending_ = false;
};

}  // namespace quorvane
