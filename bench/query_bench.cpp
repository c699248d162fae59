// The query screens at 10,000 and 1,000,000 water charges: opening the water query until its
// first rows are there, a "like" search on the owner's name and a keyed "=" search on the house
// number, each beside the same rows read with SQLite's C API.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "data/store.h"
#include "finance/fee_queries.h"
#include "shell/core/app_context.h"
#include "support/bench_support.h"

using namespace quorvane;
using namespace quorvane::bench;

namespace {

std::unique_ptr<AppContext> contextOn(int records) {
  const QString folder = chargesFolder(records);
  return std::make_unique<AppContext>(folder, openStore(folder), std::make_unique<WidgetDialogs>(),
                                      std::make_unique<Clock>());
}

// The same first page the grid reads, straight through the C API.
void readFirstPage(sqlite3* h, const char* sql, const QByteArray& value = {}) {
  sqlite3_stmt* st;
  sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
  if (!value.isEmpty()) sqlite3_bind_text(st, 1, value.constData(), -1, SQLITE_STATIC);
  int rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < 12; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    ++rows;
  }
  sqlite3_finalize(st);
  benchmark::DoNotOptimize(rows);
}

// The same first page read directly, again and again.
void direct(benchmark::State& state, const char* sql, const QByteArray& value) {
  auto store = openStore(chargesFolder(state.range(0)));
  for (auto _ : state) readFirstPage(store->handle(Database::Main), sql, value);
}

void OpenWaterQuery_Screen(benchmark::State& state) {
  auto ctx = contextOn(state.range(0));
  const long before = residentKb();
  long opened = 0;
  for (auto _ : state) {
    QWidget* w = ctx->screens().open("水费查询管理");
    auto* panel = static_cast<QueryPanel*>(w);
    benchmark::DoNotOptimize(panel->results()->index(0, 0).data());
    state.PauseTiming();
    opened = residentKb();
    delete w;
    state.ResumeTiming();
  }
  state.counters["rss_mb"] = static_cast<double>(opened) / 1024;
  state.counters["added_rss_kb"] = static_cast<double>(opened - before);
}

void OpenWaterQuery_Sqlite(benchmark::State& state) {
  direct(state, "SELECT rowid, * FROM tabsmoney ORDER BY rowid LIMIT 256", {});
}

// A search as the user runs it: the condition typed into an open query screen, then "查询".
void search(benchmark::State& state, QueryScreenSpec spec, const QString& field, const QString& op,
            const QString& value) {
  auto ctx = contextOn(state.range(0));
  QueryPanel panel(*ctx, std::move(spec));
  QueryConditionInputs* in = panel.conditionInputs();
  panel.findChild<QCheckBox*>()->setChecked(true);
  in->fieldList()->setCurrentText(field);
  in->operatorList()->setCurrentText(op);
  in->valueBox()->setText(value);
  for (auto _ : state) {
    panel.search();
    benchmark::DoNotOptimize(panel.results()->index(0, 0).data());
  }
  state.counters["rows"] = panel.results()->rowCount();
}

void LikeOwner_Screen(benchmark::State& state) { search(state, waterChargeQuery(), "户主姓名", "like", "住户4999"); }

void LikeOwner_Sqlite(benchmark::State& state) {
  direct(state, "SELECT rowid, * FROM tabsmoney WHERE instr(户主姓名, ?) > 0 ORDER BY rowid LIMIT 256", "住户4999");
}

// The keyed style over the same water charges: "=" is equality, served by the house index.
QueryScreenSpec keyedWaterQuery() {
  QueryScreenSpec spec = waterChargeQuery();
  spec.style = QueryStyle::Keyed;
  return spec;
}

void EqualHouse_Screen(benchmark::State& state) { search(state, keyedWaterQuery(), "房间编号", "=", "花园小区7号楼1007"); }

void EqualHouse_Sqlite(benchmark::State& state) {
  direct(state, "SELECT rowid, * FROM tabsmoney WHERE 房间编号 = ? ORDER BY 水表编号 LIMIT 256 OFFSET 0", "花园小区7号楼1007");
}

}  // namespace

#define SIZES ->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond)
// Over an empty table the opening is the window alone: the fixed cost the rows come on top of.
BENCHMARK(OpenWaterQuery_Screen)->Arg(0) SIZES;
BENCHMARK(OpenWaterQuery_Sqlite) SIZES;
BENCHMARK(LikeOwner_Screen) SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(LikeOwner_Sqlite) SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(EqualHouse_Screen) SIZES;
BENCHMARK(EqualHouse_Sqlite) SIZES;

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
