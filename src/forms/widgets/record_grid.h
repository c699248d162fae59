#pragma once
// The read-only grids of the screens: whole rows chosen, nothing edited in place, Tab leaving
// the grid for the next input, and no row numbers (sizing their header measures a text for
// every row read, which costs more than reading the rows). The grid is met by its name, and a
// page that cannot be read (another workstation keeping the table busy) is reported in a box;
// scrolling reads it again.
#include <QTableView>

#include "forms/widgets/grid_window.h"

namespace quorvane {

class AppContext;
class GridModel;

QTableView* makeRecordGrid(AppContext& ctx, GridModel* model, const QString& name, QWidget* parent,
                           QAbstractItemView::SelectionMode mode = QAbstractItemView::SingleSelection);

// The same grid told only the rows it shows, for results of any size (see grid_window.h).
WindowedGrid* makeWindowedGrid(AppContext& ctx, GridModel* model, const QString& name, QWidget* parent,
                               QAbstractItemView::SelectionMode mode = QAbstractItemView::SingleSelection);

// Keeps a column as wide as the longest text among the rows read at each refill (and its header).
// The width is summed from each character's advance, kept per character, instead of laying out
// every cell as the view's own sizing does: a refill then costs no text layout.
void fitColumnToTexts(QTableView* grid, int column);

}  // namespace quorvane
