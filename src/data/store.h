#pragma once
// The table store: both databases of the program (its tables and the own organisation's) opened
// for sharing by several screens and workstations. Engine-neutral: what one kind of database
// does in its own way is its engine's (data/engine.h): the two files of database/ or a database
// server (data/postgres/pg_engine.h).
#include <QVector>
#include <functional>
#include <memory>

#include "data/query.h"
#include "data/record.h"
#include "data/store_error.h"
#include "data/store_options.h"
#include "data/table_def.h"

namespace quorvane {

class Engine;

class Store {
 public:
  using Options = StoreOptions;

  // Opens the database the folder names: the server of database/server.ini when the folder holds
  // one (its schemas and tables made at the first start; a connection string holding a password
  // is refused), otherwise the two files as openFiles does.
  static StoreResult<std::shared_ptr<Store>> open(const QString& databaseFolder, Options options);
  static StoreResult<std::shared_ptr<Store>> open(const QString& databaseFolder) { return open(databaseFolder, Options()); }
  // Opens (and on first start creates) database/quorvane.db and database/roommanage.db, whether
  // or not a server.ini is there. A file that is no database, a read-only file or folder give
  // an error that names the file and the cause; such a file is left exactly as it was. A
  // database held by another workstation gives a Busy error, and an empty file beside one that
  // holds data is reported, never made into a new database.
  static StoreResult<std::shared_ptr<Store>> openFiles(const QString& databaseFolder, Options options = Options());
  // True when the store works on a database server.
  bool onServer() const { return onServer_; }
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  QString folder() const { return folder_; }
  const Options& options() const { return options_; }
  // Where the database lives, as the user knows it (its file, or its server, database and schema).
  QString filePath(Database db) const;

  // Told true when an operation starts waiting for another workstation's lock and false when
  // the operation returns, whatever its outcome; the store itself knows no windows or cursors.
  void setWaitHook(std::function<void(bool waiting)> hook) { waitHook_ = std::move(hook); }
  const std::function<void(bool)>& waitHook() const { return waitHook_; }
  // Ends a wait begun by the current operation (the store's calls do so when they return).
  void endWait() const;

  // --- reading; every statement is finished before returning, so no lock stays held ---
  // The records of a selection; each record also carries its row key (kRowKey).
  StoreResult<QVector<Record>> select(const Select& selection) const;
  StoreResult<std::optional<Record>> first(Select selection) const;
  StoreResult<qint64> count(const Select& selection) const;
  StoreResult<bool> exists(const QString& table, const Condition& where) const;
  // The largest value of each field among the records matching the condition, as screens see
  // values (a field whose every value is blank gives the blank value); nullopt when no record
  // matches. One statement: an index holding the condition's and these fields answers it alone.
  StoreResult<std::optional<QVariantList>> largest(const QString& table, const QStringList& fields,
                                                   const Condition& where) const;
  // The values of the named fields of the first record of a selection, as screens see them, in
  // the order named; nullopt when no record matches. Read column by column by the engine: for
  // the lookups a choice runs at every click, a generic value per column would cost several
  // times the reading itself.
  StoreResult<std::optional<QVariantList>> firstValues(Select selection, const QStringList& fields) const;

  // --- generated numbers: prefix + at least five digits, never running out ---
  // The key of the prefix followed by the largest number ("" when there is none), compared as
  // numbers (P100000 is larger than P99999); found by an index, never by a scan.
  StoreResult<QString> largestKey(const TableDef& table, const QString& prefix) const;
  StoreResult<QString> nextNumber(const TableDef& table, const QString& prefix) const;
  // "TS00012" -> "TS00013"; "" -> "TS00001"; "TS99999" -> "TS100000".
  static QString numberAfter(const QString& largest, const QString& prefix);

  // --- writing; each call happens whole or not at all ---
  StoreResult<qint64> insert(const QString& table, const Record& record);  // returns the row key
  // Inserts with the next number in the key, formed inside the inserting transaction so that two
  // workstations never give out the same number; returns the number given.
  StoreResult<QString> insertNumbered(const QString& table, Record record, const QString& prefix);
  // Generation: inserts, in one transaction and in the given order, every record whose key is
  // not in the table yet; records whose key exists are skipped and their stored records left
  // untouched. Fields a record leaves out take their empty value. Returns the records inserted.
  StoreResult<int> insertMissing(const QString& table, const QVector<Record>& records);
  // Sets the given fields of every record matching the condition; returns the records changed.
  StoreResult<int> update(const QString& table, const Condition& where, const Record& values);
  // Deletes the records whose field equals the value together with every record whose field is
  // blank, then gives the freed space back (secure delete + incremental vacuum).
  StoreResult<int> removeWithBlanks(const QString& table, const QString& field, const QString& value);
  StoreResult<int> remove(const QString& table, const Condition& where);

  // A transaction over one database that rolls back unless committed. Transactions nest: only
  // the outermost one begins and commits; an inner one left uncommitted spoils the outer one.
  class Transaction {
   public:
    Transaction(Transaction&& other) noexcept;
    ~Transaction();
    StoreStatus commit();
    bool active() const { return store_ != nullptr; }

   private:
    friend class Store;
    Transaction(Store* store, Database db) : store_(store), db_(db) {}
    Store* store_;
    Database db_;
    bool done_ = false;
  };
  // Begins a write transaction: it waits for other writers up to the busy timeout and then
  // fails with a Busy error.
  StoreResult<Transaction> transaction(Database db);

 private:
  friend struct EngineAccess;
  Store(QString folder, Options options);
  static StoreResult<std::shared_ptr<Store>> openDatabases(std::shared_ptr<Store> store);
  StoreStatus openDatabase(Database db);
  StoreStatus createMissingTables(Database db);
  StoreStatus upgradeSchema(Database db);
  void beginWait() const;
  StoreResult<int> removeWhere(const TableDef& table, const Condition& where, bool soleUse);
  // Runs one statement of the store's own; a wait for another workstation ends with it.
  StoreResult<qint64> changing(Database db, const QString& sql, const QVariantList& binds);

  QString folder_;
  Options options_;
  std::unique_ptr<Engine> engine_;
  bool onServer_ = false;
  int depth_[2] = {0, 0};
  bool spoiled_[2] = {false, false};
  std::function<void(bool)> waitHook_;
  mutable bool waiting_ = false;
};

using Transaction = Store::Transaction;

}  // namespace quorvane
