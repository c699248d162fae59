#pragma once
// The engine of a database server (PostgreSQL) named by a libpq connection string: the tables of
// quorvane.db in the schema `quorvane`, those of roommanage.db in `roommanage` (pg_schema.h),
// each database through a connection of its own whose search path is its schema. The text
// order is served by a sort key beside each ordered text field, which the store writes with the
// field and the engine fills for rows another tool wrote. A wait for another workstation's lock
// is the server's lock_timeout (the store's busy timeout), told to the store as it lasts.
#include <QElapsedTimer>
#include <QHash>
#include <functional>
#include <memory>

#include "data/engine.h"
#include "data/postgres/pg_link.h"
#include "data/postgres/pg_statement.h"
#include "data/store_options.h"

namespace quorvane::postgres {

class PgEngine final : public Engine {
 public:
  // Checks the connection string (`iniFile` is where it stands, for the messages): one holding
  // a password is refused. Nothing is connected yet.
  static StoreResult<std::unique_ptr<PgEngine>> create(const QString& conninfo, const QString& iniFile, StoreOptions options,
                                                       std::function<void()> waitBegins);
  ~PgEngine() override;

  StoreStatus open(Database db) override;
  QString location(Database db) const override;
  StoreError atOpening(Database db, const StoreError& cause) const override;

  StoreResult<Outcome> run(Database db, const QString& sql, const QVariantList& binds, const RowSink& rows = {}) override;
  StoreStatus readCells(Database db, std::unique_ptr<KeptStatement>& kept, const QString& sql, const QVariantList& binds,
                        const QVector<FieldKind>& kinds, const QVector<int>& columns, QVector<CellRow>& rows) override;
  std::unique_ptr<SeparateCount> separateCount(Database db) override;
  StoreResult<qint64> largestRowKey(Database db, const QString& table) override;
  StoreResult<std::unique_ptr<BulkInsert>> bulkInsert(Database db, const QString& sql) override;

  StoreStatus begin(Database db) override;
  StoreStatus commit(Database db) override;
  void rollback(Database db) override;
  void compact(Database db) override;

  StoreResult<QSet<QString>> tableNames(Database db) override;
  StoreStatus createTable(const TableDef& table) override;
  StoreResult<int> schemaVersion(Database db) override;
  int currentSchemaVersion() const override;
  StoreStatus upgradeSchema(Database db, int fromVersion) override;

  QString fromAlongIndex(const QString& table, const QString& index) const override;
  QVector<BesideValue> besideField(const TableDef& table, const FieldDef& field, const QVariant& stored) const override;
  StoreStatus beforeNumbering(const TableDef& table) override;
  StoreStatus takeForSoleUse(const TableDef& table) override;

  // The table that keeps each database's schema version (not one of the program's tables).
  static QString versionTable();
  // The connection of a database, for tests and benchmarks of the engine itself.
  PGconn* handle(Database db) const;
  const ServerPlace& place() const { return place_; }

  // Runs a statement built by send(link) with the engine's rules for a broken connection: one
  // that writes nothing (a read, the beginning of a transaction) is tried once more on a new
  // connection, a write or anything inside a transaction never is. The result on success; the
  // error in the program's words otherwise.
  StoreResult<Result> execute(Database db, bool writesNothing, const std::function<Result(Link&)>& send);
  // Brings the server's counts of the table up to date (its plans follow them), inside the
  // transaction when one is open (the rows it wrote count too).
  StoreStatus analyze(Database db, const QString& table);

 private:
  PgEngine(QString conninfo, ServerPlace place, StoreOptions options, std::function<void()> waitBegins);
  Link& link(Database db) const;
  const ServerStatement& statement(const QString& sql);
  StoreResult<Result> runStatement(Database db, const ServerStatement& st, const QVariantList& binds);
  // Fills the sort keys missing in the table (rows another tool wrote), at most about once a
  // second, outside transactions; a failure leaves them for the next time.
  void fillSortKeys(Database db, const QString& table);

  QString conninfo_;
  ServerPlace place_;
  StoreOptions options_;
  std::shared_ptr<Link> links_[2];
  bool inTransaction_[2] = {false, false};
  bool broken_[2] = {false, false};  // the connection broke inside the transaction: nothing more runs in it
  QHash<QString, ServerStatement> rendered_;
  QHash<QString, qint64> filledAt_;  // per table: when its sort keys were last looked at
  QElapsedTimer clock_;
  int preparedSerial_ = 0;
  QHash<QString, int> numbered_;  // per table: the numbers this engine has given out
  mutable QHash<const TableDef*, QStringList> ordered_;
};

}  // namespace quorvane::postgres
