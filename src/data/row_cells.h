#pragma once
// A grid row's values as an engine reads them, kept as the database gave them in one block per
// row: the end of each value (relative to the values, the top bit set for a NULL), then the
// values one after the other: texts as UTF-8, numbers as doubles, flags as one byte. A value
// becomes a text or a date only when a view asks for it, so a page costs what the reading costs.
#include <QDate>
#include <QVariant>
#include <QVector>
#include <cstring>

#include "data/table_def.h"

namespace quorvane {

// One grid row as read: its row key and the values of the fields read.
struct CellRow {
  qint64 rowKey = -1;
  QByteArray cells;
};

// Row `used` of a page being read, with its block of `size` bytes to fill. The rows the page
// already holds (a page the grid let go) are reused with their blocks, so reading a page of the
// same shape again allocates and frees nothing; further rows are appended. The reader drops the
// rows it did not reach (rows.resize(used)) at the end.
inline char* pageRow(QVector<CellRow>& rows, qsizetype used, qint64 rowKey, qsizetype size) {
  if (used == rows.size()) {
    rows.append(CellRow{rowKey, QByteArray(size, Qt::Uninitialized)});
  } else {
    CellRow& row = rows[used];
    row.rowKey = rowKey;
    row.cells.resize(size);
  }
  return rows[used].cells.data();
}

}  // namespace quorvane

namespace quorvane::cells {

constexpr quint32 kNullBit = 0x80000000u;

struct Cell {
  const char* data = nullptr;
  qsizetype size = 0;
  bool null = true;
};

// Value k of a row of `count` values.
inline Cell cellAt(const QByteArray& cells, int count, int k) {
  const char* header = cells.constData();
  quint32 end, begin = 0;
  std::memcpy(&end, header + k * sizeof(quint32), sizeof end);
  if (k > 0) std::memcpy(&begin, header + (k - 1) * sizeof(quint32), sizeof begin);
  const bool null = end & kNullBit;
  end &= ~kNullBit;
  begin &= ~kNullBit;
  return {header + count * sizeof(quint32) + begin, qsizetype(end - begin), null};
}

// A value as the screens see the field (the same values fromStored gives).
inline QVariant cellValue(const QByteArray& cells, int count, int k, const FieldDef& f) {
  const Cell c = cellAt(cells, count, k);
  switch (f.kind) {
    case FieldKind::Character:
    case FieldKind::Memo:
      return c.null ? QString() : QString::fromUtf8(c.data, c.size);
    case FieldKind::Numeric: {
      double d = 0.0;
      if (!c.null) std::memcpy(&d, c.data, sizeof d);
      return d;
    }
    case FieldKind::Date:
      return c.null ? QDate() : QDate::fromString(QLatin1StringView(c.data, c.size), Qt::ISODate);
    case FieldKind::Logical:
      return !c.null && c.data[0] != 0;
  }
  return {};
}

}  // namespace quorvane::cells
