#include "forms/common/record_grid.h"

#include <QHeaderView>

namespace quorvane {

QTableView* makeRecordGrid(QAbstractItemModel* model, const QString& name, QWidget* parent, QAbstractItemView::SelectionMode mode) {
  auto* grid = new QTableView(parent);
  grid->setModel(model);
  grid->setAccessibleName(name);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(mode);
  grid->setTabKeyNavigation(false);
  grid->verticalHeader()->hide();
  return grid;
}

}  // namespace quorvane
