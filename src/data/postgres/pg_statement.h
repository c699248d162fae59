#pragma once
// A statement of the builders as the server runs it: the markers in the server's spelling and
// the parameters numbered ("?" in turn, "?N" as N: "$1", "$2", ...). A field in the text order
// becomes its sort-key column, and a bound value compared with it is sent as its sort key.
#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVector>

namespace quorvane::postgres {

// How a bound value is sent.
enum class ParamForm : char {
  AsGiven,         // the value itself
  SortKey,         // its sort key (data/text_order.h), as bytes
  StarredSortKey,  // the sort key of the value followed by "*"
};

struct ServerStatement {
  QByteArray text;              // UTF-8, parameters as $n
  QVector<ParamForm> forms;     // one per parameter ($1 first)
  QString orderedTable;         // the table whose sort keys the statement reads; empty: none
  bool reads = false;           // a selection (tried again on a new connection when one broke)
  bool returnsKey = false;      // an insert, made to return the row key of its row
};

ServerStatement renderStatement(const QString& sql);

// The values of a statement's parameters as libpq takes them: texts whose type the server infers
// from where they stand (a date, a logical, a figure, a text), bytes (a sort key) in binary form,
// NULL for a null value.
class ServerParams {
 public:
  ServerParams(const QVariantList& binds, const QVector<ParamForm>& forms);
  int count() const { return int(values_.size()); }
  // A text holding the character U+0000, which the server's texts cannot hold (sent, it would
  // be cut short there).
  bool holdsNul() const { return holdsNul_; }
  const char* const* values() const { return values_.constData(); }
  const int* lengths() const { return lengths_.constData(); }
  const int* formats() const { return formats_.constData(); }

 private:
  QVector<QByteArray> data_;
  QVector<const char*> values_;
  QVector<int> lengths_, formats_;
  bool holdsNul_ = false;
};

// A stored value as the server reads it in a text: NULL as a null array, a sort key (bytes) as
// is, figures, dates and texts as written.
QByteArray serverText(const QVariant& stored, bool& binary);

}  // namespace quorvane::postgres
