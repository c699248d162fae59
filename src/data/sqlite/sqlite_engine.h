#pragma once
// The engine of the two SQLite files in the program folder's database/ (quorvane.db and
// roommanage.db), opened for sharing by several workstations: each through its own connection
// with the program's settings, the text order registered as the collation STROKE, and a busy
// handler that waits the busy timeout and tells the store when a wait begins.
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <functional>
#include <memory>

#include "data/engine.h"
#include "data/store_options.h"

struct sqlite3;

namespace quorvane::sqlite {

class SqliteEngine final : public Engine {
 public:
  // Checks the folder before anything is opened: it must exist (made when missing) and take new
  // files (the journal is written beside each file), and an empty file beside one that holds
  // data is a lost database, never made into a new one.
  static StoreResult<std::unique_ptr<SqliteEngine>> create(const QString& folder, StoreOptions options,
                                                           std::function<void()> waitBegins);
  ~SqliteEngine() override;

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

  // The statement as SQLite runs it: the builders' markers in SQLite's spelling.
  static QString render(const QString& sql);
  // The error for a result code of SQLite's C API on this database (a damaged file is named).
  StoreError errorFor(int code, Database db) const;

  // For tests and benchmarks of the engine itself (through tests/support and bench/support).
  sqlite3* handle(Database db) const;
  QSqlDatabase connection(Database db) const;

 private:
  SqliteEngine(QString folder, StoreOptions options, std::function<void()> waitBegins);
  static int onBusy(void* wait, int attempts);
  // The statement as SQLite runs it, in UTF-8; kept for the texts the store repeats (a lookup at
  // every click, a number for every record), so repeating one costs a lookup.
  const QByteArray& sqliteText(const QString& sql);
  struct BusyWait {
    const SqliteEngine* engine;
    int timeoutMs;
    QElapsedTimer since;
  };

  QString folder_;
  StoreOptions options_;
  std::function<void()> waitBegins_;
  QString connectionNames_[2];
  sqlite3* handles_[2] = {nullptr, nullptr};
  std::unique_ptr<BusyWait> busy_[2];
  QHash<QString, QByteArray> rendered_;
};

// A read-only connection of its own to one file, opened at its first count, with the text order
// and the store's busy wait.
class SqliteSeparateCount final : public SeparateCount {
 public:
  SqliteSeparateCount(QString file, int busyTimeoutMs) : file_(std::move(file)), busyTimeoutMs_(busyTimeoutMs) {}
  ~SqliteSeparateCount() override;
  StoreResult<std::optional<qint64>> count(const QString& sql, const QVariantList& binds, int units,
                                           const std::function<bool()>& stillWanted) override;
  // The connection once a count has opened it (benchmarks trace it).
  sqlite3* handle() const { return handle_; }

 private:
  QString file_;
  int busyTimeoutMs_;
  sqlite3* handle_ = nullptr;
};

}  // namespace quorvane::sqlite
