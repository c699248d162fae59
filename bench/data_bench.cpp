// The data layer's user-visible operations at 10,000 and 1,000,000 water charges, each beside
// the same work done with SQLite's C API directly.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>

#include "support/bench_support.h"
#include "support/statement_replay.h"
#include "data/grid_model.h"
#include "data/store.h"

using namespace quorvane;
using namespace quorvane::bench;

namespace {

// The next number of a table holding charges SB00001 up to SB<records>: the largest key found by
// the (length, key) index walked from its end, so at 1,000,000 it is past the five digits.
void NextNumber_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  const QString expected = chargeNumber(int(state.range(0)) + 1);
  const TableDef& charges = tableDef("tabsmoney");
  for (auto _ : state) {
    auto number = store->nextNumber(charges, "SB");
    if (!number || number.value() != expected) {
      state.SkipWithError("wrong next number");
      break;
    }
  }
}

// The same lookup run directly: the statements the store ran for it (captured), prepared as the
// store prepares them, their rows checked against the store's.
void NextNumber_Sqlite(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3* h = store->handle(Database::Main);
  QVector<StatementReplay> replays{StatementReplay::capture(h, [&] { (void)store->nextNumber(tableDef("tabsmoney"), "SB"); })};
  replayInTurn(state, replays);
}

// The charge of a number as stored, to be put back after its deletion (without its rowid).
Record chargeOf(Store& store, const QString& number) {
  auto r = store.first(Select("tabsmoney").where(equals("水表编号", number)));
  if (!r || !r.value()) qFatal("no charge %s", qPrintable(number));
  Record record = *r.value();
  record.remove(QStringLiteral("rowid"));
  return record;
}

// Delete one record (with physical removal); the record is read before and put back after, both
// outside the timing, so the table stays as it was made.
void DeleteOne_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  int i = 1;
  for (auto _ : state) {
    state.PauseTiming();
    const QString key = chargeNumber(i++);
    const Record record = chargeOf(*store, key);
    state.ResumeTiming();
    auto r = store->removeWithBlanks("tabsmoney", "水表编号", key);
    state.PauseTiming();
    if (!r || r.value() != 1) {
      state.SkipWithError("nothing deleted");
      break;
    }
    if (!store->insert("tabsmoney", record)) {
      state.SkipWithError("could not put the record back");
      break;
    }
    state.ResumeTiming();
  }
}

void DeleteOne_Sqlite(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3* h = store->handle(Database::Main);
  int i = 1;
  for (auto _ : state) {
    state.PauseTiming();
    const QString number = chargeNumber(i++);
    const QByteArray key = number.toUtf8();
    const Record record = chargeOf(*store, number);
    state.ResumeTiming();
    sqlite3_stmt* st = nullptr;
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(h, "DELETE FROM tabsmoney WHERE 水表编号 = ? OR 水表编号 = ''", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.constData(), -1, SQLITE_STATIC);
    const bool deleted = sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(h) == 1;
    sqlite3_finalize(st);
    const bool committed = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(h, "PRAGMA incremental_vacuum", nullptr, nullptr, nullptr);
    state.PauseTiming();
    if (!deleted || !committed) {
      state.SkipWithError("nothing deleted");
      break;
    }
    if (!store->insert("tabsmoney", record)) {
      state.SkipWithError("could not put the record back");
      break;
    }
    state.ResumeTiming();
  }
}

// Open a grid over the whole table: the time until its first rows are there. Its memory is read
// while a grid is open, once it has also been counted.
void OpenGrid_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  const long before = residentKb();
  for (auto _ : state) {
    GridModel model(store);
    if (!model.setSelection(Select("tabsmoney")) || model.rowCount() != GridModel::kPageSize) {
      state.SkipWithError("no first page");
      break;
    }
    benchmark::DoNotOptimize(model.index(0, 0).data());
  }
  GridModel open(store);
  open.setSelection(Select("tabsmoney"));
  waitForCount(open);
  if (!open.counted() || open.rowCount() != state.range(0)) state.SkipWithError("grid not counted");
  state.counters["added_rss_kb"] = static_cast<double>(residentKb() - before);
}

// The statements of a grid's opening (its first page), captured from a grid opened as above.
void OpenGrid_Sqlite(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3* h = store->handle(Database::Main);
  QVector<StatementReplay> replays{StatementReplay::capture(h, [&] {
    GridModel model(store);
    model.setSelection(Select("tabsmoney"));
    benchmark::DoNotOptimize(model.index(0, 0).data());
  })};
  replayInTurn(state, replays);
}

// The first rows of a grid over the whole table, beside the same first page read directly.
void FirstRows_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  for (auto _ : state) {
    GridModel model(store);
    if (!model.setSelection(Select("tabsmoney")) || model.rowCount() != GridModel::kPageSize) {
      state.SkipWithError("no first page");
      break;
    }
    benchmark::DoNotOptimize(model.index(0, 0).data());
  }
}

// The grid's count of the result (run after the first page is shown), beside count(*) run directly.
void Count_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  GridModel model(store);
  const qint64 expected = store->count(Select("tabsmoney")).value();
  qint64 held = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model.setSelection(Select("tabsmoney"));
    state.ResumeTiming();
    held = qMax(held, waitForCount(model));  // the count queued after the first page
    if (model.rowCount() != expected) {
      state.SkipWithError("count differs");
      break;
    }
  }
  // The longest the window waited for one turn of its events while the count was read.
  state.counters["window_held_us"] = double(held);
}

// The statements of the grid's count, captured from the events after a first page.
void Count_Sqlite(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3* h = store->handle(Database::Main);
  GridModel model(store);
  model.setSelection(Select("tabsmoney"));
  waitForCount(model);
  model.setSelection(Select("tabsmoney"));
  QVector<StatementReplay> replays{StatementReplay::capture(connectionsOf(h, {&model}), [&] { waitForCount(model); })};
  replayInTurn(state, replays);
}

// A jump to the last row of a counted grid (Ctrl+End): the last page read by the reversed order,
// beside the same statement run directly. Resident memory is read while the grid is open.
void JumpToEnd_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  const long before = residentKb();
  GridModel model(store);
  const QString last = store->first(Select("tabsmoney").orderByRowid(true)).value()->value("水表编号").toString();
  const QString first = store->first(Select("tabsmoney")).value()->value("水表编号").toString();
  // The grid is opened and counted once; between two jumps (timer stopped) it goes back to the
  // first row, so every jump reads the last page anew. (Before, the grid was opened and counted
  // again before every jump: the count's scan of the table had just emptied the processor's
  // caches, which made the jump at 1,000,000 look half again as slow as at 10,000.)
  model.setSelection(Select("tabsmoney"));
  waitForCount(model);
  for (auto _ : state) {
    if (model.index(model.rowCount() - 1, 0).data().toString() != last) {
      state.SkipWithError("wrong last row");
      break;
    }
    state.PauseTiming();
    if (model.index(0, 0).data().toString() != first) qFatal("wrong first row");
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["added_rss_kb"] = static_cast<double>(residentKb() - before);
}

// The statements of the jump, captured from a counted grid as above.
void JumpToEnd_Sqlite(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3* h = store->handle(Database::Main);
  GridModel model(store);
  model.setSelection(Select("tabsmoney"));
  waitForCount(model);
  QVector<StatementReplay> replays{
      StatementReplay::capture(h, [&] { benchmark::DoNotOptimize(model.index(model.rowCount() - 1, 0).data()); })};
  // A grid at its end: the replay reads the same last page in the same state of the caches.
  replayInTurn(state, replays);
}

// A "like" search on the owner's name, all matching records read: one owner in 5,000 records.
int ownerMatches(const benchmark::State& state) { return int(state.range(0) / 5000); }

void LikeSearch_Store(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  for (auto _ : state) {
    auto rows = store->select(Select("tabsmoney").where(queryCondition("户主姓名", QueryOp::Like, QueryStyle::Plain, "住户4999")));
    if (!rows || rows.value().size() != ownerMatches(state)) {
      state.SkipWithError("wrong matches");
      break;
    }
  }
}

void LikeSearch_Sqlite(benchmark::State& state) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3* h = store->handle(Database::Main);
  QVector<StatementReplay> replays{StatementReplay::capture(h, [&] {
    (void)store->select(Select("tabsmoney").where(queryCondition("户主姓名", QueryOp::Like, QueryStyle::Plain, "住户4999")));
  })};
  replayInTurn(state, replays);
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

// The grid operations at 10,000,000 charges, on demand only (QUORVANE_BENCH_LARGE=1): the folder
// takes minutes and 1.5 GB to make.
void registerLarge() {
  constexpr int kLarge = 10000000;
  benchmark::RegisterBenchmark("FirstRows_Store", FirstRows_Store)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("OpenGrid_Sqlite", OpenGrid_Sqlite)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Count_Store", Count_Store)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Count_Sqlite", Count_Sqlite)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("JumpToEnd_Store", JumpToEnd_Store)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("JumpToEnd_Sqlite", JumpToEnd_Sqlite)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("OpenGrid_Store", OpenGrid_Store)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsSet("QUORVANE_BENCH_LARGE")) registerLarge();
  return runBenchmarks(argc, argv);
}
