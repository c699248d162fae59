#pragma once
// Conditions and selections as SQL text with bound values. Typed values only ever travel as
// bound parameters; field and table names come from the table definitions. The few spellings
// that differ between engines are written as the engine's markers (data/engine.h).
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "data/store_error.h"
#include "data/table_def.h"

namespace quorvane {

QString quoteName(const QString& name);  // "name" with inner quotes doubled

// Every name must be a field of the table: a name it lacks is a programming error, refused with
// an error that names the table and the name (and logged), never passed over.
StoreStatus checkFieldNames(const TableDef& table, const QStringList& names);

struct Condition {
  QString sql;  // empty: every record
  QVariantList binds;
  QStringList fields = {};  // the field names it compares, checked against the table where it runs

  bool isEmpty() const { return sql.isEmpty(); }
  Condition operator&&(const Condition& other) const;
  Condition operator||(const Condition& other) const;
};

// A character field equal to the value apart from trailing blanks, on the field's index (as a
// range: the value and the value followed by blanks). Which characters are blanks is said once,
// in formats.h (isTrailingBlank): the value given is trimmed of them, and the store writes
// values without them and trimmed older files of them once at opening. A row another tool
// writes meanwhile is found with the padding such tools write, the blank U+0020; a stored value
// ending in another blank is compared as it stands (trimming every blank on the stored side
// would widen the index range to every value the given one begins).
Condition equals(const QString& field, const QString& value);
// Equal to one of the values (each apart from trailing blanks); no value matches no record.
Condition equalsAny(const QString& field, const QStringList& values);
// A character field equal to the value apart from blanks at either end, so a value another
// tool wrote with leading blanks counts too; read record by record, not on an index (for a
// condition beside one that is).
Condition equalsTrimmed(const QString& field, const QString& value);
// The record with this row key.
Condition rowKeyIs(qint64 rowKey);
// The character field holds nothing but blanks (never NULL: character fields are NOT NULL),
// on the field's index.
Condition isBlank(const QString& field);
Condition dateBetween(const QString& field, const QDate& from, const QDate& to);
// A logical field holding true / false.
Condition flagIs(const QString& field, bool value);
// A raw condition with bound values, for the rare forms not covered above; the fields it names
// are checked as the others' are.
Condition raw(const QString& sql, QVariantList binds = {}, QStringList fields = {});

// The query panel's operators, in both of its styles.
enum class QueryOp { All, Like, Equal, Less, Greater };
enum class QueryStyle { Keyed, Plain };

// "All", "like", "=", "<", ">" as shown in the operator lists; nullopt for anything else.
std::optional<QueryOp> parseQueryOp(const QString& text);
// The condition of one search; the value is compared as a value, whatever characters it holds.
Condition queryCondition(const QString& field, QueryOp op, QueryStyle style, const QString& value);

// The order of a selection: a field (a text in the program's text order, a generated key by its
// number, a date or figure by its value) with the row key breaking ties, or the row key alone. Each
// order is total, so a page can continue from the last row read (keyset) instead of counting
// positions.
struct SortOrder {
  QString field;  // empty: stored order (row key)
  bool text = false;  // the program's text order (data/text_order.h); otherwise the stored value's order
  bool descending = false;
  bool numbered = false;  // a generated key: by its number (shorter numbers first), then by text
};

// A selection from one table: fields, condition and order.
class Select {
 public:
  explicit Select(const TableDef& table) : table_(&table) {}
  explicit Select(const QString& tableName) : table_(&tableDef(tableName)) {}

  Select& where(const Condition& c);
  // Ordered by a text field in the program's text order (secondary: stored order).
  Select& orderByText(const QString& field, bool descending = false);
  // In stored order (the order at opening), or the other way round.
  Select& orderByRowKey(bool descending = false);
  // Ordered by a key: a generated number by its number (its (length, key) index), any other
  // text in the program's text order (a typed key by its text-order index), a date or figure
  // by its value; secondary: stored order.
  Select& orderByKey(const QString& field, bool descending = false);
  Select& limit(int n, int offset = 0);
  // Only records stored after the given row key (paging through a selection in stored order).
  Select& after(qint64 rowKey);
  bool inStoredOrder() const { return order_.field.isEmpty() && !order_.descending; }
  const SortOrder& order() const { return order_; }
  // Only the records that come after the row with this sort value and row key in the selection's
  // order (or at it, when inclusive); for stored order the value is not used.
  Select& afterRow(const QVariant& sortValue, qint64 rowKey, bool inclusive = false);
  // The same selection read the other way round (for the last rows and for reading backwards).
  Select reversed() const;
  // Refuses a condition or order that names a field the table does not have.
  StoreStatus check() const;

  const TableDef& table() const { return *table_; }
  const Condition& condition() const { return where_; }
  // SELECT row key, <fields> ...: the first column is always the record's row key.
  QString sql() const;
  QString countSql() const;
  QVariantList binds() const { return where_.binds; }

 private:
  const TableDef* table_;
  Condition where_;
  QString orderSql() const;
  SortOrder order_;
  int limit_ = -1, offset_ = 0;
};

}  // namespace quorvane
