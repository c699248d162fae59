#include "data/query.h"

#include <QtGlobal>

#include "data/engine.h"
#include "data/formats.h"

namespace quorvane {
namespace {

// The end of the range of a value followed by blanks: the value, a blank and the largest
// character, so the range holds the value, the value with trailing blanks (and, below the
// blank, values continued by control characters, which the filter drops).
QString blankRangeEnd(const QString& value) {
  static const char32_t largest = 0x10FFFF;
  static const QString end = QLatin1Char(' ') + QString::fromUcs4(&largest, 1);
  return value + end;
}

}  // namespace

StoreStatus checkFieldNames(const TableDef& table, const QStringList& names) {
  for (const QString& name : names) {
    if (table.field(name)) continue;
    const QString message = QStringLiteral("程序错误：数据表“%1”没有字段“%2”。").arg(table.name, name);
    qCritical("%s", qUtf8Printable(message));
    return StoreError{StoreError::Kind::UnknownField, message};
  }
  return done();
}

QString quoteName(const QString& name) {
  QString q = name;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

Condition Condition::operator&&(const Condition& other) const {
  if (isEmpty()) return other;
  if (other.isEmpty()) return *this;
  return {QStringLiteral("(%1) AND (%2)").arg(sql, other.sql), binds + other.binds, fields + other.fields};
}

Condition Condition::operator||(const Condition& other) const {
  if (isEmpty() || other.isEmpty()) return {};
  return {QStringLiteral("(%1) OR (%2)").arg(sql, other.sql), binds + other.binds, fields + other.fields};
}

Condition equals(const QString& field, const QString& value) {
  const QString f = quoteName(field);
  const QString v = rtrim(value);
  // The range serves the index; within it the plain equality settles the rows the store wrote
  // (trimmed), and only a row with something after the value is trimmed to be compared.
  return {QStringLiteral("(%1 >= ? AND %1 < ? AND (%1 = ? OR %2 = ?))").arg(f, spell::trimmedEnd(f)),
          {v, blankRangeEnd(v), v, v},
          {field}};
}

Condition equalsAny(const QString& field, const QStringList& values) {
  if (values.isEmpty()) return {spell::noRow(), {}, {field}};
  if (values.size() == 1) return equals(field, values.first());
  // The values themselves as one IN list (one index lookup each, as a hand-written list), and
  // beside it for each value the range of the value followed by blanks, which holds only rows
  // another tool wrote padded and so is empty as a rule. One flat list of alternatives: nesting
  // a level per value would overflow the database's parser at a hundred or so values (every
  // building of an estate chosen at once).
  const QString f = quoteName(field);
  QStringList marks, alternatives;
  Condition any{{}, {}, {field}};
  for (const QString& value : values) {
    marks << QStringLiteral("?");
    any.binds << rtrim(value);
  }
  alternatives << QStringLiteral("%1 IN (%2)").arg(f, marks.join(QStringLiteral(", ")));
  const QString padded = QStringLiteral("(%1 >= ? AND %1 < ? AND %2 = ?)").arg(f, spell::trimmedEnd(f));
  for (const QString& value : values) {
    const QString v = rtrim(value);
    alternatives << padded;
    any.binds << v + QLatin1Char(' ') << blankRangeEnd(v) << v;
  }
  any.sql = QStringLiteral("(%1)").arg(alternatives.join(QStringLiteral(" OR ")));
  return any;
}

Condition rowKeyIs(qint64 rowKey) { return {spell::rowKey() + QStringLiteral(" = ?"), {rowKey}}; }

Condition isBlank(const QString& field) {
  const QString f = quoteName(field);
  return {QStringLiteral("(%1 < ? AND %2 = '')").arg(f, spell::trimmedEnd(f)), {blankRangeEnd(QString())}, {field}};
}

Condition dateBetween(const QString& field, const QDate& from, const QDate& to) {
  return {quoteName(field) + QStringLiteral(" BETWEEN ? AND ?"),
          {from.toString(Qt::ISODate), to.toString(Qt::ISODate)},
          {field}};
}

Condition flagIs(const QString& field, bool value) {
  return {quoteName(field) + QStringLiteral(" = ?"), {value ? 1 : 0}, {field}};
}

Condition raw(const QString& sql, QVariantList binds, QStringList fields) {
  return {sql, std::move(binds), std::move(fields)};
}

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
      return {spell::position(f, QStringLiteral("?")) + QStringLiteral(" > 0"), {v}, {field}};
    case QueryOp::Equal:
      if (style == QueryStyle::Keyed) return equals(field, v);
      return {QStringLiteral("substr(%1, 1, %2) = ?").arg(f, spell::length(QStringLiteral("?"))), {v, v}, {field}};
    case QueryOp::Less:
    case QueryOp::Greater: {
      const QString cmp = op == QueryOp::Less ? QStringLiteral("<") : QStringLiteral(">");
      // Keyed: the stored value is compared as padded with blanks against the value followed by
      // "*", so "<" B finds B itself but not BC, and ">" B finds BC but not B.
      const QString bound = style == QueryStyle::Keyed ? spell::textOrderStarred(QStringLiteral("?")) : spell::textOrder(QStringLiteral("?"));
      return {QStringLiteral("%1 %2 %3").arg(spell::textOrder(f), cmp, bound), {v}, {field}};
    }
  }
  return {};
}

Select& Select::where(const Condition& c) {
  where_ = where_ && c;
  return *this;
}

Select& Select::orderByText(const QString& field, bool descending) {
  order_ = {field, true, descending};
  return *this;
}

Select& Select::orderByRowKey(bool descending) {
  order_ = {QString(), false, descending};
  return *this;
}

Select& Select::orderByKey(const QString& field, bool descending) {
  // Generated numbers grow past five digits (P99999, P100000): they sort by length first, which
  // the table's (length, key) index serves. Every other text goes in the program's text order
  // (a typed key by its text-order index); dates and figures by their value.
  const bool numbered = table_->numberedKey && field == table_->key;
  const FieldDef* f = table_->field(field);
  const bool text = !numbered && f && (f->kind == FieldKind::Character || f->kind == FieldKind::Memo);
  order_ = {field, text, descending, numbered};
  return *this;
}

QString Select::orderSql() const {
  const QString dir = order_.descending ? QStringLiteral(" DESC") : QString();
  const QString key = spell::rowKey();
  if (order_.field.isEmpty()) return key + dir;
  const QString f = quoteName(order_.field);
  const QString byLength = order_.numbered ? spell::length(f) + dir + QStringLiteral(", ") : QString();
  return byLength + (order_.text ? spell::textOrder(f) : f) + dir + QStringLiteral(", ") + key + dir;
}

Select& Select::afterRow(const QVariant& sortValue, qint64 rowKey, bool inclusive) {
  const QString beyond = order_.descending ? QStringLiteral("<") : QStringLiteral(">");
  const QString rowKeyCmp = spell::rowKey() + QLatin1Char(' ') + beyond + (inclusive ? QStringLiteral("= ?") : QStringLiteral(" ?"));
  if (order_.field.isEmpty()) return where(Condition{rowKeyCmp, {rowKey}});
  if (order_.numbered) {
    // The same over (length, key) as row values, the range served by the number index.
    const QString k = quoteName(order_.field);
    const QString f = QStringLiteral("(%1, %2)").arg(spell::length(k), k);
    const QString v = QStringLiteral("(%1, ?)").arg(spell::length(QStringLiteral("?")));
    return where(Condition{QStringLiteral("%1 %2= %4 AND (%1 %2 %4 OR %3)").arg(f, beyond, rowKeyCmp, v),
                           {sortValue, sortValue, sortValue, sortValue, rowKey}});
  }
  // "f >= v AND (f > v OR key > r)": the first part gives the database a range on the field's index.
  const QString f = order_.text ? spell::textOrder(quoteName(order_.field)) : quoteName(order_.field);
  const QString v = order_.text ? spell::textOrder(QStringLiteral("?")) : QStringLiteral("?");
  return where(Condition{QStringLiteral("%1 %2= %4 AND (%1 %2 %4 OR %3)").arg(f, beyond, rowKeyCmp, v), {sortValue, sortValue, rowKey}});
}

Select Select::reversed() const {
  Select r = *this;
  r.order_.descending = !order_.descending;
  return r;
}

StoreStatus Select::check() const {
  QStringList names = where_.fields;
  if (!order_.field.isEmpty()) names << order_.field;
  return checkFieldNames(*table_, names);
}

Select& Select::limit(int n, int offset) {
  limit_ = n;
  offset_ = offset;
  return *this;
}

Select& Select::after(qint64 rowKey) {
  where_ = where_ && Condition{spell::rowKey() + QStringLiteral(" > ?"), {rowKey}};
  return *this;
}

QString Select::sql() const {
  QStringList cols{spell::rowKey()};
  for (const FieldDef& f : table_->fields) cols << quoteName(f.name);
  QString s = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), quoteName(table_->name));
  if (!where_.isEmpty()) s += QStringLiteral(" WHERE ") + where_.sql;
  s += QStringLiteral(" ORDER BY ") + orderSql();
  if (limit_ >= 0) s += QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit_).arg(offset_);
  return s;
}

QString Select::countSql() const {
  QString s = QStringLiteral("SELECT count(*) FROM %1").arg(quoteName(table_->name));
  if (!where_.isEmpty()) s += QStringLiteral(" WHERE ") + where_.sql;
  return s;
}

Condition equalsTrimmed(const QString& field, const QString& value) {
  return {QStringLiteral("trim(%1) = ?").arg(quoteName(field)), {value.trimmed()}, {field}};
}

}  // namespace quorvane
