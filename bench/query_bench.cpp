// The query screens at 10,000 and 1,000,000 water charges: opening the water query until its
// first rows are there, a "like" search on the owner's name and a keyed "=" search on the house
// number, each beside the same rows read with SQLite's C API.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <algorithm>

#include "data/grid_model.h"
#include "data/store.h"
#include "finance/fee_queries.h"
#include "shell/core/app_context.h"
#include "support/bench_context.h"
#include "support/bench_support.h"

using namespace quorvane;
using namespace quorvane::bench;

namespace {

// The program over the charges, with dialogs that never block: a box the screen shows is
// recorded, and the benchmark fails with its text.
std::unique_ptr<AppContext> contextOn(int records) {
  const QString folder = chargesFolder(records);
  return benchContext(folder, openStore(folder));
}

// The first box the screen showed ("" for none): any box means the operation did not go through.
QString firstBox(AppContext& ctx) {
  BenchDialogs& dialogs = dialogsOf(ctx);
  return !dialogs.boxes().isEmpty() ? dialogs.boxes().first() : dialogs.questions().value(0);
}

// The same first page read directly, again and again; it must hold the rows the screen shows.
void direct(benchmark::State& state, const char* sql, const QByteArray& value, int expectedRows) {
  auto store = openStore(chargesFolder(state.range(0)));
  for (auto _ : state)
    if (readRows(store->handle(Database::Main), sql, value) != expectedRows) {
      state.SkipWithError("wrong rows");
      break;
    }
}

int firstPage(qint64 matches) { return int(std::min<qint64>(matches, GridModel::kPageSize)); }

// The opening until the first rows are there; the window is closed with the timer stopped. The
// memory of the open screen is read after the last opening, while it is still open, once the
// queued count has come and the window was painted.
void OpenWaterQuery_Screen(benchmark::State& state) {
  auto ctx = contextOn(state.range(0));
  const int expected = firstPage(state.range(0));
  const long before = residentKb();
  for (auto _ : state) {
    QWidget* w = ctx->screens().open("水费查询管理");
    auto* panel = qobject_cast<QueryPanel*>(w);
    if (!panel || panel->results()->rowCount() != expected) {
      state.SkipWithError("no first rows");
      break;
    }
    state.PauseTiming();
    const QString box = firstBox(*ctx);
    delete w;
    if (!box.isEmpty()) {
      state.SkipWithError(qPrintable(box));
      break;
    }
    state.ResumeTiming();
  }
  QWidget* w = ctx->screens().open("水费查询管理");
  QCoreApplication::processEvents();
  auto* panel = qobject_cast<QueryPanel*>(w);
  if (!panel || !panel->results()->counted() || panel->results()->rowCount() != state.range(0)) state.SkipWithError("not counted");
  if (const QString box = firstBox(*ctx); !box.isEmpty()) state.SkipWithError(qPrintable(box));
  const long opened = residentKb();
  delete w;
  state.counters["rss_mb"] = static_cast<double>(opened) / 1024;
  state.counters["added_rss_kb"] = static_cast<double>(opened - before);
}

void OpenWaterQuery_Sqlite(benchmark::State& state) {
  direct(state, "SELECT rowid, * FROM tabsmoney ORDER BY rowid LIMIT 256", {}, firstPage(state.range(0)));
}

// A search as the user runs it: the condition typed into an open query screen, then "查询".
void search(benchmark::State& state, QueryScreenConfig config, const QString& field, const QString& op,
            const QString& value, qint64 matches) {
  auto ctx = contextOn(state.range(0));
  QueryPanel panel(*ctx, std::move(config));
  QueryConditionInputs* in = panel.conditionInputs();
  panel.findChild<QCheckBox*>()->setChecked(true);
  in->fieldList()->setCurrentText(field);
  in->operatorList()->setCurrentText(op);
  in->valueBox()->setText(value);
  for (auto _ : state) {
    panel.search();
    if (panel.results()->rowCount() != firstPage(matches) || !firstBox(*ctx).isEmpty()) {
      state.SkipWithError(qPrintable(QStringLiteral("wrong first rows ") + firstBox(*ctx)));
      break;
    }
  }
  QCoreApplication::processEvents();  // the count of the result
  if (panel.results()->rowCount() != matches) state.SkipWithError("wrong count");
  state.counters["rows"] = panel.results()->rowCount();
}

// The records a condition matches, counted directly.
qint64 matching(const benchmark::State& state, const char* where, const QByteArray& value) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(store->handle(Database::Main), (QByteArray("SELECT count(*) FROM tabsmoney WHERE ") + where).constData(),
                     -1, &st, nullptr);
  sqlite3_bind_text(st, 1, value.constData(), -1, SQLITE_TRANSIENT);
  const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  sqlite3_finalize(st);
  return n;
}
qint64 ownerMatches(const benchmark::State& state) { return matching(state, "instr(户主姓名, ?) > 0", "住户4999"); }
qint64 houseMatches(const benchmark::State& state) { return matching(state, "房间编号 = ?", "花园小区7号楼1007"); }

void LikeOwner_Screen(benchmark::State& state) {
  search(state, waterChargeQuery(), "户主姓名", "like", "住户4999", ownerMatches(state));
}

void LikeOwner_Sqlite(benchmark::State& state) {
  direct(state, "SELECT rowid, * FROM tabsmoney WHERE instr(户主姓名, ?) > 0 ORDER BY rowid LIMIT 256", "住户4999",
         firstPage(ownerMatches(state)));
}

// The keyed style over the same water charges: "=" is equality, served by the house index.
QueryScreenConfig keyedWaterQuery() {
  QueryScreenConfig config = waterChargeQuery();
  config.style = QueryStyle::Keyed;
  return config;
}

void EqualHouse_Screen(benchmark::State& state) {
  search(state, keyedWaterQuery(), "房间编号", "=", "花园小区7号楼1007", houseMatches(state));
}

void EqualHouse_Sqlite(benchmark::State& state) {
  direct(state, "SELECT rowid, * FROM tabsmoney WHERE 房间编号 = ? ORDER BY 水表编号 LIMIT 256 OFFSET 0", "花园小区7号楼1007",
         firstPage(houseMatches(state)));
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
