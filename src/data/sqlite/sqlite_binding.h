#pragma once
// Binding a value to a statement of SQLite's C API, as the store's bulk writes and the grid's
// page reads do: whole numbers and logicals as integers, numbers as reals, dates as ISO texts,
// a null value as NULL, everything else as UTF-8 text. Reading a column back as the screens
// see the field.
#include <sqlite3.h>

#include <QDate>
#include <QVariant>

#include "data/table_def.h"

namespace quorvane::sqlite {

inline int bindValue(sqlite3_stmt* st, int column, const QVariant& v) {
  if (v.isNull()) return sqlite3_bind_null(st, column);
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
      return sqlite3_bind_int64(st, column, v.toLongLong());
    case QMetaType::Double:
      return sqlite3_bind_double(st, column, v.toDouble());
    case QMetaType::QDate: {
      const QByteArray iso = v.toDate().toString(Qt::ISODate).toUtf8();
      return sqlite3_bind_text(st, column, iso.constData(), int(iso.size()), SQLITE_TRANSIENT);
    }
    default: {
      const QByteArray text = v.toString().toUtf8();
      return sqlite3_bind_text(st, column, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
  }
}

// A column as the screens see the field (the same values fromStored gives).
inline QVariant columnValue(sqlite3_stmt* st, int c, const FieldDef& f) {
  const bool null = sqlite3_column_type(st, c) == SQLITE_NULL;
  const auto text = [&] {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
  };
  switch (f.kind) {
    case FieldKind::Character:
    case FieldKind::Memo:
      return null ? QString() : text();
    case FieldKind::Numeric:
      return null ? 0.0 : sqlite3_column_double(st, c);
    case FieldKind::Date:
      return null ? QDate() : QDate::fromString(text(), Qt::ISODate);
    case FieldKind::Logical:
      return sqlite3_column_int(st, c) != 0;
  }
  return {};
}

}  // namespace quorvane::sqlite
