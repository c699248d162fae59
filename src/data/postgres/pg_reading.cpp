/*
 * Reads the text form of libpq results in two ways: ResultRow converts one field at a time for
 * whichever row it stands on, and collectCells packs a whole page of rows into blocks for a grid.
 * Both share the same small parsers, and both read NULL as the empty value of the kind (empty
 * text, 0, no date, false). The results stay the caller's and must outlive the reading.
 */
#include "data/postgres/pg_reading.h"

#include <QDate>
#include <QVarLengthArray>
#include <charconv>
#include <cstring>

namespace quorvane::postgres {
namespace {

constexpr Oid kBoolean = 16;

// A logical column comes as "t" / "f"; the files keep 1 / 0.
bool isTrue(const char* v) { return *v == 't' || *v == '1'; }

// Text without leading digits, as the empty string libpq gives for NULL, leaves 0, and so does a
// number too large for 64 bits. Reading stops at the first other character: "12.50" gives 12.
qint64 wholeNumber(const char* v, int length) {
  qint64 n = 0;
  std::from_chars(v, v + length, n);
  return n;
}

// Figures in the server's text form, read whatever the process's locale.
double figure(const char* v, int length) {
  double d = 0.0;
  std::from_chars(v, v + length, d);
  return d;
}

}  // namespace

bool ResultRow::isNull(int c) const { return PQgetisnull(result_, row_, c); }

qint64 ResultRow::integer(int c) const {
  const char* v = PQgetvalue(result_, row_, c);
  if (PQftype(result_, c) == kBoolean) return isTrue(v) ? 1 : 0;
  return wholeNumber(v, PQgetlength(result_, row_, c));
}

// The null check keeps a NULL logical value as empty text; without it the empty string would read
// as "0".
QString ResultRow::text(int c) const {
  const char* v = PQgetvalue(result_, row_, c);
  if (PQftype(result_, c) == kBoolean && !isNull(c)) return isTrue(v) ? QStringLiteral("1") : QStringLiteral("0");
  return QString::fromUtf8(v, PQgetlength(result_, row_, c));
}

QVariant ResultRow::value(int c, const FieldDef& f) const {
  const bool null = isNull(c);
  const char* v = PQgetvalue(result_, row_, c);
  const int length = PQgetlength(result_, row_, c);
  switch (f.kind) {
    case FieldKind::Character:
    case FieldKind::Memo:
      return null ? QString() : QString::fromUtf8(v, length);
    case FieldKind::Numeric:
      return null ? 0.0 : figure(v, length);
    case FieldKind::Date:
      // Relies on the ISO DateStyle that Link::connect sets.
      return null ? QDate() : QDate::fromString(QLatin1StringView(v, length), Qt::ISODate);
    case FieldKind::Logical:
      return !null && isTrue(v);
  }
  return {};
}

// A block is one quint32 per field, then the fields' bytes. Text "AB", a number and a logical
// value take 12 + 2 + 8 + 1 = 23 bytes, and their marks hold the ends 2, 10 and 11.
void collectCells(const PGresult* result, const QVector<FieldKind>& kinds, const QVector<int>& column, QVector<CellRow>& rows) {
  const int n = int(kinds.size());
  const qsizetype headerSize = n * qsizetype(sizeof(quint32));
  QVarLengthArray<int, 64> sizes(n);
  const int count = PQntuples(result);
  rows.reserve(count);
  for (int r = 0; r < count; ++r) {
    // The sizes are added up first because pageRow needs the row's full length before anything is
    // written.
    qsizetype total = headerSize;
    for (int k = 0; k < n; ++k) {
      switch (kinds[k]) {
        case FieldKind::Numeric: sizes[k] = sizeof(double); break;
        case FieldKind::Logical: sizes[k] = 1; break;
        default: sizes[k] = PQgetlength(result, r, column[k]);
      }
      total += sizes[k];
    }
    const char* key = PQgetvalue(result, r, 0);
    char* header = pageRow(rows, r, wholeNumber(key, PQgetlength(result, r, 0)), total);
    char* out = header + headerSize;
    quint32 end = 0;
    for (int k = 0; k < n; ++k) {
      const int c = column[k];
      const bool null = PQgetisnull(result, r, c);
      const char* v = PQgetvalue(result, r, c);
      switch (kinds[k]) {
        case FieldKind::Numeric: {
          const double d = null ? 0.0 : figure(v, PQgetlength(result, r, c));
          // Copied bytewise, as a number after a text of odd length is not aligned for a double.
          std::memcpy(out + end, &d, sizeof d);
          break;
        }
        case FieldKind::Logical:
          out[end] = char(!null && isTrue(v));
          break;
        default:
          if (sizes[k] > 0) std::memcpy(out + end, v, size_t(sizes[k]));
      }
      end += quint32(sizes[k]);
      // A NULL text ends where the field before it ends, just like an empty one; only this bit
      // tells them apart. The end itself must stay below the bit.
      const quint32 mark = end | (null ? cells::kNullBit : 0u);
      std::memcpy(header + k * sizeof(quint32), &mark, sizeof mark);
    }
  }
  // Cuts off rows left from an earlier, longer page.
  rows.resize(count);
}

}  // namespace quorvane::postgres
