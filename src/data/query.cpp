#include "data/query.h"

#include "data/formats.h"

namespace quorvane {

QString quoteName(const QString& name) {
  QString q = name;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

Condition Condition::operator&&(const Condition& other) const {
  if (isEmpty()) return other;
  if (other.isEmpty()) return *this;
  return {QStringLiteral("(%1) AND (%2)").arg(sql, other.sql), binds + other.binds};
}

Condition Condition::operator||(const Condition& other) const {
  if (isEmpty() || other.isEmpty()) return {};
  return {QStringLiteral("(%1) OR (%2)").arg(sql, other.sql), binds + other.binds};
}

Condition equals(const QString& field, const QString& value) {
  return {quoteName(field) + QStringLiteral(" = ?"), {rtrim(value)}};
}

Condition equalsAny(const QString& field, const QStringList& values) {
  if (values.isEmpty()) return {QStringLiteral("0"), {}};
  QStringList marks;
  QVariantList binds;
  for (const QString& v : values) {
    marks << QStringLiteral("?");
    binds << rtrim(v);
  }
  return {quoteName(field) + QStringLiteral(" IN (%1)").arg(marks.join(QStringLiteral(", "))), binds};
}

Condition rowidIs(qint64 rowid) { return {QStringLiteral("rowid = ?"), {rowid}}; }

Condition isBlank(const QString& field) {
  return {quoteName(field) + QStringLiteral(" = ''"), {}};
}

Condition dateBetween(const QString& field, const QDate& from, const QDate& to) {
  return {quoteName(field) + QStringLiteral(" BETWEEN ? AND ?"),
          {from.toString(Qt::ISODate), to.toString(Qt::ISODate)}};
}

Condition flagIs(const QString& field, bool value) {
  return {quoteName(field) + QStringLiteral(" = ?"), {value ? 1 : 0}};
}

Condition raw(const QString& sql, QVariantList binds) { return {sql, std::move(binds)}; }

std::optional<QueryOp> parseQueryOp(const QString& text) {
  const QString t = text.trimmed();
  if (t == QLatin1String("All")) return QueryOp::All;
  if (t == QLatin1String("like")) return QueryOp::Like;
  if (t == QLatin1String("=")) return QueryOp::Equal;
  if (t == QLatin1String("<")) return QueryOp::Less;
  if (t == QLatin1String(">")) return QueryOp::Greater;
  return std::nullopt;
}

Condition queryCondition(const QString& field, QueryOp op, QueryStyle style, const QString& value) {
  const QString f = quoteName(field);
  const QString v = value.trimmed();
  switch (op) {
    case QueryOp::All:
      return {};
    case QueryOp::Like:
      return {QStringLiteral("instr(%1, ?) > 0").arg(f), {v}};
    case QueryOp::Equal:
      if (style == QueryStyle::Keyed) return equals(field, v);
      return {QStringLiteral("substr(%1, 1, length(?)) = ?").arg(f), {v, v}};
    case QueryOp::Less:
    case QueryOp::Greater: {
      const QString cmp = op == QueryOp::Less ? QStringLiteral("<") : QStringLiteral(">");
      // Keyed: the stored value is compared as padded with blanks against the value followed by
      // "*", so "<" B finds B itself but not BC, and ">" B finds BC but not B.
      if (style == QueryStyle::Keyed)
        return {QStringLiteral("%1 COLLATE STROKE %2 ? || '*'").arg(f, cmp), {v}};
      return {QStringLiteral("%1 COLLATE STROKE %2 ?").arg(f, cmp), {v}};
    }
  }
  return {};
}

Select& Select::where(const Condition& c) {
  where_ = where_ && c;
  return *this;
}

Select& Select::orderByText(const QString& field, bool descending) {
  const QString dir = descending ? QStringLiteral(" DESC") : QString();
  order_ = quoteName(field) + QStringLiteral(" COLLATE STROKE") + dir + QStringLiteral(", rowid") + dir;
  return *this;
}

Select& Select::orderByRowid(bool descending) {
  order_ = descending ? QStringLiteral("rowid DESC") : QStringLiteral("rowid");
  return *this;
}

Select& Select::orderByKey(const QString& field, bool descending) {
  order_ = quoteName(field) + (descending ? QStringLiteral(" DESC") : QString());
  return *this;
}

Select& Select::limit(int n, int offset) {
  limit_ = n;
  offset_ = offset;
  return *this;
}

Select& Select::after(qint64 rowid) {
  where_ = where_ && Condition{QStringLiteral("rowid > ?"), {rowid}};
  return *this;
}

QString Select::sql() const {
  QStringList cols{QStringLiteral("rowid")};
  for (const FieldDef& f : table_->fields) cols << quoteName(f.name);
  QString s = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), quoteName(table_->name));
  if (!where_.isEmpty()) s += QStringLiteral(" WHERE ") + where_.sql;
  s += QStringLiteral(" ORDER BY ") + order_;
  if (limit_ >= 0) s += QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit_).arg(offset_);
  return s;
}

QString Select::countSql() const {
  QString s = QStringLiteral("SELECT count(*) FROM %1").arg(quoteName(table_->name));
  if (!where_.isEmpty()) s += QStringLiteral(" WHERE ") + where_.sql;
  return s;
}

}  // namespace quorvane
