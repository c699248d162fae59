#include "data/sqlite/sqlite_engine.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QVarLengthArray>
#include <atomic>
#include <cstring>

#include "data/query.h"
#include "data/row_cells.h"
#include "data/sqlite/sqlite_binding.h"
#include "data/sqlite/sqlite_collation.h"
#include "data/sqlite/sqlite_errors.h"
#include "data/sqlite/sqlite_schema.h"

namespace quorvane::sqlite {
namespace {

int dbIndex(Database db) { return db == Database::Main ? 0 : 1; }

int resultCode(const QSqlError& e) {
  bool ok = false;
  const int code = e.nativeErrorCode().toInt(&ok);
  return ok ? code : SQLITE_ERROR;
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

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// The row a statement stands at, read straight through the C API.
class Columns final : public ColumnReader {
 public:
  explicit Columns(sqlite3_stmt* st) : st_(st) {}
  bool isNull(int c) const override { return sqlite3_column_type(st_, c) == SQLITE_NULL; }
  qint64 integer(int c) const override { return sqlite3_column_int64(st_, c); }
  QString text(int c) const override {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, c)), sqlite3_column_bytes(st_, c));
  }
  QVariant value(int c, const FieldDef& f) const override { return columnValue(st_, c, f); }

 private:
  sqlite3_stmt* st_;
};

// A grid's statement kept prepared, for the text and connection it was made for.
struct Kept final : KeptStatement {
  Statement statement{nullptr, sqlite3_finalize};
  QString text;  // as the store gave it (markers unrendered)
  sqlite3* handle = nullptr;
};

// Steps the statement to its end, each row's key from column 0 and its fields (of the given
// kinds) from the given columns; returns the last step's code.
int collectCells(sqlite3_stmt* st, const QVector<FieldKind>& kinds, const QVector<int>& column, QVector<CellRow>& rows) {
  const int n = int(kinds.size());
  const qsizetype headerSize = n * qsizetype(sizeof(quint32));
  QVarLengthArray<const char*, 64> texts(n);
  QVarLengthArray<int, 64> sizes(n);
  QVarLengthArray<sqlite3_value*, 64> values(n);
  QVarLengthArray<bool, 64> nulls(n);
  int rc;
  qsizetype used = 0;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    // Each column is taken once as the statement's value and read from there: the column calls
    // would look the column up again for its type and for its value.
    qsizetype total = headerSize;
    for (int k = 0; k < n; ++k) {
      sqlite3_value* v = values[k] = sqlite3_column_value(st, column[k]);
      nulls[k] = sqlite3_value_type(v) == SQLITE_NULL;
      switch (kinds[k]) {
        case FieldKind::Numeric: sizes[k] = sizeof(double); break;
        case FieldKind::Logical: sizes[k] = 1; break;
        default:
          // The text first, then its length in bytes (the order SQLite asks for).
          texts[k] = reinterpret_cast<const char*>(sqlite3_value_text(v));
          sizes[k] = sqlite3_value_bytes(v);
      }
      total += sizes[k];
    }
    char* header = pageRow(rows, used++, sqlite3_column_int64(st, 0), total);
    char* out = header + headerSize;
    quint32 end = 0;
    for (int k = 0; k < n; ++k) {
      const bool null = nulls[k];
      switch (kinds[k]) {
        case FieldKind::Numeric: {
          const double d = null ? 0.0 : sqlite3_value_double(values[k]);
          std::memcpy(out + end, &d, sizeof d);
          break;
        }
        case FieldKind::Logical:
          out[end] = char(sqlite3_value_int(values[k]) != 0);
          break;
        default:
          if (sizes[k] > 0) std::memcpy(out + end, texts[k], size_t(sizes[k]));
      }
      end += quint32(sizes[k]);
      const quint32 mark = end | (null ? cells::kNullBit : 0u);
      std::memcpy(header + k * sizeof(quint32), &mark, sizeof mark);
    }
  }
  rows.resize(used);
  return rc;
}

// A value as its column binds it. A text is bound from a buffer kept with the column, so SQLite
// neither copies it nor frees it; the binding stays until the column is bound again.
class Bulk final : public BulkInsert {
 public:
  Bulk(const SqliteEngine& engine, Database db, sqlite3* h, sqlite3_stmt* st)
      : engine_(engine), db_(db), handle_(h), statement_(st, sqlite3_finalize),
        kept_(sqlite3_bind_parameter_count(st) + 1) {}
  void bind(int column, const QVariant& v) override {
    sqlite3_stmt* st = statement_.get();
    if (v.isNull() || v.typeId() != QMetaType::QString) {
      bindValue(st, column, v);
      return;
    }
    QByteArray& kept = kept_[column];
    kept = v.toString().toUtf8();
    sqlite3_bind_text(st, column, kept.constData(), int(kept.size()), SQLITE_STATIC);
  }
  StoreResult<int> insertRow() override {
    sqlite3_stmt* st = statement_.get();
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) return engine_.errorFor(rc, db_);
    return sqlite3_changes(handle_);
  }
  StoreResult<int> finish() override { return 0; }  // every row was counted as it was inserted

 private:
  const SqliteEngine& engine_;
  Database db_;
  sqlite3* handle_;
  Statement statement_;
  QVector<QByteArray> kept_;
};

}  // namespace

SqliteEngine::SqliteEngine(QString folder, StoreOptions options, std::function<void()> waitBegins)
    : folder_(std::move(folder)), options_(options), waitBegins_(std::move(waitBegins)) {
  static std::atomic<int> serial{0};
  const int n = ++serial;
  connectionNames_[0] = QStringLiteral("quorvane-main-%1").arg(n);
  connectionNames_[1] = QStringLiteral("quorvane-org-%1").arg(n);
}

SqliteEngine::~SqliteEngine() {
  for (const QString& name : connectionNames_) {
    if (!QSqlDatabase::contains(name)) continue;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
  }
}

StoreResult<std::unique_ptr<SqliteEngine>> SqliteEngine::create(const QString& databaseFolder, StoreOptions options,
                                                                 std::function<void()> waitBegins) {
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
  return std::unique_ptr<SqliteEngine>(new SqliteEngine(folder, options, std::move(waitBegins)));
}

StoreStatus SqliteEngine::open(Database which) {
  const QString path = location(which);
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
  const QVariant v = db.driver()->handle();
  sqlite3* h = v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(v.constData()) : nullptr;
  handles_[dbIndex(which)] = h;
  if (!h || !registerTextOrder(h)) return fail(StoreError::Kind::CannotOpen, QStringLiteral("无法登记排序规则。"));

  // Reading the schema first: a damaged file fails here, before anything is written to it. The
  // error code tells a damaged file from one another workstation holds.
  QSqlQuery probe(db);
  if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
    return errorAtOpening(resultCode(probe.lastError()), probe.lastError().text(), path);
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
    if (!q.exec(p)) return errorAtOpening(resultCode(q.lastError()), q.lastError().text(), path);
  }
  // The engine's own busy handler waits the same timeout and tells the store it is waiting.
  busy_[dbIndex(which)] = std::make_unique<BusyWait>(BusyWait{this, options_.busyTimeoutMs, {}});
  sqlite3_busy_handler(h, &SqliteEngine::onBusy, busy_[dbIndex(which)].get());
  return done();
}

QString SqliteEngine::location(Database db) const { return folder_ + QLatin1Char('/') + databaseFileName(db); }

StoreError SqliteEngine::atOpening(Database db, const StoreError& cause) const {
  if (cause.kind == StoreError::Kind::Busy) return errorAtOpening(SQLITE_BUSY, {}, location(db));
  return StoreError{cause.kind, openFailure(location(db), cause.message)};
}

int SqliteEngine::onBusy(void* p, int attempts) {
  auto* wait = static_cast<BusyWait*>(p);
  if (attempts == 0) {
    wait->since.start();
    if (wait->engine->waitBegins_) wait->engine->waitBegins_();
  }
  const qint64 left = wait->timeoutMs - wait->since.elapsed();
  if (left <= 0) return 0;
  // Short sleeps first, as a lock is often released at once; never past the timeout.
  sqlite3_sleep(int(qMin<qint64>(left, attempts < 10 ? 2 : 20)));
  return 1;
}

sqlite3* SqliteEngine::handle(Database db) const { return handles_[dbIndex(db)]; }

QSqlDatabase SqliteEngine::connection(Database db) const {
  return QSqlDatabase::database(connectionNames_[dbIndex(db)], false);
}

StoreError SqliteEngine::errorFor(int code, Database db) const {
  sqlite3* h = handle(db);
  return errorOf(code, h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString(), location(db));
}

QString SqliteEngine::render(const QString& sql) {
  return spell::render(sql, [](QStringView kind, QStringView expr) {
    if (kind == QLatin1String("key")) return QStringLiteral("rowid");
    if (kind == QLatin1String("none")) return QStringLiteral("0");
    // A bound value takes the order of the field it is compared with.
    if (kind == QLatin1String("order")) return expr == QLatin1Char('?') ? expr.toString() : expr.toString() + QStringLiteral(" COLLATE STROKE");
    if (kind == QLatin1String("starred")) return expr.toString() + QStringLiteral(" || '*'");
    if (kind == QLatin1String("trim")) return QStringLiteral("rtrim(") + expr.toString() + QStringLiteral(", ' ')");
    if (kind == QLatin1String("digits")) return expr.toString() + QStringLiteral(" NOT GLOB '*[^0-9]*'");
    if (kind == QLatin1String("position")) return QStringLiteral("instr(") + expr.toString() + QLatin1Char(')');
    return QStringLiteral("length(") + expr.toString() + QLatin1Char(')');
  });
}

const QByteArray& SqliteEngine::sqliteText(const QString& sql) {
  if (auto it = rendered_.constFind(sql); it != rendered_.cend()) return *it;
  if (rendered_.size() >= 512) rendered_.clear();
  return *rendered_.insert(sql, render(sql).toUtf8());
}

StoreResult<Outcome> SqliteEngine::run(Database db, const QString& sql, const QVariantList& binds, const RowSink& rows) {
  sqlite3* h = handle(db);
  const QByteArray text = sqliteText(sql);
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr);
  Statement statement(st, sqlite3_finalize);
  if (rc != SQLITE_OK) return errorFor(rc, db);
  for (int i = 0; i < binds.size(); ++i)
    if ((rc = bindValue(st, i + 1, binds[i])) != SQLITE_OK) return errorFor(rc, db);
  const Columns columns(st);
  while ((rc = sqlite3_step(st)) == SQLITE_ROW)
    if (rows && !rows(columns)) {
      rc = SQLITE_DONE;
      break;
    }
  if (rc != SQLITE_DONE) return errorFor(rc, db);
  return Outcome{sqlite3_changes64(h), sqlite3_last_insert_rowid(h)};
}

StoreStatus SqliteEngine::readCells(Database db, std::unique_ptr<KeptStatement>& kept, const QString& sql,
                                    const QVariantList& binds, const QVector<FieldKind>& kinds, const QVector<int>& columns,
                                    QVector<CellRow>& rows) {
  // Read straight through the C API: through Qt SQL every row would cost a generic value per
  // column and a map per record, several times the reading itself. The statement is reset
  // before returning, so no lock stays held; it stays prepared for the next reading of the
  // same text.
  sqlite3* h = handle(db);
  auto* k = dynamic_cast<Kept*>(kept.get());
  int rc = SQLITE_OK;
  if (!k || k->text != sql || k->handle != h) {
    kept.reset();
    k = nullptr;
    const QByteArray text = render(sql).toUtf8();
    sqlite3_stmt* prepared = nullptr;
    rc = sqlite3_prepare_v3(h, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(prepared);
      return errorFor(rc, db);
    }
    auto made = std::make_unique<Kept>();
    made->statement.reset(prepared);
    made->text = sql;
    made->handle = h;
    k = made.get();
    kept = std::move(made);
  }
  sqlite3_stmt* st = k->statement.get();
  for (int i = 0; i < binds.size(); ++i) bindValue(st, i + 1, binds[i]);
  rc = collectCells(st, kinds, columns, rows);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  if (rc != SQLITE_DONE) return errorFor(rc, db);
  return done();
}

std::unique_ptr<SeparateCount> SqliteEngine::separateCount(Database db) {
  sqlite3* h = handle(db);
  const char* file = h ? sqlite3_db_filename(h, "main") : nullptr;
  // A database without a file (in memory) has no second connection.
  if (!file || !*file) return nullptr;
  return std::make_unique<SqliteSeparateCount>(QString::fromUtf8(file), options_.busyTimeoutMs);
}

StoreResult<qint64> SqliteEngine::largestRowKey(Database db, const QString& table) {
  qint64 n = 0;
  auto r = run(db, QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteName(table)), {}, [&](const ColumnReader& row) {
    n = row.integer(0);
    return false;
  });
  if (!r) return r.error();
  return n;
}

namespace {

// Steps of SQLite's virtual machine in one unit of a separate count's work.
constexpr int kStepsPerUnit = 1000;

struct CountRun {
  const std::function<bool()>* stillWanted;
  int unitsLeft;  // -1: no bound
};

int countProgress(void* p) {
  auto* run = static_cast<CountRun*>(p);
  if (!(*run->stillWanted)()) return 1;
  return run->unitsLeft >= 0 && run->unitsLeft-- == 0;
}

}  // namespace

SqliteSeparateCount::~SqliteSeparateCount() { sqlite3_close_v2(handle_); }

StoreResult<std::optional<qint64>> SqliteSeparateCount::count(const QString& sql, const QVariantList& binds, int units,
                                                              const std::function<bool()>& stillWanted) {
  const QByteArray path = file_.toUtf8();
  if (!handle_) {
    if (sqlite3_open_v2(path.constData(), &handle_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        !registerTextOrder(handle_)) {
      sqlite3_close_v2(std::exchange(handle_, nullptr));
      return errorOf(SQLITE_CANTOPEN, {}, file_);
    }
    sqlite3_busy_timeout(handle_, busyTimeoutMs_);
  }
  const QByteArray text = SqliteEngine::render(sql).toUtf8();
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(handle_, text.constData(), int(text.size()), &st, nullptr);
  Statement statement(st, sqlite3_finalize);
  qint64 n = 0;
  if (rc == SQLITE_OK) {
    for (int i = 0; i < binds.size(); ++i) bindValue(st, i + 1, binds[i]);
    CountRun run{&stillWanted, units};
    sqlite3_progress_handler(handle_, kStepsPerUnit, countProgress, &run);
    rc = sqlite3_step(st);
    sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
    if (rc == SQLITE_ROW) n = sqlite3_column_int64(st, 0), rc = SQLITE_OK;
  }
  if (rc == SQLITE_INTERRUPT) return std::optional<qint64>();
  if (rc != SQLITE_OK) return errorOf(rc, QString::fromUtf8(sqlite3_errmsg(handle_)), file_);
  return std::optional<qint64>(n);
}

StoreResult<std::unique_ptr<BulkInsert>> SqliteEngine::bulkInsert(Database db, const QString& sql) {
  sqlite3* h = handle(db);
  const QByteArray text = render(sql).toUtf8();
  sqlite3_stmt* st = nullptr;
  if (int rc = sqlite3_prepare_v2(h, text.constData(), -1, &st, nullptr); rc != SQLITE_OK) {
    sqlite3_finalize(st);
    return errorFor(rc, db);
  }
  return std::unique_ptr<BulkInsert>(new Bulk(*this, db, h, st));
}

StoreStatus SqliteEngine::begin(Database db) {
  if (auto r = run(db, QStringLiteral("BEGIN IMMEDIATE"), {}); !r) return r.error();
  return done();
}

StoreStatus SqliteEngine::commit(Database db) {
  if (auto r = run(db, QStringLiteral("COMMIT"), {}); !r) return r.error();
  return done();
}

void SqliteEngine::rollback(Database db) { run(db, QStringLiteral("ROLLBACK"), {}); }

void SqliteEngine::compact(Database db) {
  // Secure delete has already overwritten the deleted content; this returns the freed pages to
  // the file system, so the work follows the deleted records, never the size of the file.
  // Runs to completion through the C API (the pragma frees one page per step). A busy database
  // only postpones it: the pages are reused by later inserts all the same.
  sqlite3_exec(handle(db), "PRAGMA incremental_vacuum", nullptr, nullptr, nullptr);
}

StoreResult<QSet<QString>> SqliteEngine::tableNames(Database db) {
  QSet<QString> names;
  auto r = run(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {}, [&](const ColumnReader& row) {
    names.insert(row.text(0));
    return true;
  });
  if (!r) return r.error();
  return names;
}

StoreStatus SqliteEngine::createTable(const TableDef& table) {
  for (const QString& s : createTableDdl(table))
    if (auto r = run(table.database, s, {}); !r) return r.error();
  return done();
}

StoreResult<int> SqliteEngine::schemaVersion(Database db) {
  int version = 0;
  auto r = run(db, QStringLiteral("PRAGMA user_version"), {}, [&](const ColumnReader& row) {
    version = int(row.integer(0));
    return false;
  });
  if (!r) return r.error();
  return version;
}

int SqliteEngine::currentSchemaVersion() const { return kCurrentVersion; }

StoreStatus SqliteEngine::upgradeSchema(Database db, int fromVersion) { return upgradeFrom(*this, db, fromVersion); }

QString SqliteEngine::fromAlongIndex(const QString& table, const QString& index) const {
  return QStringLiteral("%1 INDEXED BY %2").arg(quoteName(table), quoteName(index));
}

// The files keep nothing beside a field; BEGIN IMMEDIATE already makes every other writer wait,
// numbering and sole use included.
QVector<BesideValue> SqliteEngine::besideField(const TableDef&, const FieldDef&, const QVariant&) const { return {}; }
StoreStatus SqliteEngine::beforeNumbering(const TableDef&) { return done(); }
StoreStatus SqliteEngine::takeForSoleUse(const TableDef&) { return done(); }

}  // namespace quorvane::sqlite
