#pragma once
// Rows of the server's results (text form) read as the store reads the files' rows: the same
// values for the same stored value (data/formats.h fromStored), a grid's cells in the same block.
#include <libpq-fe.h>

#include "data/engine.h"
#include "data/row_cells.h"

namespace quorvane::postgres {

class ResultRow final : public ColumnReader {
 public:
  ResultRow(const PGresult* result, int row) : result_(result), row_(row) {}
  void moveTo(int row) { row_ = row; }
  bool isNull(int column) const override;
  qint64 integer(int column) const override;
  QString text(int column) const override;
  QVariant value(int column, const FieldDef& field) const override;

 private:
  const PGresult* result_;
  int row_;
};

// Each row's key from column 0 and its fields (of the given kinds) from the given columns.
void collectCells(const PGresult* result, const QVector<FieldKind>& kinds, const QVector<int>& columns, QVector<CellRow>& rows);

}  // namespace quorvane::postgres
