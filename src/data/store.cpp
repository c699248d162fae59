#include "data/store.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <numeric>

#include "data/engine.h"
#include "data/engine_access.h"
#include "data/postgres/pg_engine.h"
#include "data/postgres/server_ini.h"
#include "data/sqlite/sqlite_engine.h"

namespace quorvane {
namespace {

constexpr int kNumberDigits = 5;

int dbIndex(Database db) { return db == Database::Main ? 0 : 1; }

// The names a record gives must all be fields of the table. kRowKey is every record's own
// position: records read from the store carry it, and writing never stores it.
StoreStatus checkRecord(const TableDef& table, const Record& record) {
  QStringList names = record.keys();
  names.removeAll(kRowKey);
  return checkFieldNames(table, names);
}

}  // namespace

Engine& EngineAccess::engine(const Store& store) { return *store.engine_; }

Store::Store(QString folder, Options options) : folder_(std::move(folder)), options_(options) {}

Store::~Store() = default;

StoreResult<std::shared_ptr<Store>> Store::open(const QString& databaseFolder, Options options) {
  const QString ini = postgres::serverIniPath(QDir(databaseFolder).absolutePath());
  if (!QFileInfo::exists(ini)) return openFiles(databaseFolder, options);
  auto conninfo = postgres::readServerIni(ini);
  if (!conninfo) return conninfo.error();
  std::shared_ptr<Store> store(new Store(QDir(databaseFolder).absolutePath(), options));
  auto engine = postgres::PgEngine::create(conninfo.value(), ini, options, [s = store.get()] { s->beginWait(); });
  if (!engine) return engine.error();
  store->engine_ = std::move(engine.value());
  store->onServer_ = true;
  return openDatabases(std::move(store));
}

StoreResult<std::shared_ptr<Store>> Store::openFiles(const QString& databaseFolder, Options options) {
  std::shared_ptr<Store> store(new Store(QDir(databaseFolder).absolutePath(), options));
  // The two files of the database folder.
  auto engine = sqlite::SqliteEngine::create(store->folder_, options, [s = store.get()] { s->beginWait(); });
  if (!engine) return engine.error();
  store->engine_ = std::move(engine.value());
  return openDatabases(std::move(store));
}

StoreResult<std::shared_ptr<Store>> Store::openDatabases(std::shared_ptr<Store> store) {
  for (Database db : {Database::Main, Database::Organisation})
    if (StoreStatus s = store->openDatabase(db); !s) return s.error();
  return store;
}

StoreStatus Store::openDatabase(Database which) {
  if (StoreStatus s = engine_->open(which); !s) return s;
  for (auto step : {&Store::createMissingTables, &Store::upgradeSchema}) {
    if (StoreStatus s = (this->*step)(which); !s) {
      endWait();
      return engine_->atOpening(which, s.error());
    }
  }
  return done();
}

StoreStatus Store::createMissingTables(Database which) {
  auto present = engine_->tableNames(which);
  if (!present) return present.error();
  QVector<const TableDef*> missing;
  for (const TableDef& t : allTables())
    if (t.database == which && !present.value().contains(t.name)) missing << &t;
  if (missing.isEmpty()) return done();

  auto tx = transaction(which);
  if (!tx) return tx.error();
  // Another workstation may have created them while this one waited for the write lock.
  present = engine_->tableNames(which);
  if (!present) return present.error();
  for (const TableDef* t : missing) {
    if (present.value().contains(t->name)) continue;
    if (StoreStatus s = engine_->createTable(*t); !s) return s;
    for (const QVariantList& row : t->startRows) {
      Record r;
      for (int i = 0; i < row.size(); ++i) r.insert(t->fields[i].name, row[i]);
      if (auto ins = insert(t->name, r); !ins) return ins.error();
    }
  }
  return tx.value().commit();
}

// Brings a database of an earlier version to the current form, in one write transaction: it
// happens whole or not at all, and a second workstation opening at the same time waits and
// finds it done. The usual opening reads the version only.
StoreStatus Store::upgradeSchema(Database db) {
  auto before = engine_->schemaVersion(db);
  if (!before) return before.error();
  if (before.value() >= engine_->currentSchemaVersion()) return done();
  auto tx = transaction(db);
  if (!tx) return tx.error();
  auto version = engine_->schemaVersion(db);
  if (!version) return version.error();
  if (version.value() < engine_->currentSchemaVersion())
    if (StoreStatus s = engine_->upgradeSchema(db, version.value()); !s) return s;
  return tx.value().commit();
}

void Store::beginWait() const {
  if (waiting_) return;
  waiting_ = true;
  if (waitHook_) waitHook_(true);
}

void Store::endWait() const {
  if (!waiting_) return;
  waiting_ = false;
  if (waitHook_) waitHook_(false);
}

QString Store::filePath(Database db) const { return engine_->location(db); }

StoreResult<qint64> Store::changing(Database db, const QString& sql, const QVariantList& binds) {
  const auto waited = qScopeGuard([this] { endWait(); });
  auto r = engine_->run(db, sql, binds);
  if (!r) return r.error();
  return r.value().changes;
}

StoreResult<QVector<Record>> Store::select(const Select& selection) const {
  if (StoreStatus s = selection.check(); !s) return s.error();
  const TableDef& t = selection.table();
  const auto waited = qScopeGuard([this] { endWait(); });
  QVector<Record> rows;
  auto r = engine_->run(t.database, selection.sql(), selection.binds(), [&](const ColumnReader& row) {
    Record record;
    record.insert(kRowKey, row.integer(0));
    for (int i = 0; i < t.fields.size(); ++i) record.insert(t.fields[i].name, row.value(i + 1, t.fields[i]));
    rows << std::move(record);
    return true;
  });
  if (!r) return r.error();
  return rows;
}

StoreResult<std::optional<Record>> Store::first(Select selection) const {
  auto rows = select(selection.limit(1));
  if (!rows) return rows.error();
  if (rows.value().isEmpty()) return std::optional<Record>();
  return std::optional<Record>(rows.value().first());
}

StoreResult<qint64> Store::count(const Select& selection) const {
  if (StoreStatus s = selection.check(); !s) return s.error();
  const auto waited = qScopeGuard([this] { endWait(); });
  qint64 n = 0;
  auto r = engine_->run(selection.table().database, selection.countSql(), selection.binds(), [&](const ColumnReader& row) {
    n = row.integer(0);
    return false;
  });
  if (!r) return r.error();
  return n;
}

StoreResult<bool> Store::exists(const QString& table, const Condition& where) const {
  const TableDef& t = tableDef(table);
  if (StoreStatus s = checkFieldNames(t, where.fields); !s) return s.error();
  QString sql = QStringLiteral("SELECT 1 FROM %1").arg(quoteName(t.name));
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.sql;
  const auto waited = qScopeGuard([this] { endWait(); });
  bool found = false;
  auto r = engine_->run(t.database, sql + QStringLiteral(" LIMIT 1"), where.binds, [&](const ColumnReader&) {
    found = true;
    return false;
  });
  if (!r) return r.error();
  return found;
}

StoreResult<std::optional<QVariantList>> Store::largest(const QString& table, const QStringList& fields,
                                                        const Condition& where) const {
  const TableDef& t = tableDef(table);
  if (StoreStatus s = checkFieldNames(t, fields + where.fields); !s) return s.error();
  QStringList cols{QStringLiteral("count(*)")};
  for (const QString& f : fields) cols << QStringLiteral("max(%1)").arg(quoteName(f));
  QString sql = QStringLiteral("SELECT %1 FROM %2").arg(cols.join(QStringLiteral(", ")), quoteName(t.name));
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.sql;
  // An aggregate always gives one row; its count tells whether any record matched.
  const auto waited = qScopeGuard([this] { endWait(); });
  QVariantList values;
  auto read = engine_->run(t.database, sql, where.binds, [&](const ColumnReader& row) {
    if (row.integer(0) == 0) return false;
    for (int i = 0; i < fields.size(); ++i) values << row.value(i + 1, *t.field(fields[i]));
    return false;
  });
  if (!read) return read.error();
  if (values.isEmpty()) return std::optional<QVariantList>();
  return std::optional<QVariantList>(values);
}

StoreResult<std::optional<QVariantList>> Store::firstValues(Select selection, const QStringList& fields) const {
  const TableDef& t = selection.table();
  if (StoreStatus s = checkFieldNames(t, fields); !s) return s.error();
  if (StoreStatus s = selection.check(); !s) return s.error();
  // The selection reads the row key and then every field in stored order; only the named ones
  // are made into values.
  QVector<int> columns;
  for (const QString& f : fields) columns << 1 + t.indexOf(f);
  selection.limit(1);
  const auto waited = qScopeGuard([this] { endWait(); });
  bool found = false;
  QVariantList values;
  auto read = engine_->run(t.database, selection.sql(), selection.binds(), [&](const ColumnReader& row) {
    found = true;
    for (int i = 0; i < fields.size(); ++i) values << row.value(columns[i], *t.field(fields[i]));
    return false;
  });
  if (!read) return read.error();
  if (!found) return std::optional<QVariantList>();
  return std::optional<QVariantList>(values);
}

StoreResult<QString> Store::largestKey(const TableDef& table, const QString& prefix) const {
  if (StoreStatus s = checkFieldNames(table, {table.key}); !s) return s.error();
  // Only keys of the prefix followed by digits count. A numbered table walks its (length, key)
  // index from the end, so the first match is the largest number however many digits it has;
  // any other table takes the prefix's range of its key index and orders it the same way.
  const QString k = quoteName(table.key);
  const QString from = table.numberedKey ? engine_->fromAlongIndex(table.name, table.numberIndexName()) : quoteName(table.name);
  const QString length = spell::length(k);
  const QString digits = spell::digitsOnly(QStringLiteral("substr(%1, ?1 + 1)").arg(k));
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 > ?1 AND %1 >= ?2 AND %1 < ?3 AND %4 "
                                     "ORDER BY %3 DESC, %1 DESC LIMIT 1")
                          .arg(k, from, length, digits);
  // The lookup runs for every number given out: one row, one column.
  const auto waited = qScopeGuard([this] { endWait(); });
  QString largest;
  auto read = engine_->run(table.database, sql, {qint64(prefix.size()), prefix + QLatin1Char('0'), prefix + QLatin1Char('9' + 1)},
                           [&](const ColumnReader& row) {
                             largest = row.text(0);
                             return false;
                           });
  if (!read) return read.error();
  return largest;
}

QString Store::numberAfter(const QString& largest, const QString& prefix) {
  // The digits after the prefix as a number; at least five digits, as many more as it needs.
  const qint64 n = largest.isEmpty() ? 0 : largest.mid(prefix.size()).toLongLong();
  return prefix + QString::number(n + 1).rightJustified(kNumberDigits, QLatin1Char('0'));
}

StoreResult<QString> Store::nextNumber(const TableDef& table, const QString& prefix) const {
  auto largest = largestKey(table, prefix);
  if (!largest) return largest.error();
  return numberAfter(largest.value(), prefix);
}

StoreResult<qint64> Store::insert(const QString& tableName, const Record& record) {
  const TableDef& t = tableDef(tableName);
  if (StoreStatus s = checkRecord(t, record); !s) return s.error();
  QStringList cols, marks;
  QVariantList binds;
  for (const FieldDef& f : t.fields) {
    // A field left out takes its empty value; the engine's columns beside it are written for it.
    const bool given = record.contains(f.name);
    auto v = toStored(f, given ? record.value(f.name) : fromStored(f, QVariant()));
    if (!v) return v.error();
    if (given) {
      cols << quoteName(f.name);
      marks << QStringLiteral("?");
      binds << v.value();
    }
    for (const BesideValue& b : engine_->besideField(t, f, v.value())) {
      cols << quoteName(b.column);
      marks << QStringLiteral("?");
      binds << b.value;
    }
  }
  const QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(t.name))
                                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(quoteName(t.name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  const auto waited = qScopeGuard([this] { endWait(); });
  auto r = engine_->run(t.database, sql, binds);
  if (!r) return r.error();
  return r.value().lastRowKey;
}

namespace {

// The records of a batch as a rule all name the same fields: true when this one names exactly
// the fields of the first (the maps keep their keys sorted, so one walk compares them).
bool sameNames(const Record& a, const Record& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.keyBegin(), j = b.keyBegin(); i != a.keyEnd(); ++i, ++j)
    if (*i != *j) return false;
  return true;
}

// The same text as the one bound before, so the binding can stay (bindings outlive a reset).
bool sameText(const QVariant& a, const QVariant& b) {
  return a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString &&
         *static_cast<const QString*>(a.constData()) == *static_cast<const QString*>(b.constData());
}

}  // namespace

StoreResult<int> Store::insertMissing(const QString& tableName, const QVector<Record>& records) {
  const TableDef& t = tableDef(tableName);
  if (records.isEmpty()) return 0;
  // Only the fields the records give are bound; the others take the table's empty values
  // (empty texts, zero figures, blank dates), so a batch costs what it carries. The names are
  // checked once for the batch: gathered from every record only when the records differ in
  // the fields they name.
  QSet<QString> named{t.key};
  for (auto it = records.first().keyBegin(); it != records.first().keyEnd(); ++it) named.insert(*it);
  for (qsizetype i = 1; i < records.size(); ++i) {
    const Record& r = records[i];
    if (sameNames(r, records.first())) continue;
    for (auto it = r.keyBegin(); it != r.keyEnd(); ++it) named.insert(*it);
  }
  if (StoreStatus s = checkFieldNames(t, named.values()); !s) return s.error();
  struct Column {
    const FieldDef* field;
    QVariant blank;      // the empty value, stored form
    int parameter = 0;   // the statement's parameter of the value (from 1), the engine's columns beside it after it
    QVariant given;      // the value bound last, as the record gave it (invalid: the empty value)
    bool bound = false;
  };
  QVector<Column> columns;
  QStringList cols, marks;
  for (const FieldDef& f : t.fields) {
    const QVariant blank = toStored(f, fromStored(f, QVariant())).value();
    const QVector<BesideValue> beside = engine_->besideField(t, f, blank);
    // A field with columns beside it is written even when no record names it, so those columns
    // hold its empty value's.
    if (!named.contains(f.name) && beside.isEmpty()) continue;
    columns.push_back({&f, blank, int(cols.size()) + 1, {}, false});
    cols << quoteName(f.name);
    for (const BesideValue& b : beside) cols << quoteName(b.column);
  }
  for (qsizetype i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
  // The key's UNIQUE index makes the existence check part of the insert; only a clash on the
  // key is passed over, every other failure still fails the whole generation.
  const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT(%4) DO NOTHING")
                          .arg(quoteName(t.name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), quoteName(t.key));
  auto tx = transaction(t.database);
  if (!tx) return tx.error();
  // A wait for another workstation ends with the call.
  const auto waited = qScopeGuard([this] { endWait(); });
  auto bulk = engine_->bulkInsert(t.database, sql);
  if (!bulk) return bulk.error();
  BulkInsert& statement = *bulk.value();
  // The columns in the order of the records' names, so one walk over a record meets them in turn.
  QVector<int> byName(columns.size());
  std::iota(byName.begin(), byName.end(), 0);
  std::sort(byName.begin(), byName.end(), [&](int a, int b) { return columns[a].field->name < columns[b].field->name; });
  int inserted = 0;
  for (const Record& record : records) {
    auto value = record.constBegin();
    for (int c : byName) {
      Column& col = columns[c];
      while (value != record.constEnd() && value.key() < col.field->name) ++value;
      const QVariant given = value != record.constEnd() && value.key() == col.field->name ? value.value() : QVariant();
      // A generation repeats most of its values (the estate, the building, the picture): a
      // value equal to the one bound before is neither checked nor bound again.
      if (col.bound && (given.isValid() ? sameText(given, col.given) : !col.given.isValid())) continue;
      QVariant stored = col.blank;
      if (given.isValid()) {
        auto v = toStored(*col.field, given);
        if (!v) return v.error();
        stored = std::move(v.value());
      }
      statement.bind(col.parameter, stored);
      int beside = col.parameter;
      for (const BesideValue& b : engine_->besideField(t, *col.field, stored)) statement.bind(++beside, b.value);
      col.given = given;
      col.bound = true;
    }
    auto row = statement.insertRow();
    if (!row) return row.error();
    inserted += row.value();
  }
  auto rest = statement.finish();
  if (!rest) return rest.error();
  inserted += rest.value();
  bulk.value().reset();
  if (auto c = tx.value().commit(); !c) return c.error();
  return inserted;
}

StoreResult<QString> Store::insertNumbered(const QString& tableName, Record record, const QString& prefix) {
  const TableDef& t = tableDef(tableName);
  auto tx = transaction(t.database);
  if (!tx) return tx.error();
  {
    const auto waited = qScopeGuard([this] { endWait(); });
    if (StoreStatus s = engine_->beforeNumbering(t); !s) return s.error();
  }
  auto number = nextNumber(t, prefix);
  if (!number) return number.error();
  // A key the largest number does not account for (typed with leading zeros, "P0100000") may
  // still hold the number: the next one is taken, inside the same transaction.
  for (;;) {
    auto taken = exists(tableName, equals(t.key, number.value()));
    if (!taken) return taken.error();
    if (!taken.value()) break;
    number = numberAfter(number.value(), prefix);
  }
  record.insert(t.key, number.value());
  if (auto ins = insert(tableName, record); !ins) return ins.error();
  if (auto c = tx.value().commit(); !c) return c.error();
  return number.value();
}

StoreResult<int> Store::update(const QString& tableName, const Condition& where, const Record& values) {
  const TableDef& t = tableDef(tableName);
  if (StoreStatus s = checkRecord(t, values); !s) return s.error();
  if (StoreStatus s = checkFieldNames(t, where.fields); !s) return s.error();
  QStringList sets;
  QVariantList binds;
  for (const FieldDef& f : t.fields) {
    if (!values.contains(f.name)) continue;
    auto v = toStored(f, values.value(f.name));
    if (!v) return v.error();
    sets << quoteName(f.name) + QStringLiteral(" = ?");
    binds << v.value();
    for (const BesideValue& b : engine_->besideField(t, f, v.value())) {
      sets << quoteName(b.column) + QStringLiteral(" = ?");
      binds << b.value;
    }
  }
  if (sets.isEmpty()) return 0;
  QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoteName(t.name), sets.join(QStringLiteral(", ")));
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.sql;
  auto changed = changing(t.database, sql, binds + where.binds);
  if (!changed) return changed.error();
  return int(changed.value());
}

StoreResult<int> Store::removeWhere(const TableDef& t, const Condition& where, bool soleUse) {
  if (StoreStatus s = checkFieldNames(t, where.fields); !s) return s.error();
  int removed = 0;
  {
    auto tx = transaction(t.database);
    if (!tx) return tx.error();
    if (soleUse) {
      const auto waited = qScopeGuard([this] { endWait(); });
      if (StoreStatus s = engine_->takeForSoleUse(t); !s) return s.error();
    }
    QString sql = QStringLiteral("DELETE FROM %1").arg(quoteName(t.name));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.sql;
    auto deleted = changing(t.database, sql, where.binds);
    if (!deleted) return deleted.error();
    removed = int(deleted.value());
    if (auto c = tx.value().commit(); !c) return c.error();
  }
  // The freed space goes back once the deletion is committed; the work follows the deleted
  // records, never the size of the database.
  if (depth_[dbIndex(t.database)] == 0) {
    engine_->compact(t.database);
    endWait();
  }
  return removed;
}

StoreResult<int> Store::removeWithBlanks(const QString& tableName, const QString& field, const QString& value) {
  const TableDef& t = tableDef(tableName);
  return removeWhere(t, equals(field, value) || isBlank(field), true);
}

StoreResult<int> Store::remove(const QString& tableName, const Condition& where) {
  return removeWhere(tableDef(tableName), where, false);
}

StoreResult<Transaction> Store::transaction(Database db) {
  const int i = dbIndex(db);
  if (depth_[i] == 0) {
    const auto waited = qScopeGuard([this] { endWait(); });
    if (StoreStatus s = engine_->begin(db); !s) return s.error();
    spoiled_[i] = false;
  }
  ++depth_[i];
  return Transaction(this, db);
}

Store::Transaction::Transaction(Transaction&& other) noexcept
    : store_(std::exchange(other.store_, nullptr)), db_(other.db_), done_(other.done_) {}

StoreStatus Store::Transaction::commit() {
  if (!store_ || done_) return done();
  done_ = true;
  const int i = dbIndex(db_);
  if (--store_->depth_[i] > 0) return done();
  const auto waited = qScopeGuard([s = store_] { s->endWait(); });
  if (store_->spoiled_[i]) {
    store_->engine_->rollback(db_);
    return StoreError{StoreError::Kind::Other, QStringLiteral("操作未能完成，已全部撤销。")};
  }
  if (StoreStatus c = store_->engine_->commit(db_); !c) {
    store_->engine_->rollback(db_);
    return c.error();
  }
  return done();
}

Store::Transaction::~Transaction() {
  if (!store_ || done_) return;
  const int i = dbIndex(db_);
  if (--store_->depth_[i] > 0) {
    store_->spoiled_[i] = true;
    return;
  }
  store_->engine_->rollback(db_);
  store_->endWait();
}

}  // namespace quorvane
