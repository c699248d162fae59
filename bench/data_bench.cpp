// The data layer's user-visible operations at 10,000 and 1,000,000 water charges, each beside
// the same work done with SQLite's C API directly.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>


#include "support/bench_support.h"
#include "data/grid_model.h"
#include "data/store.h"

using namespace quorvane;
using namespace quorvane::bench;

namespace {

void NextNumber_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(store->nextNumber(tableDef("tabsmoney"), "SB"));
}

void NextNumber_Sqlite(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3* h = store->handle(Database::Main);
  for (auto _ : state) {
    sqlite3_stmt* st;
    sqlite3_prepare_v2(h, "SELECT max(水表编号) FROM tabsmoney", -1, &st, nullptr);
    sqlite3_step(st);
    benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
}

// Delete one record (with physical removal) and put it back outside the timing.
void DeleteOne_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  int i = 1;
  for (auto _ : state) {
    const QString key = chargeNumber(i++);
    auto r = store->removeWithBlanks("tabsmoney", "水表编号", key);
    state.PauseTiming();
    store->insert("tabsmoney", {{"水表编号", key}, {"户主姓名", "张住户1"}, {"房间编号", "花园小区1号楼1001"}});
    state.ResumeTiming();
    benchmark::DoNotOptimize(r);
  }
}

void DeleteOne_Sqlite(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3* h = store->handle(Database::Main);
  int i = 1;
  for (auto _ : state) {
    const QByteArray key = chargeNumber(i++).toUtf8();
    sqlite3_stmt* st;
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(h, "DELETE FROM tabsmoney WHERE 水表编号 = ? OR 水表编号 = ''", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.constData(), -1, SQLITE_STATIC);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "PRAGMA incremental_vacuum", nullptr, nullptr, nullptr);
    state.PauseTiming();
    store->insert("tabsmoney", {{"水表编号", QString::fromUtf8(key)}, {"户主姓名", "张住户1"}});
    state.ResumeTiming();
  }
}

// Open a grid over the whole table: the time until its first rows are there.
void OpenGrid_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  const long before = residentKb();
  for (auto _ : state) {
    GridModel model(store);
    model.setSelection(Select("tabsmoney"));
    benchmark::DoNotOptimize(model.index(0, 0).data());
  }
  state.counters["added_rss_kb"] = static_cast<double>(residentKb() - before);
}

void OpenGrid_Sqlite(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3* h = store->handle(Database::Main);
  for (auto _ : state) {
    sqlite3_stmt* st;
    sqlite3_prepare_v2(h, "SELECT rowid, * FROM tabsmoney ORDER BY rowid LIMIT 256", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < 12; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    sqlite3_finalize(st);
  }
}

// The first rows of a grid over the whole table, beside the same first page read directly.
void FirstRows_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  for (auto _ : state) {
    GridModel model(store);
    if (!model.setSelection(Select("tabsmoney")) || model.rowCount() != GridModel::kPageSize) state.SkipWithError("no first page");
    benchmark::DoNotOptimize(model.index(0, 0).data());
  }
}

// The grid's count of the result (run after the first page is shown), beside count(*) run directly.
void Count_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  GridModel model(store);
  const qint64 expected = store->count(Select("tabsmoney")).value();
  for (auto _ : state) {
    state.PauseTiming();
    model.setSelection(Select("tabsmoney"));
    state.ResumeTiming();
    QCoreApplication::processEvents();  // the count queued after the first page
    if (model.rowCount() != expected) state.SkipWithError("count differs");
  }
}

void Count_Sqlite(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3* h = store->handle(Database::Main);
  for (auto _ : state) {
    sqlite3_stmt* st;
    sqlite3_prepare_v2(h, "SELECT count(*) FROM tabsmoney", -1, &st, nullptr);
    if (sqlite3_step(st) != SQLITE_ROW || sqlite3_column_int64(st, 0) < state.range(0) / 2) state.SkipWithError("count differs");
    sqlite3_finalize(st);
  }
}

// A jump to the last row of a counted grid (Ctrl+End): the last page read by the reversed order,
// beside the same statement run directly. Resident memory is read while the grid is open.
void JumpToEnd_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  const long before = residentKb();
  GridModel model(store);
  const QString last = store->first(Select("tabsmoney").orderByRowid(true)).value()->value("水表编号").toString();
  for (auto _ : state) {
    state.PauseTiming();
    model.setSelection(Select("tabsmoney"));
    QCoreApplication::processEvents();
    state.ResumeTiming();
    if (model.index(model.rowCount() - 1, 0).data().toString() != last) state.SkipWithError("wrong last row");
  }
  state.counters["added_rss_kb"] = static_cast<double>(residentKb() - before);
}

void JumpToEnd_Sqlite(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3* h = store->handle(Database::Main);
  const QByteArray sql = Select("tabsmoney").reversed().limit(GridModel::kPageSize).sql().toUtf8();
  for (auto _ : state) {
    sqlite3_stmt* st;
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW && ++rows)
      for (int c = 0; c < 12; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    sqlite3_finalize(st);
    if (rows != GridModel::kPageSize) state.SkipWithError("no last page");
  }
}

// A "like" search on the owner's name, all matching records read.
void LikeSearch_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  for (auto _ : state) {
    auto rows = store->select(Select("tabsmoney").where(queryCondition("户主姓名", QueryOp::Like, QueryStyle::Plain, "住户4999")));
    benchmark::DoNotOptimize(rows);
  }
}

void LikeSearch_Sqlite(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3* h = store->handle(Database::Main);
  for (auto _ : state) {
    sqlite3_stmt* st;
    sqlite3_prepare_v2(h, "SELECT rowid, * FROM tabsmoney WHERE instr(户主姓名, ?) > 0 ORDER BY rowid", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, "住户4999", -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < 12; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    sqlite3_finalize(st);
  }
}

}  // namespace

#define SIZES ->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond)
BENCHMARK(NextNumber_Store) SIZES;
BENCHMARK(NextNumber_Sqlite) SIZES;
BENCHMARK(DeleteOne_Store) SIZES->Iterations(200);
BENCHMARK(DeleteOne_Sqlite) SIZES->Iterations(200);
BENCHMARK(OpenGrid_Store) SIZES;
BENCHMARK(OpenGrid_Sqlite) SIZES;
BENCHMARK(FirstRows_Store) SIZES;
BENCHMARK(Count_Store) SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(Count_Sqlite) SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(JumpToEnd_Store) SIZES;
BENCHMARK(JumpToEnd_Sqlite) SIZES;
BENCHMARK(LikeSearch_Store) SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(LikeSearch_Sqlite) SIZES->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return quorvane::bench::runBenchmarks(argc, argv); }
