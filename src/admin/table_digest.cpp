#include "admin/table_digest.h"

#include <QDate>
#include <QtEndian>

namespace quorvane::admin {

std::optional<QByteArray> canonicalValue(const FieldDef& field, const QVariant& value) {
  switch (field.kind) {
    case FieldKind::Character:
    case FieldKind::Memo:
      return value.toString().toUtf8();
    case FieldKind::Numeric: {
      QByteArray n = QByteArray::number(value.toDouble(), 'f', field.decimals);
      // A negative value rounded to nothing is nought: an exact decimal has no sign of zero.
      if (n.startsWith('-') && n.count('0') == n.size() - 1 - n.count('.')) n.remove(0, 1);
      return n;
    }
    case FieldKind::Date: {
      const QDate d = value.toDate();
      if (!d.isValid()) return std::nullopt;
      return d.toString(Qt::ISODate).toLatin1();
    }
    case FieldKind::Logical:
      return QByteArray(value.toBool() ? "t" : "f");
  }
  return QByteArray();
}

QVariant fromServerText(const FieldDef& field, const char* text) {
  switch (field.kind) {
    case FieldKind::Character:
    case FieldKind::Memo:
      return text ? QString::fromUtf8(text) : QString();
    case FieldKind::Numeric:
      return text ? QByteArray(text).toDouble() : 0.0;
    case FieldKind::Date:
      return text ? QDate::fromString(QString::fromLatin1(text), Qt::ISODate) : QDate();
    case FieldKind::Logical:
      return text && text[0] == 't';
  }
  return QVariant();
}

CanonicalRow canonicalRow(const TableDef& table, const Record& record) {
  CanonicalRow row;
  row.reserve(table.fields.size());
  for (const FieldDef& f : table.fields) row << canonicalValue(f, record.value(f.name));
  return row;
}

void TableDigest::add(qint64 rowKey, const CanonicalRow& values) {
  ++rows_;
  // Each value with its length ahead of it (or the mark of the blank date), so no two different
  // rows run together into the same bytes; the row goes to the hash at once.
  row_.clear();
  auto put = [this](const QByteArray& bytes) {
    const quint32 length = qToBigEndian(quint32(bytes.size()));
    row_.append(reinterpret_cast<const char*>(&length), sizeof length);
    row_ += bytes;
  };
  if (withRowKeys_) put(QByteArray::number(rowKey));
  for (const std::optional<QByteArray>& v : values) {
    if (v) {
      row_ += 'v';
      put(*v);
    } else {
      row_ += 'n';
    }
  }
  hash_->addData(row_);
}

}  // namespace quorvane::admin
