#include "data/record.h"

#include <QDate>
#include <cmath>

#include "data/formats.h"

namespace quorvane {

Record blankRecord(const TableDef& table) {
  Record r;
  for (const FieldDef& f : table.fields) r.insert(f.name, fromStored(f, QVariant()));
  return r;
}

namespace {

// One walk over a text for what writing it needs: its length in characters, not UTF-16 units
// (a character outside the Basic Multilingual Plane is one), and whether it holds half a
// character (a surrogate without its pair), which cannot be written as UTF-8: other programs
// reading the table would meet broken text.
struct TextScan {
  qsizetype characters = 0;
  bool broken = false;
};

TextScan scan(const QString& s) {
  TextScan r;
  const QChar* p = s.constData();
  const QChar* const end = p + s.size();
  while (p < end) {
    ++r.characters;
    if (!p->isSurrogate()) {
      ++p;
    } else if (p->isHighSurrogate() && p + 1 < end && p[1].isLowSurrogate()) {
      p += 2;
    } else {
      r.broken = true;
      ++p;
    }
  }
  return r;
}

StoreError brokenText(const FieldDef& field) {
  return StoreError{StoreError::Kind::Other,
                    QStringLiteral("“%1”含有不完整的字符（半个字），不能保存。请重新输入这一栏。").arg(field.name)};
}

}  // namespace

StoreResult<QVariant> toStored(const FieldDef& field, const QVariant& value) {
  switch (field.kind) {
    case FieldKind::Character: {
      const QString s = rtrim(value.toString());
      const TextScan text = scan(s);
      if (text.broken) return brokenText(field);
      if (field.width > 0 && text.characters > field.width)
        return StoreError{StoreError::Kind::TooLong, QStringLiteral("“%1”最多只能有%2个字符，现有%3个字符。")
                                                         .arg(field.name)
                                                         .arg(field.width)
                                                         .arg(text.characters)};
      return QVariant(s.isNull() ? QStringLiteral("") : s);  // a null QString would bind as NULL
    }
    case FieldKind::Memo: {
      const QString s = value.toString();
      if (scan(s).broken) return brokenText(field);
      return QVariant(s.isNull() ? QStringLiteral("") : s);
    }
    case FieldKind::Numeric: {
      const double v = value.isNull() ? 0.0 : value.toDouble();
      const double scale = std::pow(10.0, field.decimals);
      const double rounded = std::round(v * scale) / scale;
      if (!std::isfinite(rounded) || std::fabs(rounded) >= std::pow(10.0, field.digits))
        return StoreError{StoreError::Kind::OutOfRange,
                          QStringLiteral("“%1”的数值超出范围（整数部分最多%2位）。").arg(field.name).arg(field.digits)};
      if (field.decimals == 0) return QVariant(static_cast<qlonglong>(rounded));
      return QVariant(rounded);
    }
    case FieldKind::Date: {
      const QDate d = value.typeId() == QMetaType::QDate ? value.toDate()
                                                          : QDate::fromString(value.toString(), Qt::ISODate);
      if (!d.isValid()) return QVariant(QMetaType(QMetaType::QString));  // NULL: the blank date
      return QVariant(d.toString(Qt::ISODate));
    }
    case FieldKind::Logical:
      return QVariant(value.toBool() ? 1 : 0);
  }
  return QVariant();
}

QVariant fromStored(const FieldDef& field, const QVariant& stored) {
  switch (field.kind) {
    case FieldKind::Character:
    case FieldKind::Memo:
      return stored.isNull() ? QString() : stored.toString();
    case FieldKind::Numeric:
      return stored.isNull() ? 0.0 : stored.toDouble();
    case FieldKind::Date:
      return stored.isNull() ? QDate() : QDate::fromString(stored.toString(), Qt::ISODate);
    case FieldKind::Logical:
      return stored.toInt() != 0;
  }
  return stored;
}

}  // namespace quorvane
