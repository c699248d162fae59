#pragma once
// A table's content in one canonical form whatever database holds it, hashed with SHA-256: every
// field value as a screen sees it (data/record.h), in row order, optionally with each row's key.
// Two engines that store a value each in their own way (a double or an exact decimal, an ISO
// text or a date) give the same form for the same value, so a copy is checked by comparing sums.
#include <QByteArray>
#include <QCryptographicHash>
#include <QVector>
#include <memory>
#include <optional>

#include "data/record.h"
#include "data/table_def.h"

namespace quorvane::admin {

// The value in its canonical text: a text as it stands, a figure with the field's decimals, a
// date in ISO form, a logical "t" or "f"; nullopt for the blank date. The server reads this text
// as the value itself.
std::optional<QByteArray> canonicalValue(const FieldDef& field, const QVariant& value);

// The value as a screen sees it from the server's text form of a column (nullptr: NULL).
QVariant fromServerText(const FieldDef& field, const char* text);

// Every field of a record in its canonical text, in field order.
using CanonicalRow = QVector<std::optional<QByteArray>>;
CanonicalRow canonicalRow(const TableDef& table, const Record& record);

class TableDigest {
 public:
  explicit TableDigest(bool withRowKeys) : withRowKeys_(withRowKeys) {}
  void add(qint64 rowKey, const CanonicalRow& values);
  qint64 rows() const { return rows_; }
  QByteArray sum() const { return hash_->result().toHex(); }
  bool operator==(const TableDigest& other) const { return rows_ == other.rows_ && sum() == other.sum(); }

 private:
  bool withRowKeys_;
  qint64 rows_ = 0;
  QByteArray row_;  // the row being hashed, kept to reuse its memory
  std::unique_ptr<QCryptographicHash> hash_ = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
};

}  // namespace quorvane::admin
