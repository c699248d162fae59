#pragma once
// Export of records to CSV files that spreadsheets open as they are: UTF-8 with a byte-order
// mark (so Chinese stays Chinese), fields quoted where a comma, quote or line break would cut
// them, and texts that a spreadsheet would run as a formula (beginning with "=", "+", "-", "@",
// a tab or a carriage return) written with a leading apostrophe so it shows them instead.
// Values are written as the grids show them. A file is written beside its target and takes
// the target's place only when it is whole: a cancelled or failed export leaves no file.
#include <QSaveFile>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "data/query.h"
#include "data/store_error.h"

namespace quorvane {

class Store;

// One field as it stands in a CSV line: the formula guard first (for texts only), then quoted
// when it holds a comma, a quote, a CR or a LF, its quotes doubled.
QString csvField(const QString& text, bool guardFormula);
// Whether a value of this kind is a text a spreadsheet would read as its own (and so guarded);
// numbers, dates and flags the program writes itself are never guarded.
bool isTextKind(FieldKind kind);

// A CSV file being written. Lines are gathered and written in blocks; nothing reaches the
// target path before commit().
class CsvFile {
 public:
  explicit CsvFile(const QString& path);
  // Creates the file beside the target and writes the byte-order mark.
  StoreStatus open();
  // One line of fields; guarded[i] tells whether field i gets the formula guard.
  StoreStatus writeLine(const QStringList& fields, const QVector<bool>& guarded);
  // Writes what is gathered and puts the file in the target's place.
  StoreStatus commit();
  // Throws away what was written; the target stays as it was (absent, or the earlier file).
  void discard();
  QString path() const { return path_; }

 private:
  StoreStatus writePending();
  StoreError failure() const;

  QString path_;
  QSaveFile file_;
  QByteArray pending_;
};

// A column of an export: the field whose values it holds and its header.
struct ExportColumn {
  QString field;
  QString header;
};

// Writes the records of a selection in its order, page by page (each page read from the last
// record written, by the selection's keyset), so a result of any size costs the memory of one
// page. A caller drives it step by step (a window keeps answering between pages) or runs it
// whole (runExport).
class SelectionExport {
 public:
  SelectionExport(const Store& store, const Select& selection, QVector<ExportColumn> columns, const QString& path);

  // Refuses a column the table lacks, counts the records, creates the file, writes the headers.
  StoreStatus start();
  // Writes the next page of records.
  StoreStatus step();
  bool atEnd() const { return atEnd_; }
  // Puts the file in place once every page is written.
  StoreStatus finish();
  // Abandons the export: no file is left.
  void cancel();

  qint64 written() const { return written_; }
  // The records counted at the start (others may come or go while the export runs).
  qint64 total() const { return total_; }

  static constexpr int kPageSize = 2000;

 private:
  const Store& store_;
  Select selection_;
  QVector<ExportColumn> columns_;
  QVector<const FieldDef*> fields_;
  QVector<bool> guarded_;
  CsvFile file_;
  QVariant lastSortValue_;
  qint64 lastRowKey_ = -1;
  qint64 written_ = 0, total_ = 0;
  bool atEnd_ = false;
};

// Told the records written and counted after each page; answering false cancels the export.
using ExportProgress = std::function<bool(qint64 written, qint64 total)>;

// Runs an export to its end: the records written, nullopt when the progress cancelled it (no
// file is left then), or the error.
StoreResult<std::optional<qint64>> runExport(SelectionExport& job, const ExportProgress& progress = {});

// A whole table in stored order, headed by its field names in stored order.
StoreResult<std::optional<qint64>> exportTable(const Store& store, const TableDef& table, const QString& path,
                                               const ExportProgress& progress = {});

}  // namespace quorvane
