#include "data/postgres/pg_engine.h"

#include <QDir>
#include <charconv>

#include "data/postgres/pg_bulk.h"
#include "data/postgres/pg_count.h"
#include "data/postgres/pg_messages.h"
#include "data/postgres/pg_reading.h"
#include "data/postgres/pg_schema.h"
#include "data/query.h"
#include "data/text_order.h"

namespace quorvane::postgres {
namespace {

int dbIndex(Database db) { return db == Database::Main ? 0 : 1; }

constexpr int kSchemaVersion = 1;  // the tables are made in their final form
constexpr qint64 kFillEveryMs = 1000;
constexpr int kFillRowsPerStatement = 500;
constexpr int kNumbersPerAnalyze = 500;
constexpr int kWritersLock = 0x5156;  // the advisory lock class of the program's writers ("QV")

bool succeeded(const PGresult* r) {
  const ExecStatusType s = PQresultStatus(r);
  return r && (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK);
}

qint64 changesOf(const PGresult* r) {
  const char* n = PQcmdTuples(const_cast<PGresult*>(r));
  qint64 v = 0;
  if (n && *n) std::from_chars(n, n + qstrlen(n), v);
  return v;
}

// A grid's page statement prepared on the server under a name of its own, for the text it was
// made from and the connection it was prepared on (a new connection prepares it again).
struct Kept final : KeptStatement {
  std::weak_ptr<Link> link;
  Database db = Database::Main;
  QString text;  // as the store gave it (markers unrendered)
  ServerStatement statement;
  QByteArray name;
  int generation = -1;  // the link's connection it is prepared on

  ~Kept() override {
    // Let go of it on the server while the connection it was made on lasts and is free.
    auto l = link.lock();
    if (!l || l->generation() != generation || !l->connected() || PQtransactionStatus(l->get()) == PQTRANS_ACTIVE) return;
    l->runPlain(QByteArray("DEALLOCATE " + name).constData());
  }
};

StoreError nulRefused() {
  return {StoreError::Kind::Other, QStringLiteral("要保存或查找的文字含有空字符（U+0000），数据库服务器不能保存它。请删去该字符后再试。本次操作未做任何修改。")};
}

// The parts of a connection string that messages name.
ServerPlace placeOf(PQconninfoOption* options) {
  ServerPlace p;
  for (PQconninfoOption* o = options; o && o->keyword; ++o) {
    const QString value = o->val ? QString::fromUtf8(o->val) : QString();
    if (qstrcmp(o->keyword, "host") == 0 || (qstrcmp(o->keyword, "hostaddr") == 0 && p.host.isEmpty())) p.host = value;
    else if (qstrcmp(o->keyword, "dbname") == 0) p.database = value;
    else if (qstrcmp(o->keyword, "user") == 0) p.user = value;
  }
  if (p.host.isEmpty()) p.host = QStringLiteral("本机");  // libpq's own socket of this computer
  return p;
}

}  // namespace

StoreResult<std::unique_ptr<PgEngine>> PgEngine::create(const QString& conninfo, const QString& iniFile, StoreOptions options,
                                                         std::function<void()> waitBegins) {
  char* error = nullptr;
  const QByteArray info = conninfo.toUtf8();
  PQconninfoOption* parsed = PQconninfoParse(info.constData(), &error);
  if (!parsed) {
    const QString why = error ? QString::fromUtf8(error).trimmed() : QString();
    PQfreemem(error);
    return StoreError{StoreError::Kind::CannotOpen,
                      QStringLiteral("“%1”中的连接设置有误（%2）。").arg(QDir::toNativeSeparators(iniFile), why)};
  }
  bool password = false;
  for (PQconninfoOption* o = parsed; o->keyword; ++o)
    if (qstrcmp(o->keyword, "password") == 0 && o->val && *o->val) password = true;
  ServerPlace place = placeOf(parsed);
  PQconninfoFree(parsed);
  if (password) return passwordRefused(iniFile);
  if (place.user.isEmpty()) place.user = qEnvironmentVariable("PGUSER", qEnvironmentVariable("USER"));
  if (place.database.isEmpty()) place.database = qEnvironmentVariable("PGDATABASE", place.user);
  return std::unique_ptr<PgEngine>(new PgEngine(conninfo, std::move(place), options, std::move(waitBegins)));
}

PgEngine::PgEngine(QString conninfo, ServerPlace place, StoreOptions options, std::function<void()> waitBegins)
    : conninfo_(std::move(conninfo)), place_(std::move(place)), options_(options) {
  for (Database db : {Database::Main, Database::Organisation})
    links_[dbIndex(db)] = std::make_shared<Link>(conninfo_, place_, schemaName(db), options_.busyTimeoutMs, waitBegins);
  clock_.start();
}

PgEngine::~PgEngine() = default;

Link& PgEngine::link(Database db) const { return *links_[dbIndex(db)]; }

PGconn* PgEngine::handle(Database db) const { return link(db).get(); }

QString PgEngine::versionTable() { return QStringLiteral("quorvane_version"); }

StoreStatus PgEngine::open(Database db) {
  Link& l = link(db);
  if (ServerFault f = l.connect(); f != ServerFault::None) return serverError(f, place_, l.detail());
  // The schema is made when missing only: making it needs a right that using it does not.
  const QByteArray schema = schemaName(db).toUtf8();
  const char* values[] = {schema.constData()};
  auto found = execute(db, true, [&](Link& link) {
    return link.run("SELECT 1 FROM pg_namespace WHERE nspname = $1", 1, values, nullptr, nullptr);
  });
  if (!found) return found.error();
  if (PQntuples(found.value().get()) > 0) {
    // Rows another tool wrote while the program was not running get their sort keys now.
    auto present = tableNames(db);
    if (!present) return present.error();
    for (const TableDef& t : allTables())
      if (t.database == db && present.value().contains(t.name)) fillSortKeys(db, t.name);
    return done();
  }
  const QByteArray create = createSchemaStatement(db).toUtf8();
  auto made = execute(db, false, [&](Link& link) { return link.runPlain(create.constData()); });
  if (!made) return made.error();
  return done();
}

QString PgEngine::location(Database db) const { return placeText(place_, schemaName(db)); }

StoreError PgEngine::atOpening(Database db, const StoreError& cause) const {
  if (cause.kind == StoreError::Kind::Busy)
    return {StoreError::Kind::Busy, QStringLiteral("%1正被其他工作站使用（例如正在生成或保存数据），暂时不能打开。请稍后再试。").arg(location(db))};
  // The server's errors name the server already.
  return cause;
}

StoreResult<Result> PgEngine::execute(Database db, bool writesNothing, const std::function<Result(Link&)>& send) {
  const int i = dbIndex(db);
  Link& l = link(db);
  const AfterLoss loss = writesNothing ? AfterLoss::NothingChanged : AfterLoss::OutcomeUnknown;
  // A transaction whose connection broke is gone on the server: nothing more runs in its name.
  if (broken_[i]) return serverError(ServerFault::ConnectionLost, place_, QStringLiteral("事务已中断"), AfterLoss::OutcomeUnknown);
  if (!l.connected()) {
    if (inTransaction_[i]) {
      broken_[i] = true;
      return serverError(ServerFault::ConnectionLost, place_, l.detail(), AfterLoss::OutcomeUnknown);
    }
    if (ServerFault f = l.connect(); f != ServerFault::None) return serverError(f, place_, l.detail(), loss);
  }
  Result r = send(l);
  if (succeeded(r.get()) || (r && PQresultStatus(r.get()) == PGRES_COPY_IN)) return r;
  ServerFault fault = l.faultOf(r.get());
  if (fault != ServerFault::ConnectionLost) return serverError(fault, place_, l.detail(r.get()), loss);
  if (inTransaction_[i]) {
    broken_[i] = true;
    return serverError(fault, place_, l.detail(r.get()), AfterLoss::OutcomeUnknown);
  }
  if (!writesNothing) return serverError(fault, place_, l.detail(r.get()), AfterLoss::OutcomeUnknown);
  // A read is tried once more, on a new connection.
  if (ServerFault f = l.connect(); f != ServerFault::None) return serverError(ServerFault::ConnectionLost, place_, l.detail(), loss);
  r = send(l);
  if (succeeded(r.get())) return r;
  fault = l.faultOf(r.get());
  return serverError(fault, place_, l.detail(r.get()), loss);
}

const ServerStatement& PgEngine::statement(const QString& sql) {
  if (auto it = rendered_.constFind(sql); it != rendered_.cend()) return *it;
  if (rendered_.size() >= 512) rendered_.clear();
  return *rendered_.insert(sql, renderStatement(sql));
}

StoreResult<Result> PgEngine::runStatement(Database db, const ServerStatement& st, const QVariantList& binds) {
  if (!st.orderedTable.isEmpty()) fillSortKeys(db, st.orderedTable);
  const ServerParams params(binds, st.forms);
  if (params.holdsNul()) return nulRefused();
  return execute(db, st.reads, [&](Link& l) {
    return l.run(st.text.constData(), params.count(), params.values(), params.lengths(), params.formats());
  });
}

StoreResult<Outcome> PgEngine::run(Database db, const QString& sql, const QVariantList& binds, const RowSink& rows) {
  // Held by value (its parts are shared, so this costs no copy): the cache may be cleared by a
  // statement rendered while this one runs.
  const ServerStatement st = statement(sql);
  auto r = runStatement(db, st, binds);
  if (!r) return r.error();
  const PGresult* result = r.value().get();
  Outcome outcome{changesOf(result), 0};
  const int n = PQntuples(result);
  if (st.returnsKey) {
    if (n > 0) outcome.lastRowKey = ResultRow(result, n - 1).integer(0);
    return outcome;
  }
  if (rows) {
    ResultRow row(result, 0);
    for (int k = 0; k < n; ++k) {
      row.moveTo(k);
      if (!rows(row)) break;
    }
  }
  return outcome;
}

StoreStatus PgEngine::readCells(Database db, std::unique_ptr<KeptStatement>& kept, const QString& sql, const QVariantList& binds,
                                const QVector<FieldKind>& kinds, const QVector<int>& columns, QVector<CellRow>& rows) {
  auto* k = dynamic_cast<Kept*>(kept.get());
  if (!k || k->text != sql || k->db != db || k->link.lock() != links_[dbIndex(db)]) {
    kept.reset();
    auto made = std::make_unique<Kept>();
    made->link = links_[dbIndex(db)];
    made->db = db;
    made->text = sql;
    made->statement = renderStatement(sql);
    made->name = "qv_page_" + QByteArray::number(++preparedSerial_);
    k = made.get();
    kept = std::move(made);
  }
  if (!k->statement.orderedTable.isEmpty()) fillSortKeys(db, k->statement.orderedTable);
  const ServerParams params(binds, k->statement.forms);
  if (params.holdsNul()) return nulRefused();
  auto r = execute(db, true, [&](Link& l) {
    if (k->generation != l.generation()) {
      Result prepared(PQprepare(l.get(), k->name.constData(), k->statement.text.constData(), int(k->statement.forms.size()), nullptr),
                      PQclear);
      if (!succeeded(prepared.get())) return prepared;
      k->generation = l.generation();
    }
    return l.run(nullptr, params.count(), params.values(), params.lengths(), params.formats(), k->name.constData());
  });
  if (!r) return r.error();
  collectCells(r.value().get(), kinds, columns, rows);
  return done();
}

std::unique_ptr<SeparateCount> PgEngine::separateCount(Database db) {
  return std::make_unique<PgSeparateCount>(conninfo_, place_, schemaName(db), options_.busyTimeoutMs);
}

StoreResult<qint64> PgEngine::largestRowKey(Database db, const QString& table) {
  qint64 n = 0;
  auto r = run(db, QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteName(table)), {}, [&](const ColumnReader& row) {
    n = row.isNull(0) ? 0 : row.integer(0);
    return false;
  });
  if (!r) return r.error();
  return n;
}

StoreResult<std::unique_ptr<BulkInsert>> PgEngine::bulkInsert(Database db, const QString& sql) {
  auto bulk = PgBulkInsert::parse(*this, db, sql);
  if (!bulk) return bulk.error();
  return std::unique_ptr<BulkInsert>(std::move(bulk.value()));
}

StoreStatus PgEngine::begin(Database db) {
  const int i = dbIndex(db);
  broken_[i] = false;
  // One writer at a time per database, as on the files: the transaction waits for another
  // workstation's to end (up to lock_timeout, then busy) and holds the lock to its own end.
  // Both in one round trip, tried again on a new connection like a read: nothing is written yet.
  const QByteArray begin = QStringLiteral("BEGIN; SELECT pg_advisory_xact_lock(%1, %2)").arg(kWritersLock).arg(i + 1).toUtf8();
  auto r = execute(db, true, [&](Link& l) { return l.runPlain(begin.constData()); });
  if (!r) {
    if (link(db).inTransaction()) link(db).runPlain("ROLLBACK");
    return r.error();
  }
  inTransaction_[i] = true;
  return done();
}

StoreStatus PgEngine::commit(Database db) {
  const int i = dbIndex(db);
  auto r = execute(db, false, [](Link& l) { return l.runPlain("COMMIT"); });
  if (!r) return r.error();
  inTransaction_[i] = false;
  // A transaction that failed part way ends in a rollback, reported by COMMIT as such.
  if (qstrcmp(PQcmdStatus(r.value().get()), "ROLLBACK") == 0)
    return StoreError{StoreError::Kind::Other, QStringLiteral("操作未能完成，已全部撤销。")};
  return done();
}

void PgEngine::rollback(Database db) {
  const int i = dbIndex(db);
  // A broken connection took its transaction with it.
  if (!broken_[i] && link(db).connected()) link(db).runPlain("ROLLBACK");
  inTransaction_[i] = false;
  broken_[i] = false;
}

void PgEngine::compact(Database) {}  // giving back space is the server's own business (autovacuum)

StoreResult<QSet<QString>> PgEngine::tableNames(Database db) {
  QSet<QString> names;
  auto r = run(db, QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = ?"), {schemaName(db)},
               [&](const ColumnReader& row) {
                 names.insert(row.text(0));
                 return true;
               });
  if (!r) return r.error();
  names.remove(versionTable());
  return names;
}

StoreStatus PgEngine::createTable(const TableDef& table) {
  for (const QString& s : createTableStatements(table))
    if (auto r = run(table.database, s, {}); !r) return r.error();
  return done();
}

StoreResult<int> PgEngine::schemaVersion(Database db) {
  int version = 0;
  const QString sql = QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = ? AND tablename = ?");
  auto present = run(db, sql, {schemaName(db), versionTable()}, [&](const ColumnReader& row) {
    version = int(row.integer(0));
    return false;
  });
  if (!present) return present.error();
  if (version == 0) return 0;
  auto r = run(db, QStringLiteral("SELECT max(version) FROM %1").arg(quoteName(versionTable())), {}, [&](const ColumnReader& row) {
    version = int(row.integer(0));
    return false;
  });
  if (!r) return r.error();
  return version;
}

int PgEngine::currentSchemaVersion() const { return kSchemaVersion; }

StoreStatus PgEngine::upgradeSchema(Database db, int fromVersion) {
  // Version 1 is the first: the tables were made in their final form, only the version is kept.
  const QString table = quoteName(schemaName(db)) + QLatin1Char('.') + quoteName(versionTable());
  QStringList steps;
  if (fromVersion == 0) steps << QStringLiteral("CREATE TABLE %1 (version integer NOT NULL)").arg(table);
  else steps << QStringLiteral("DELETE FROM %1").arg(table);
  steps << QStringLiteral("INSERT INTO %1 (version) VALUES (%2)").arg(table).arg(kSchemaVersion);
  for (const QString& s : steps) {
    const QByteArray text = s.toUtf8();
    if (auto r = execute(db, false, [&](Link& l) { return l.runPlain(text.constData()); }); !r) return r.error();
  }
  return done();
}

QString PgEngine::fromAlongIndex(const QString& table, const QString&) const { return quoteName(table); }

QVector<BesideValue> PgEngine::besideField(const TableDef& table, const FieldDef& field, const QVariant& stored) const {
  auto it = ordered_.find(&table);
  if (it == ordered_.end()) it = ordered_.insert(&table, orderedTextFields(table));
  if (!it->contains(field.name)) return {};
  QByteArray key = sortKey(stored.toString());
  if (key.isNull()) key = QByteArray("");  // the empty text's key is no missing key
  return {{sortKeyColumn(field.name), key}};
}

StoreStatus PgEngine::beforeNumbering(const TableDef& table) {
  // Held to the end of the transaction; lock_timeout bounds the wait as for any lock.
  auto r = run(table.database, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"), {qualifiedName(table)});
  if (!r) return r.error();
  // The largest number is found along the (length, key) index only while the server knows the
  // table about as large as it is; numbers given out by the hundred inside one transaction (as
  // an import does) would leave it planning for the table as it was, reading every key of the
  // prefix for each number. The counts are brought up to date from time to time.
  if (++numbered_[table.name] % kNumbersPerAnalyze == 0) return analyze(table.database, table.name);
  return done();
}

StoreStatus PgEngine::analyze(Database db, const QString& table) {
  auto r = run(db, QStringLiteral("ANALYZE %1").arg(quoteName(table)), {});
  if (!r) return r.error();
  return done();
}

StoreStatus PgEngine::takeForSoleUse(const TableDef& table) {
  auto r = run(table.database, QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(quoteName(table.name)), {});
  if (!r) return r.error();
  return done();
}

void PgEngine::fillSortKeys(Database db, const QString& tableName) {
  const int i = dbIndex(db);
  if (inTransaction_[i] || broken_[i]) return;
  const qint64 now = clock_.elapsed();
  if (auto it = filledAt_.constFind(tableName); it != filledAt_.cend() && now - *it < kFillEveryMs) return;
  filledAt_.insert(tableName, now);
  const TableDef* table = nullptr;
  for (const TableDef& t : allTables())
    if (t.name == tableName && t.database == db) table = &t;
  if (!table) return;
  const QStringList fields = orderedTextFields(*table);
  if (fields.isEmpty()) return;
  // The rows without a key, found by the index of such rows.
  QStringList columns{QStringLiteral("rowid")}, missing;
  for (const QString& f : fields) {
    columns << quoteName(f);
    missing << quoteName(sortKeyColumn(f)) + QStringLiteral(" IS NULL");
  }
  const QByteArray find = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                              .arg(columns.join(QStringLiteral(", ")), quoteName(tableName), missing.join(QStringLiteral(" OR ")))
                              .toUtf8();
  auto found = execute(db, true, [&](Link& l) { return l.runPlain(find.constData()); });
  if (!found || PQntuples(found.value().get()) == 0) return;
  const PGresult* rows = found.value().get();
  const int n = PQntuples(rows);
  // Each key set only where the text is still the one it was made from (another tool may
  // change it meanwhile), in one transaction.
  QStringList sets, checks, names{QStringLiteral("id")};
  for (int f = 0; f < fields.size(); ++f) {
    sets << QStringLiteral("%1 = v.k%2").arg(quoteName(sortKeyColumn(fields[f]))).arg(f);
    checks << QStringLiteral("t.%1 = v.t%2").arg(quoteName(fields[f])).arg(f);
    names << QStringLiteral("t%1").arg(f) << QStringLiteral("k%1").arg(f);
  }
  if (!succeeded(links_[i]->runPlain("BEGIN").get())) return;
  bool ok = true;
  for (int from = 0; ok && from < n; from += kFillRowsPerStatement) {
    const int to = qMin(n, from + kFillRowsPerStatement);
    QStringList tuples;
    QVector<QByteArray> data;
    QVector<int> formats;
    int p = 0;
    for (int r = from; r < to; ++r) {
      QStringList marks{QStringLiteral("$%1::bigint").arg(++p)};
      data << QByteArray(PQgetvalue(rows, r, 0));
      formats << 0;
      for (int f = 0; f < fields.size(); ++f) {
        const QByteArray text(PQgetvalue(rows, r, f + 1), PQgetlength(rows, r, f + 1));
        marks << QStringLiteral("$%1::text").arg(p + 1) << QStringLiteral("$%1::bytea").arg(p + 2);
        p += 2;
        data << text << sortKey(QString::fromUtf8(text));
        formats << 0 << 1;
      }
      tuples << QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QVector<const char*> values;
    QVector<int> lengths;
    for (const QByteArray& d : data) {
      values << d.constData();
      lengths << int(d.size());
    }
    const QByteArray update = QStringLiteral("UPDATE %1 AS t SET %2 FROM (VALUES %3) AS v(%4) WHERE t.rowid = v.id AND %5")
                                  .arg(quoteName(tableName), sets.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", ")),
                                       names.join(QStringLiteral(", ")), checks.join(QStringLiteral(" AND ")))
                                  .toUtf8();
    Result r = links_[i]->run(update.constData(), int(data.size()), values.constData(), lengths.constData(), formats.constData());
    ok = succeeded(r.get());
  }
  links_[i]->runPlain(ok ? "COMMIT" : "ROLLBACK");
}

}  // namespace quorvane::postgres
