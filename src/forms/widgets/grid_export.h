#pragma once
// "导出到CSV文件…" in the context menu of a result grid: the whole result of the grid's
// selection in its order (not only the rows read so far), under the grid's column headers and
// with the values as the grid shows them, into a file chosen in the save-file dialog. Pages are
// read one after the other with a progress box that can cancel; the windows keep answering
// between pages, and a cancelled or failed export leaves no file.
#include <QString>

class QTableView;
class QWidget;

namespace quorvane {

class AppContext;
class GridModel;

inline const QString kExportCaption = QStringLiteral("导出到CSV文件…");

// Gives the grid the context-menu entry (every grid made by makeRecordGrid has it).
void offerExport(AppContext& ctx, QTableView* grid, GridModel* model);
// The entry's work: asks for the file and exports; false when nothing was written (no
// selection shown, dialog cancelled, export cancelled or failed: each told as needed).
bool exportGrid(AppContext& ctx, QTableView* grid, GridModel* model);

}  // namespace quorvane
