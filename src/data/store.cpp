#include "data/store.h"

#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <numeric>

#include "data/schema_upgrade.h"
#include "data/sqlite_binding.h"
#include "data/text_order.h"

namespace quorvane {
namespace {

constexpr int kNumberDigits = 5;

int dbIndex(Database db) { return db == Database::Main ? 0 : 1; }

int sqliteCode(const QSqlError& e) {
  bool ok = false;
  const int code = e.nativeErrorCode().toInt(&ok);
  return ok ? code : SQLITE_ERROR;
}

QString columnType(const FieldDef& f) {
  switch (f.kind) {
    case FieldKind::Character:
    case FieldKind::Memo:
      return QStringLiteral("TEXT NOT NULL DEFAULT ''");
    case FieldKind::Numeric:
      return f.decimals == 0 ? QStringLiteral("INTEGER NOT NULL DEFAULT 0") : QStringLiteral("REAL NOT NULL DEFAULT 0");
    case FieldKind::Date:
      return QStringLiteral("TEXT");
    case FieldKind::Logical:
      return QStringLiteral("INTEGER NOT NULL DEFAULT 0");
  }
  return QStringLiteral("TEXT");
}

QString openFailure(const QString& file, const QString& cause) {
  return QStringLiteral("无法打开数据库文件“%1”：%2").arg(QDir::toNativeSeparators(file), cause);
}

// A file that exists and is not empty must begin with SQLite's header; checked before SQLite
// touches it, so a foreign or damaged file is never changed.
bool looksLikeDatabase(const QString& path) {
  QFile f(path);
  if (!f.exists() || f.size() == 0) return true;
  if (!f.open(QIODevice::ReadOnly)) return false;
  return f.read(16) == QByteArray("SQLite format 3", 16);
}

// The names a record gives must all be fields of the table. "rowid" is every record's own
// position: records read from the store carry it, and writing never stores it.
StoreStatus checkRecord(const TableDef& table, const Record& record) {
  QStringList names = record.keys();
  names.removeAll(QStringLiteral("rowid"));
  return checkFieldNames(table, names);
}

// One bound read straight on the connection's SQLite handle; `read` takes the first row, if
// any. The statement is finished before returning, so no lock stays held.
StoreResult<bool> readFirstRow(const Store& store, Database db, const QString& sql, const QVariantList& binds,
                               const std::function<void(sqlite3_stmt*)>& read) {
  const auto waited = qScopeGuard([&] { store.endWait(); });
  sqlite3* h = store.handle(db);
  sqlite3_stmt* st = nullptr;
  const QByteArray text = sql.toUtf8();
  int rc = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(st, sqlite3_finalize);
  if (rc != SQLITE_OK) return store.errorFor(rc, db);
  for (int i = 0; i < binds.size(); ++i)
    if ((rc = bindValue(st, i + 1, binds[i])) != SQLITE_OK) return store.errorFor(rc, db);
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    read(st);
    return true;
  }
  if (rc != SQLITE_DONE) return store.errorFor(rc, db);
  return false;
}

Record readRecord(const QSqlQuery& q, const TableDef& table) {
  Record r;
  r.insert(QStringLiteral("rowid"), q.value(0).toLongLong());
  for (int i = 0; i < table.fields.size(); ++i) r.insert(table.fields[i].name, fromStored(table.fields[i], q.value(i + 1)));
  return r;
}

}  // namespace

struct Store::BusyWait {
  const Store* store;
  int timeoutMs;
  QElapsedTimer since;
};

Store::Store(QString folder, Options options) : folder_(std::move(folder)), options_(options) {
  static std::atomic<int> serial{0};
  const int n = ++serial;
  connectionNames_[0] = QStringLiteral("quorvane-main-%1").arg(n);
  connectionNames_[1] = QStringLiteral("quorvane-org-%1").arg(n);
}

Store::~Store() {
  for (const QString& name : connectionNames_) {
    if (!QSqlDatabase::contains(name)) continue;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
  }
}

StoreResult<std::shared_ptr<Store>> Store::open(const QString& databaseFolder, Options options) {
  const QString folder = QDir(databaseFolder).absolutePath();
  if (!QDir().mkpath(folder))
    return StoreError{StoreError::Kind::CannotOpen, QStringLiteral("无法建立数据库文件夹“%1”。").arg(QDir::toNativeSeparators(folder))};
  // The journal is written beside the database, so the folder itself must take new files.
  {
    QTemporaryFile probe(folder + QStringLiteral("/.write-test-XXXXXX"));
    if (!probe.open())
      return StoreError{StoreError::Kind::ReadOnly,
                        openFailure(folder + QLatin1Char('/') + databaseFileName(Database::Main),
                                    QStringLiteral("数据库文件夹不能写入（只读），程序无法保存数据。"))};
  }
  // An empty file beside one that holds data is a lost database, not a first start: making it
  // into a new empty one would hide the loss.
  for (Database db : {Database::Main, Database::Organisation}) {
    const Database other = db == Database::Main ? Database::Organisation : Database::Main;
    const QFileInfo empty(folder + QLatin1Char('/') + databaseFileName(db));
    const QFileInfo full(folder + QLatin1Char('/') + databaseFileName(other));
    if (empty.exists() && empty.size() == 0 && full.exists() && full.size() > 0)
      return StoreError{StoreError::Kind::NotADatabase,
                        openFailure(empty.filePath(), QStringLiteral("文件是空的，而“%1”中存有数据。为免丢失数据，程序没有把它当作新数据库；"
                                                                     "请从备份恢复该文件。")
                                                          .arg(QDir::toNativeSeparators(full.filePath())))};
  }
  std::shared_ptr<Store> store(new Store(folder, options));
  for (Database db : {Database::Main, Database::Organisation})
    if (StoreStatus s = store->openDatabase(db); !s) return s.error();
  return store;
}

StoreStatus Store::openDatabase(Database which) {
  const QString path = folder_ + QLatin1Char('/') + databaseFileName(which);
  auto fail = [&](StoreError::Kind kind, const QString& cause) {
    return StoreError{kind, openFailure(path, cause)};
  };
  if (!looksLikeDatabase(path))
    return fail(StoreError::Kind::NotADatabase, QStringLiteral("文件已损坏或不是数据库文件。"));
  if (QFile f(path); f.exists() && !f.open(QIODevice::ReadWrite))
    return fail(StoreError::Kind::ReadOnly, QStringLiteral("文件只能读取，不能写入。"));

  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionNames_[dbIndex(which)]);
  db.setDatabaseName(path);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options_.busyTimeoutMs));
  if (!db.open()) return fail(StoreError::Kind::CannotOpen, db.lastError().text());
  sqlite3* h = handle(which);
  if (!h || !registerTextOrder(h)) return fail(StoreError::Kind::CannotOpen, QStringLiteral("无法登记排序规则。"));

  // Reading the schema first: a damaged file fails here, before anything is written to it. The
  // error code tells a damaged file from one another workstation holds.
  QSqlQuery probe(db);
  if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
    return StoreError::atOpening(sqliteCode(probe.lastError()), probe.lastError().text(), path);
  probe.next();
  const bool fresh = probe.value(0).toInt() == 0;
  probe.finish();

  QStringList pragmas{QStringLiteral("PRAGMA journal_mode=DELETE"), QStringLiteral("PRAGMA synchronous=FULL"),
                      QStringLiteral("PRAGMA secure_delete=ON"),
                      QStringLiteral("PRAGMA busy_timeout=%1").arg(options_.busyTimeoutMs)};
  // auto_vacuum takes effect only before the first table is created.
  if (fresh) pragmas << QStringLiteral("PRAGMA auto_vacuum=INCREMENTAL");
  for (const QString& p : pragmas) {
    QSqlQuery q(db);
    if (!q.exec(p)) return StoreError::atOpening(sqliteCode(q.lastError()), q.lastError().text(), path);
  }
  // The store's own busy handler waits the same timeout and tells the wait hook it is waiting.
  busy_[dbIndex(which)] = std::make_unique<BusyWait>(BusyWait{this, options_.busyTimeoutMs, {}});
  sqlite3_busy_handler(h, &Store::onBusy, busy_[dbIndex(which)].get());
  if (StoreStatus s = createMissingTables(which); !s) {
    endWait();
    if (s.error().kind == StoreError::Kind::Busy) return StoreError::atOpening(SQLITE_BUSY, {}, path);
    return fail(s.error().kind, s.error().message);
  }
  if (StoreStatus s = upgradeDatabase(*this, which); !s) {
    endWait();
    if (s.error().kind == StoreError::Kind::Busy) return StoreError::atOpening(SQLITE_BUSY, {}, path);
    return fail(s.error().kind, s.error().message);
  }
  return done();
}

StoreStatus Store::createMissingTables(Database which) {
  QSqlDatabase db = connection(which);
  QSqlQuery existing(db);
  existing.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
  QSet<QString> present;
  while (existing.next()) present.insert(existing.value(0).toString());
  existing.finish();

  QVector<const TableDef*> missing;
  for (const TableDef& t : allTables())
    if (t.database == which && !present.contains(t.name)) missing << &t;
  if (missing.isEmpty()) return done();

  auto tx = transaction(which);
  if (!tx) return tx.error();
  for (const TableDef* t : missing) {
    // Another workstation may have created it while this one waited for the write lock.
    QSqlQuery check(db);
    check.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    check.addBindValue(t->name);
    check.exec();
    if (check.next()) continue;
    check.finish();

    QStringList cols;
    for (const FieldDef& f : t->fields) cols << quoteName(f.name) + QLatin1Char(' ') + columnType(f);
    QStringList ddl{QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteName(t->name), cols.join(QStringLiteral(", ")))};
    if (!t->key.isEmpty())
      ddl << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                 .arg(t->uniqueKey ? QStringLiteral("UNIQUE ") : QString(), quoteName(t->name + QLatin1Char('_') + t->key),
                      quoteName(t->name), quoteName(t->key));
    for (const QString& ix : t->indexes)
      ddl << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                 .arg(quoteName(t->name + QLatin1Char('_') + ix), quoteName(t->name), quoteName(ix));
    if (t->numberedKey) ddl << numberIndexDdl(*t);
    if (t->keyInTextOrder()) ddl << textOrderIndexDdl(*t);
    for (const QStringList& fields : t->compoundIndexes) ddl << compoundIndexDdl(*t, fields);
    for (const QString& s : ddl)
      if (auto r = exec(which, s); !r) return r.error();
    for (const QVariantList& row : t->startRows) {
      Record r;
      for (int i = 0; i < row.size(); ++i) r.insert(t->fields[i].name, row[i]);
      if (auto ins = insert(t->name, r); !ins) return ins.error();
    }
  }
  return tx.value().commit();
}

QSqlDatabase Store::connection(Database db) const {
  return QSqlDatabase::database(connectionNames_[dbIndex(db)], false);
}

int Store::onBusy(void* p, int attempts) {
  auto* wait = static_cast<BusyWait*>(p);
  if (attempts == 0) {
    wait->since.start();
    wait->store->beginWait();
  }
  const qint64 left = wait->timeoutMs - wait->since.elapsed();
  if (left <= 0) return 0;
  // Short sleeps first, as a lock is often released at once; never past the timeout.
  sqlite3_sleep(int(qMin<qint64>(left, attempts < 10 ? 2 : 20)));
  return 1;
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

QString Store::filePath(Database db) const { return folder_ + QLatin1Char('/') + databaseFileName(db); }

StoreError Store::errorFor(int code, Database db) const {
  sqlite3* h = handle(db);
  return StoreError::fromSqlite(code, h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString(), filePath(db));
}

sqlite3* Store::handle(Database db) const {
  const QVariant v = connection(db).driver()->handle();
  if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(v.constData());
}

StoreResult<QSqlQuery> Store::exec(Database db, const QString& sql, const QVariantList& binds) const {
  // A wait for another workstation ends with the statement, whatever its outcome.
  const auto waited = qScopeGuard([this] { endWait(); });
  QSqlQuery q(connection(db));
  q.setForwardOnly(true);
  const auto failure = [&] {
    return StoreError::fromSqlite(sqliteCode(q.lastError()), q.lastError().text(), filePath(db));
  };
  if (!q.prepare(sql)) return failure();
  for (const QVariant& v : binds) q.addBindValue(v);
  if (!q.exec()) return failure();
  return q;
}

StoreResult<QVector<Record>> Store::select(const Select& selection) const {
  if (StoreStatus s = selection.check(); !s) return s.error();
  auto q = exec(selection.table().database, selection.sql(), selection.binds());
  if (!q) return q.error();
  QVector<Record> rows;
  while (q.value().next()) rows << readRecord(q.value(), selection.table());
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
  auto q = exec(selection.table().database, selection.countSql(), selection.binds());
  if (!q) return q.error();
  q.value().next();
  return q.value().value(0).toLongLong();
}

StoreResult<bool> Store::exists(const QString& table, const Condition& where) const {
  const TableDef& t = tableDef(table);
  if (StoreStatus s = checkFieldNames(t, where.fields); !s) return s.error();
  QString sql = QStringLiteral("SELECT 1 FROM %1").arg(quoteName(t.name));
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.sql;
  auto q = exec(t.database, sql + QStringLiteral(" LIMIT 1"), where.binds);
  if (!q) return q.error();
  return q.value().next();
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
  QVariantList values;
  auto read = readFirstRow(*this, t.database, sql, where.binds, [&](sqlite3_stmt* st) {
    if (sqlite3_column_int64(st, 0) == 0) return;
    for (int i = 0; i < fields.size(); ++i) values << columnValue(st, i + 1, *t.field(fields[i]));
  });
  if (!read) return read.error();
  if (values.isEmpty()) return std::optional<QVariantList>();
  return std::optional<QVariantList>(values);
}

StoreResult<std::optional<QVariantList>> Store::firstValues(Select selection, const QStringList& fields) const {
  const TableDef& t = selection.table();
  if (StoreStatus s = checkFieldNames(t, fields); !s) return s.error();
  if (StoreStatus s = selection.check(); !s) return s.error();
  // The selection reads rowid and then every field in stored order; only the named ones are
  // made into values.
  QVector<int> columns;
  for (const QString& f : fields) columns << 1 + t.indexOf(f);
  QVariantList values;
  selection.limit(1);
  auto read = readFirstRow(*this, t.database, selection.sql(), selection.binds(), [&](sqlite3_stmt* st) {
    for (int i = 0; i < fields.size(); ++i) values << columnValue(st, columns[i], *t.field(fields[i]));
  });
  if (!read) return read.error();
  if (!read.value()) return std::optional<QVariantList>();
  return std::optional<QVariantList>(values);
}

StoreResult<QString> Store::largestKey(const TableDef& table, const QString& prefix) const {
  if (StoreStatus s = checkFieldNames(table, {table.key}); !s) return s.error();
  // Only keys of the prefix followed by digits count. A numbered table walks its (length, key)
  // index from the end, so the first match is the largest number however many digits it has;
  // any other table takes the prefix's range of its key index and orders it the same way.
  const QString k = quoteName(table.key);
  const QString from = table.numberedKey ? QStringLiteral("%1 INDEXED BY %2").arg(quoteName(table.name), quoteName(table.numberIndexName()))
                                         : quoteName(table.name);
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE length(%1) > ?1 AND %1 >= ?2 AND %1 < ?3 "
                                     "AND substr(%1, ?1 + 1) NOT GLOB '*[^0-9]*' "
                                     "ORDER BY length(%1) DESC, %1 DESC LIMIT 1")
                          .arg(k, from);
  // Straight on the handle: the lookup runs for every number given out.
  QString largest;
  auto read = readFirstRow(*this, table.database, sql, {qint64(prefix.size()), prefix + QLatin1Char('0'), prefix + QLatin1Char('9' + 1)},
                           [&](sqlite3_stmt* st) {
                             largest = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                                                         sqlite3_column_bytes(st, 0));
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
    if (!record.contains(f.name)) continue;
    auto v = toStored(f, record.value(f.name));
    if (!v) return v.error();
    cols << quoteName(f.name);
    marks << QStringLiteral("?");
    binds << v.value();
  }
  const QString sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(t.name))
                                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(quoteName(t.name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  auto q = exec(t.database, sql, binds);
  if (!q) return q.error();
  return q.value().lastInsertId().toLongLong();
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

// A value as its column binds it. A text is bound from a buffer kept with the column, so SQLite
// neither copies it nor frees it; the binding stays until the column is bound again.
int bindKept(sqlite3_stmt* st, int column, const QVariant& v, QByteArray& kept) {
  if (v.isNull() || v.typeId() != QMetaType::QString) return bindValue(st, column, v);
  kept = v.toString().toUtf8();
  return sqlite3_bind_text(st, column, kept.constData(), int(kept.size()), SQLITE_STATIC);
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
    QVariant given;      // the value bound last, as the record gave it (invalid: the empty value)
    bool bound = false;
    QByteArray text;     // the bound text's UTF-8, kept while bound
  };
  QVector<Column> columns;
  QStringList cols, marks;
  for (const FieldDef& f : t.fields) {
    if (!named.contains(f.name)) continue;
    columns.push_back({&f, toStored(f, fromStored(f, QVariant())).value(), {}, false, {}});
    cols << quoteName(f.name);
    marks << QStringLiteral("?");
  }
  // The key's UNIQUE index makes the existence check part of the insert; only a clash on the
  // key is passed over, every other failure still fails the whole generation.
  const QByteArray sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT(%4) DO NOTHING")
                             .arg(quoteName(t.name), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), quoteName(t.key))
                             .toUtf8();
  auto tx = transaction(t.database);
  if (!tx) return tx.error();
  sqlite3* h = handle(t.database);
  // The statement is stepped here by hand: a wait for another workstation ends with the call, and
  // a failure names the file, as in the store's other calls.
  const auto waited = qScopeGuard([this] { endWait(); });
  sqlite3_stmt* st = nullptr;
  if (int rc = sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr); rc != SQLITE_OK) return errorFor(rc, t.database);
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(st, sqlite3_finalize);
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
      if (!given.isValid()) {
        bindKept(st, c + 1, col.blank, col.text);
      } else {
        auto v = toStored(*col.field, given);
        if (!v) return v.error();
        bindKept(st, c + 1, v.value(), col.text);
      }
      col.given = given;
      col.bound = true;
    }
    if (int rc = sqlite3_step(st); rc != SQLITE_DONE) return errorFor(rc, t.database);
    inserted += sqlite3_changes(h);
    sqlite3_reset(st);
  }
  statement.reset();
  if (auto c = tx.value().commit(); !c) return c.error();
  return inserted;
}

StoreResult<QString> Store::insertNumbered(const QString& tableName, Record record, const QString& prefix) {
  const TableDef& t = tableDef(tableName);
  auto tx = transaction(t.database);
  if (!tx) return tx.error();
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
  }
  if (sets.isEmpty()) return 0;
  QString sql = QStringLiteral("UPDATE %1 SET %2").arg(quoteName(t.name), sets.join(QStringLiteral(", ")));
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.sql;
  auto q = exec(t.database, sql, binds + where.binds);
  if (!q) return q.error();
  return q.value().numRowsAffected();
}

StoreResult<int> Store::removeWhere(const TableDef& t, const Condition& where) {
  if (StoreStatus s = checkFieldNames(t, where.fields); !s) return s.error();
  int removed = 0;
  {
    auto tx = transaction(t.database);
    if (!tx) return tx.error();
    QString sql = QStringLiteral("DELETE FROM %1").arg(quoteName(t.name));
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.sql;
    auto q = exec(t.database, sql, where.binds);
    if (!q) return q.error();
    removed = q.value().numRowsAffected();
    if (auto c = tx.value().commit(); !c) return c.error();
  }
  if (depth_[dbIndex(t.database)] == 0) giveBackFreePages(t.database);
  return removed;
}

StoreResult<int> Store::removeWithBlanks(const QString& tableName, const QString& field, const QString& value) {
  const TableDef& t = tableDef(tableName);
  return removeWhere(t, equals(field, value) || isBlank(field));
}

StoreResult<int> Store::remove(const QString& tableName, const Condition& where) {
  return removeWhere(tableDef(tableName), where);
}

void Store::giveBackFreePages(Database db) {
  // Secure delete has already overwritten the deleted content; this returns the freed pages to
  // the file system, so the work follows the deleted records, never the size of the file.
  // Runs to completion through the C API (the pragma frees one page per step). A busy database
  // only postpones it: the pages are reused by later inserts all the same.
  sqlite3_exec(handle(db), "PRAGMA incremental_vacuum", nullptr, nullptr, nullptr);
  endWait();
}

StoreResult<Transaction> Store::transaction(Database db) {
  const int i = dbIndex(db);
  if (depth_[i] == 0) {
    if (auto q = exec(db, QStringLiteral("BEGIN IMMEDIATE")); !q) return q.error();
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
  if (store_->spoiled_[i]) {
    store_->exec(db_, QStringLiteral("ROLLBACK"));
    return StoreError{StoreError::Kind::Other, QStringLiteral("操作未能完成，已全部撤销。")};
  }
  if (auto q = store_->exec(db_, QStringLiteral("COMMIT")); !q) {
    store_->exec(db_, QStringLiteral("ROLLBACK"));
    return q.error();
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
  store_->exec(db_, QStringLiteral("ROLLBACK"));
}

}  // namespace quorvane
