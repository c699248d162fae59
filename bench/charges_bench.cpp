// The house choice of 收费登记管理 (the house record, and for water, electricity, gas and
// heating the latest end date, the largest reading and the rate) at 10,000 and 1,000,000 charges
// in each of the five charge tables, beside the same statements run directly with SQLite's C API.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include "registers/charges.h"
#include "support/bench_support.h"
#include "support/statement_replay.h"

using namespace quorvane;

namespace {

constexpr int kPerHouse = 20;  // charges of one kind per house (20 months)
constexpr int kSample = 64;    // houses chosen in turn

QString house(int i) { return QStringLiteral("阳光小区1号楼%1").arg(i, 6, 10, QLatin1Char('0')); }

void execOrDie(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) qFatal("%s: %s", sql, err);
}

// N charges in each charge table, N / 20 houses with an owner who moved in; made once per size.
QString folder(int charges) {
  const QString dir = QStringLiteral("/tmp/quorvane-charges-bench-%1").arg(charges);
  if (QFile::exists(dir + "/database/quorvane.db.done")) return dir;
  QDir(dir).removeRecursively();
  QDir().mkpath(dir + "/database");
  { auto s = bench::openStore(dir + "/database"); }
  sqlite3* db = nullptr;
  sqlite3_open(QString(dir + "/database/quorvane.db").toUtf8().constData(), &db);
  execOrDie(db, "BEGIN");
  const int houses = charges / kPerHouse;
  sqlite3_stmt* h = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO tabfwinfo (房间编号, 大楼名称, 房主姓名, 建筑面积) VALUES (?, '1号楼', '张三', 80)", -1, &h, nullptr);
  sqlite3_stmt* o = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO tabyzinfo (业主代号, 购入房编号, 是否进住, 进住日期) VALUES (?1, ?1, '已进住', '2003-03-22')", -1, &o, nullptr);
  for (int i = 0; i < houses; ++i) {
    const QByteArray k = house(i).toUtf8();
    for (sqlite3_stmt* st : {h, o}) {
      sqlite3_bind_text(st, 1, k.constData(), k.size(), SQLITE_TRANSIENT);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
  }
  sqlite3_finalize(h);
  sqlite3_finalize(o);
  for (const charges::KindDef& kind : charges::kinds()) {
    const QString cols = kind.metered ? QStringLiteral("%1, 房间编号, 计费终止日期, 本月读数").arg(kind.key)
                                      : QStringLiteral("%1, 房间编号, 计费终止日期").arg(kind.key);
    const QString marks = kind.metered ? QStringLiteral("?, ?, ?, ?") : QStringLiteral("?, ?, ?");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(kind.table, cols, marks).toUtf8().constData(), -1, &st, nullptr);
    for (int i = 0; i < charges; ++i) {
      const QByteArray number = (kind.prefix + QString::number(i + 1).rightJustified(5, QLatin1Char('0'))).toUtf8();
      const QByteArray k = house(i % houses).toUtf8();
      const QByteArray end = QDate(2003, 4, 30).addMonths(i / houses).toString(Qt::ISODate).toUtf8();
      sqlite3_bind_text(st, 1, number.constData(), number.size(), SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, k.constData(), k.size(), SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 3, end.constData(), end.size(), SQLITE_TRANSIENT);
      if (kind.metered) sqlite3_bind_double(st, 4, (i * 7919) % 1000);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  }
  execOrDie(db, "COMMIT");
  execOrDie(db, "ANALYZE");
  sqlite3_close(db);
  QFile f(dir + "/database/quorvane.db.done");
  f.open(QIODevice::WriteOnly);
  return dir;
}

void HouseChoice_Store(benchmark::State& state) {
  auto store = bench::openStore(folder(int(state.range(0))) + "/database");
  const int houses = int(state.range(0)) / kPerHouse;
  int i = 0;
  for (auto _ : state) {
    auto facts = charges::houseChoice(*store, house((i++ * 7) % houses));
    if (!facts.ok() || !facts.value() || !facts.value()->offer(charges::Kind::Heating).found)
      state.SkipWithError("house choice failed");
    benchmark::DoNotOptimize(facts);
  }
}

// The statements the house choice runs, captured from the program's own run for each of the
// houses chosen in turn, replayed on the store's handle with the C API (kept prepared where the
// store keeps them, each column read by its type, each statement's rows checked).
void HouseChoice_Sqlite(benchmark::State& state) {
  auto store = bench::openStore(folder(int(state.range(0))) + "/database");
  const int houses = int(state.range(0)) / kPerHouse;
  sqlite3* h = store->handle(Database::Main);
  (void)charges::houseChoice(*store, house(0));
  QVector<bench::StatementReplay> replays;
  for (int i = 0; i < kSample; ++i)
    replays << bench::StatementReplay::capture(h, [&] { (void)charges::houseChoice(*store, house((i * 7) % houses)); });
  bench::replayInTurn(state, replays);
}

}  // namespace

BENCHMARK(HouseChoice_Store)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(HouseChoice_Sqlite)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
