#pragma once
// The engine behind the store: what one kind of database (the two SQLite files of the database
// folder, or a PostgreSQL server that database/server.ini names) does in its own way.
//
// An engine provides: the connection to each database and its settings; the program's text
// order; the wait for another workstation's lock (it tells the store when a wait begins, the
// store tells the wait hook); running statements with bound values and reading their rows
// column by column by type (one-row lookups, selections, a grid's pages from a statement kept
// prepared, a count on a connection of its own); bulk insertion; the tables and indexes of the
// table definitions, the tables that exist, the schema version and the steps that bring an older
// database to the current form; write transactions (each waiting for other writers up to the
// busy timeout); giving back freed space; its result codes as StoreError kinds; and the few
// spellings that differ.
//
// The engine-neutral store (data/store.h) keeps what the program relies on whatever the engine:
// the builders of conditions and selections (data/query.h), checking names and values against
// the table definitions, values as screens see them, numbering, nested transactions, deletion
// with its blanks, errors as values, and the lazy grid's paging (data/grid_model.h).
//
// Spellings. Conditions and selections are built without a store, so the builders cannot ask
// an engine. They write the statement in the common SQL the engines share and mark the few
// places an engine spells its own way with the markers below (the row key, a field in the text
// order, a value without trailing blanks, a length). The engine renders the markers when it
// prepares the statement: SQLite as `rowid`, `f COLLATE STROKE`, `rtrim(f, ' ')`, `length(f)`;
// a server as its key column and a sort-key column, with a value compared in the text order sent
// as its sort key. A statement without markers is run
// as it stands, and a grid keeps its page statement prepared under the unrendered text, so the
// rendering costs nothing on the paths that repeat.
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

#include "data/row_cells.h"
#include "data/store_error.h"
#include "data/table_def.h"

namespace quorvane {

// The engine-neutral markers of the builders. An expression inside a marker is a quoted name
// or a bound value ("?"), never another marker; `digitsOnly` and `position` take the expressions
// they test as written.
namespace spell {
QString rowKey();                           // the stable key of each row
QString noRow();                            // a condition no row meets
// The expression compared in the program's text order. A bound value in the order is compared
// with a field in the order (the field brings the order on the files, the value is sent as its
// sort key to a server).
QString textOrder(const QString& expr);
// A bound value followed by "*", compared with a field in the text order.
QString textOrderStarred(const QString& value);
QString trimmedEnd(const QString& expr);     // the expression without trailing blanks (U+0020)
QString length(const QString& expr);         // the length in characters
QString digitsOnly(const QString& expr);     // true when the text holds nothing but the digits 0-9
// Where the second text first stands in the first ("a, b"), from 1; 0 when it is not there.
QString position(const QString& text, const QString& part);
// Calls `render(kind, expr)` for each marker ("key", "none", "order", "starred", "trim",
// "length", "digits", "position"; expr empty for the key and none) and returns the statement with each replaced;
// without markers the text itself.
QString render(const QString& sql, const std::function<QString(QStringView kind, QStringView expr)>& render);
}  // namespace spell

// One row of a result, read column by column by its type (columns from 0).
class ColumnReader {
 public:
  virtual bool isNull(int column) const = 0;
  virtual qint64 integer(int column) const = 0;
  virtual QString text(int column) const = 0;
  // The column as a screen sees the field (the values fromStored gives).
  virtual QVariant value(int column, const FieldDef& field) const = 0;

 protected:
  ~ColumnReader() = default;
};
// Takes each row of a result; returning false stops the reading.
using RowSink = std::function<bool(const ColumnReader&)>;

// What a statement did.
struct Outcome {
  qint64 changes = 0;     // rows inserted, changed or deleted
  qint64 lastRowKey = 0;  // the row key of the row inserted last
};

// A statement an engine keeps prepared for the caller between readings (a grid's page, a whole
// record); the caller owns it and hands it back with the same text.
class KeptStatement {
 public:
  virtual ~KeptStatement() = default;
};

// An insert statement run row by row; a value stays bound until bound again.
class BulkInsert {
 public:
  virtual ~BulkInsert() = default;
  virtual void bind(int column, const QVariant& stored) = 0;  // columns from 1
  // Inserts the row as bound; the rows it inserted so far (0 when its key is taken and passed
  // over, or when the engine gathers rows to insert them together).
  virtual StoreResult<int> insertRow() = 0;
  // Inserts what is gathered; the rows inserted that insertRow has not counted yet.
  virtual StoreResult<int> finish() = 0;
};

// A column an engine keeps beside a field, with its value for the field's stored value.
struct BesideValue {
  QString column;
  QVariant value;
};

// A connection of its own for counting a large result apart from the store's connection (a
// grid's count), so that a count neither holds the grid's window nor pushes its pages out of the
// connection's cache. One count at a time, on any one thread.
class SeparateCount {
 public:
  virtual ~SeparateCount() = default;
  // The count statement's one value. The work is measured in units of about a thousand of the
  // database's steps: `stillWanted` is asked after each, and `units` bounds them (-1: no
  // bound). nullopt when the count stopped: no longer wanted or the units spent.
  virtual StoreResult<std::optional<qint64>> count(const QString& sql, const QVariantList& binds, int units,
                                                   const std::function<bool()>& stillWanted) = 0;
};

class Engine {
 public:
  virtual ~Engine() = default;

  // Connects to the database with its settings and the text order; an error names it.
  virtual StoreStatus open(Database db) = 0;
  // Where the database lives, as the user knows it (the file).
  virtual QString location(Database db) const = 0;
  // The error of opening the database when a step of the opening failed with `cause` (busy:
  // another workstation holds it).
  virtual StoreError atOpening(Database db, const StoreError& cause) const = 0;

  // Runs one statement (markers rendered) with bound values in their stored form; each row goes
  // to `rows`. The statement is finished before returning, so no lock stays held.
  virtual StoreResult<Outcome> run(Database db, const QString& sql, const QVariantList& binds, const RowSink& rows = {}) = 0;
  // Reads the rows of a selection for a grid: column 0 the row key, then the fields of the given
  // kinds in the given columns, into `rows` (data/row_cells.h pageRow): rows it already holds
  // are overwritten from the first with their blocks reused, those beyond the result dropped.
  // `kept` holds the prepared statement between readings of the same text (prepared anew when
  // the text or the connection changed).
  virtual StoreStatus readCells(Database db, std::unique_ptr<KeptStatement>& kept, const QString& sql,
                                const QVariantList& binds, const QVector<FieldKind>& kinds, const QVector<int>& columns,
                                QVector<CellRow>& rows) = 0;
  // A count on a connection of its own to the database; nullptr when it has none (the store's
  // own connection then counts).
  virtual std::unique_ptr<SeparateCount> separateCount(Database db) = 0;
  // The largest row key of the table (one lookup at its end): an upper bound of its records.
  virtual StoreResult<qint64> largestRowKey(Database db, const QString& table) = 0;
  // An insert statement (markers rendered) run row by row, as generation inserts.
  virtual StoreResult<std::unique_ptr<BulkInsert>> bulkInsert(Database db, const QString& sql) = 0;

  // Write transactions: begin waits for other writers up to the busy timeout, then fails Busy.
  virtual StoreStatus begin(Database db) = 0;
  virtual StoreStatus commit(Database db) = 0;
  virtual void rollback(Database db) = 0;
  // Gives back the space freed by deletions, when the engine does that itself.
  virtual void compact(Database db) = 0;

  // The schema: the tables that exist; creating a table with its indexes; the version kept in
  // the database and the steps from an older version to the current one.
  virtual StoreResult<QSet<QString>> tableNames(Database db) = 0;
  virtual StoreStatus createTable(const TableDef& table) = 0;
  virtual StoreResult<int> schemaVersion(Database db) = 0;
  virtual int currentSchemaVersion() const = 0;
  virtual StoreStatus upgradeSchema(Database db, int fromVersion) = 0;

  // "FROM table" read along the named index (the store's largest-number lookup).
  virtual QString fromAlongIndex(const QString& table, const QString& index) const = 0;

  // The columns the engine keeps beside a field it writes with this stored value (a server's
  // sort key of a text in the text order); the store writes them with the field.
  virtual QVector<BesideValue> besideField(const TableDef& table, const FieldDef& field, const QVariant& stored) const = 0;
  // Inside the numbering transaction, before the largest number is read: makes other
  // workstations numbering the same table wait until this transaction ends.
  virtual StoreStatus beforeNumbering(const TableDef& table) = 0;
  // Inside a deletion's transaction: takes the table for this workstation's sole use (busy when
  // another one holds it past the busy timeout).
  virtual StoreStatus takeForSoleUse(const TableDef& table) = 0;
};

}  // namespace quorvane
