#pragma once
// Conditions and selections as SQL text with bound values. Typed values only ever travel as
// bound parameters; field and table names come from the table definitions.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "data/table_def.h"

namespace quorvane {

QString quoteName(const QString& name);  // "name" with inner quotes doubled

struct Condition {
  QString sql;  // empty: every record
  QVariantList binds;

  bool isEmpty() const { return sql.isEmpty(); }
  Condition operator&&(const Condition& other) const;
  Condition operator||(const Condition& other) const;
};

// Equal apart from trailing blanks (stored values carry none; the value is trimmed at the end).
Condition equals(const QString& field, const QString& value);
// Equal to one of the values (each apart from trailing blanks); no value matches no record.
Condition equalsAny(const QString& field, const QStringList& values);
// The record with this rowid.
Condition rowidIs(qint64 rowid);
// The character field holds nothing but blanks. Character fields are stored trimmed and never
// NULL, so this is plain equality with '' and the field's index serves it.
Condition isBlank(const QString& field);
Condition dateBetween(const QString& field, const QDate& from, const QDate& to);
// A logical field holding true / false.
Condition flagIs(const QString& field, bool value);
// A raw condition on a field with bound values, for the rare forms not covered above.
Condition raw(const QString& sql, QVariantList binds = {});

// The query panel's operators, in both of its styles.
enum class QueryOp { All, Like, Equal, Less, Greater };
enum class QueryStyle { Keyed, Plain };

// "All", "like", "=", "<", ">" as shown in the operator lists; nullopt for anything else.
std::optional<QueryOp> parseQueryOp(const QString& text);
// The condition of one search; the value is compared as a value, whatever characters it holds.
Condition queryCondition(const QString& field, QueryOp op, QueryStyle style, const QString& value);

// A selection from one table: fields, condition and order.
class Select {
 public:
  explicit Select(const TableDef& table) : table_(&table) {}
  explicit Select(const QString& tableName) : table_(&tableDef(tableName)) {}

  Select& where(const Condition& c);
  // Ordered by a text field in the program's text order (secondary: stored order).
  Select& orderByText(const QString& field, bool descending = false);
  // In stored order (the order at opening), or the other way round.
  Select& orderByRowid(bool descending = false);
  // Ordered by a generated key, whose plain byte order is the text order (uses its index).
  Select& orderByKey(const QString& field, bool descending = false);
  Select& limit(int n, int offset = 0);
  // Only records stored after the given rowid (paging through a selection in stored order).
  Select& after(qint64 rowid);
  bool inStoredOrder() const { return order_ == QLatin1String("rowid"); }

  const TableDef& table() const { return *table_; }
  const Condition& condition() const { return where_; }
  // SELECT rowid, <fields> ...: the first column is always the record's rowid.
  QString sql() const;
  QString countSql() const;
  QVariantList binds() const { return where_.binds; }

 private:
  const TableDef* table_;
  Condition where_;
  QString order_ = QStringLiteral("rowid");
  int limit_ = -1, offset_ = 0;
};

}  // namespace quorvane
