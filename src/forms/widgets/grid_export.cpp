/*
 * Adds an export entry to a grid's context menu and, when it is chosen, writes the grid's
 * selection to a CSV file. The work is one start, step and finish sequence on a SelectionExport
 * job, with events handled between the steps. Both early exits from the loop cancel the job first.
 */
#include "forms/widgets/grid_export.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPointer>
#include <QProgressDialog>
#include <QTableView>

#include "data/csv_export.h"
#include "data/grid_model.h"
#include "core/app_context.h"

namespace quorvane {

namespace {

const QString kTitle = QStringLiteral("导出到CSV文件");

// The grid's columns as the user sees them: in their shown order, hidden ones left out.
QVector<ExportColumn> shownColumns(const QTableView* grid, const GridModel* model) {
  const QHeaderView* header = grid->horizontalHeader();
  QVector<ExportColumn> columns;
  for (int visual = 0; visual < header->count(); ++visual) {
    // Walks screen positions and turns each into the model's column: with column 2 dragged to the
    // front, visual 0 gives column 2, which is exported first. Columns without a field are left
    // out too.
    const int column = header->logicalIndex(visual);
    if (header->isSectionHidden(column) || model->fieldAt(column).isEmpty()) continue;
    columns << ExportColumn{model->fieldAt(column), model->headerData(column, Qt::Horizontal).toString()};
  }
  return columns;
}

// Progress in thousandths, so that any number of records fits the box's range.
int permille(qint64 written, qint64 total) {
  if (total <= 0) return 0;
  // 500 of 2000 records give 250. The cap keeps the value in range when more records were written
  // than the total says.
  return int(qMin<qint64>(1000, written * 1000 / total));
}

}  // namespace

void offerExport(AppContext& ctx, QTableView* grid, GridModel* model) {
  auto* action = new QAction(kExportCaption, grid);
  grid->addAction(action);
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  QObject::connect(action, &QAction::triggered, grid, [&ctx, grid, model] { exportGrid(ctx, grid, model); });
}

bool exportGrid(AppContext& ctx, QTableView* grid, GridModel* model) {
  if (!model->selection()) {
    ctx.dialogs().information(grid, kTitle, QStringLiteral("列表中没有可导出的记录。"));
    return false;
  }
  const QString path = ctx.dialogs().saveFile(grid, kTitle, QString(), QStringLiteral("CSV文件 (*.csv)"));
  if (path.isEmpty()) return false;
  SelectionExport job(ctx.store(), *model->selection(), shownColumns(grid, model), path);
  if (StoreStatus s = job.start(); !s) {
    ctx.reportError(grid, s.error());
    return false;
  }
  // Turns null if the grid is destroyed while events are handled; the loop tests it after each
  // round.
  QPointer<QTableView> alive(grid);
  QProgressDialog progress(QStringLiteral("正在导出记录…"), QStringLiteral("取消"), 0, 1000, grid->window());
  progress.setWindowTitle(kTitle);
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(400);
  // With these two left on, the box would reset and hide itself on reaching 1000, before finish()
  // has run.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);
  // One page at a time, the events between pages handled: the progress box repaints, its
  // cancel answers, and every window of the program keeps drawing itself.
  while (!job.atEnd()) {
    QApplication::processEvents();
    if (progress.wasCanceled() || !alive) {
      job.cancel();
      return false;
    }
    if (StoreStatus s = job.step(); !s) {
      job.cancel();
      progress.close();
      ctx.reportError(grid, s.error());
      return false;
    }
    const qint64 total = qMax(job.total(), job.written());
    progress.setLabelText(QStringLiteral("已导出 %1 / %2 条记录…").arg(job.written()).arg(total));
    progress.setValue(permille(job.written(), job.total()));
  }
  progress.close();
  // Finishing can still fail, so success is reported only after it.
  if (StoreStatus s = job.finish(); !s) {
    ctx.reportError(grid, s.error());
    return false;
  }
  ctx.dialogs().information(
      grid, kTitle, QStringLiteral("已导出 %1 条记录到文件“%2”。").arg(job.written()).arg(QDir::toNativeSeparators(path)));
  return true;
}

}  // namespace quorvane
