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
#include "core/app_context.h"
#include "support/bench_context.h"
#include "support/bench_support.h"
#include "support/engine_access.h"
#include "support/statement_replay.h"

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

// The opening until the first rows are there, counted and painted: the events the window posts
// (the count, the first paint) are run inside the timing. The window is closed with the timer
// stopped. The memory of the open screen is read after the last opening, while it is still open.
QWidget* openCounted(AppContext& ctx) {
  QWidget* w = ctx.screens().open("水费查询管理");
  if (auto* panel = qobject_cast<QueryPanel*>(w)) waitForCount(*panel->results());
  QCoreApplication::processEvents();
  return w;
}

void OpenWaterQuery_Screen(benchmark::State& state) {
  auto ctx = contextOn(state.range(0));
  const long before = residentKb();
  for (auto _ : state) {
    QWidget* w = openCounted(*ctx);
    auto* panel = qobject_cast<QueryPanel*>(w);
    if (!panel || panel->results()->rowCount() != state.range(0) || panel->results()->index(0, 0).data().toString().isEmpty() != (state.range(0) == 0)) {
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
  QWidget* w = openCounted(*ctx);
  auto* panel = qobject_cast<QueryPanel*>(w);
  if (!panel || !panel->results()->counted() || panel->results()->rowCount() != state.range(0)) state.SkipWithError("not counted");
  if (const QString box = firstBox(*ctx); !box.isEmpty()) state.SkipWithError(qPrintable(box));
  const long opened = residentKb();
  delete w;
  state.counters["rss_mb"] = static_cast<double>(opened) / 1024;
  state.counters["added_rss_kb"] = static_cast<double>(opened - before);
}

// The statements of the opening and its count, captured from an open screen reading its first
// rows and counting them again (the count's connection is the grid's own, opened with the window:
// its opening is not in this figure).
void OpenWaterQuery_Sqlite(benchmark::State& state) {
  auto ctx = contextOn(state.range(0));
  sqlite3* h = rawHandle(ctx->store(), Database::Main);
  std::unique_ptr<QWidget> w(openCounted(*ctx));
  GridModel* grid = qobject_cast<QueryPanel*>(w.get())->results();
  QVector<StatementReplay> replays{StatementReplay::capture(connectionsOf(h, {grid}), [&] {
    grid->refresh();
    waitForCount(*grid);
  })};
  replayInTurn(state, replays);
}

// A search as the user runs it: the condition typed into an open query screen, then "查询"; the
// first page and the count that follows it are timed.
struct Search {
  Search(int records, QueryScreenConfig config, const QString& field, const QString& op, const QString& value)
      : ctx(contextOn(records)), panel(*ctx, std::move(config)) {
    QueryConditionInputs* in = panel.conditionInputs();
    panel.findChild<QCheckBox*>()->setChecked(true);
    in->fieldList()->setCurrentText(field);
    in->operatorList()->setCurrentText(op);
    in->valueBox()->setText(value);
  }
  void run() {
    panel.search();
    waitForCount(*panel.results());
  }
  std::unique_ptr<AppContext> ctx;
  QueryPanel panel;
};

void search(benchmark::State& state, Search& s, qint64 matches, const QString& firstKey) {
  for (auto _ : state) {
    s.run();
    if (s.panel.results()->rowCount() != matches || s.panel.results()->index(0, 0).data().toString() != firstKey ||
        !firstBox(*s.ctx).isEmpty()) {
      state.SkipWithError(qPrintable(QStringLiteral("wrong rows ") + firstBox(*s.ctx)));
      break;
    }
  }
  state.counters["rows"] = s.panel.results()->rowCount();
}

// The statements of the same search and its count, captured from the screen's own run.
void searchDirect(benchmark::State& state, Search& s) {
  sqlite3* h = rawHandle(s.ctx->store(), Database::Main);
  s.run();
  QVector<StatementReplay> replays{StatementReplay::capture(connectionsOf(h, {s.panel.results()}), [&] { s.run(); })};
  replayInTurn(state, replays);
}

// The records a condition matches, counted directly.
qint64 matching(const benchmark::State& state, const char* where, const QByteArray& value) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(rawHandle(*store, Database::Main), (QByteArray("SELECT count(*) FROM tabsmoney WHERE ") + where).constData(),
                     -1, &st, nullptr);
  sqlite3_bind_text(st, 1, value.constData(), -1, SQLITE_TRANSIENT);
  const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  sqlite3_finalize(st);
  return n;
}
qint64 ownerMatches(const benchmark::State& state) { return matching(state, "instr(户主姓名, ?) > 0", "住户4999"); }
qint64 houseMatches(const benchmark::State& state) { return matching(state, "房间编号 = ?", "花园小区7号楼1007"); }

// The first matching charge's number in stored order, and in number order.
QString firstMatch(const benchmark::State& state, const char* where, const QByteArray& value, const char* order) {
  auto store = openStore(chargesFolder(state.range(0)));
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(rawHandle(*store, Database::Main),
                     (QByteArray("SELECT 水表编号 FROM tabsmoney WHERE ") + where + " ORDER BY " + order + " LIMIT 1").constData(), -1,
                     &st, nullptr);
  sqlite3_bind_text(st, 1, value.constData(), -1, SQLITE_TRANSIENT);
  const QString key = sqlite3_step(st) == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) : QString();
  sqlite3_finalize(st);
  return key;
}

Search likeOwner(int records) { return Search(records, waterChargeQuery(), "户主姓名", "like", "住户4999"); }

void LikeOwner_Screen(benchmark::State& state) {
  Search s = likeOwner(int(state.range(0)));
  search(state, s, ownerMatches(state), firstMatch(state, "instr(户主姓名, ?) > 0", "住户4999", "rowid"));
}

void LikeOwner_Sqlite(benchmark::State& state) {
  Search s = likeOwner(int(state.range(0)));
  searchDirect(state, s);
}

// The keyed style over the same water charges: "=" is equality, served by the house index.
QueryScreenConfig keyedWaterQuery() {
  QueryScreenConfig config = waterChargeQuery();
  config.style = QueryStyle::Keyed;
  return config;
}

Search equalHouse(int records) { return Search(records, keyedWaterQuery(), "房间编号", "=", "花园小区7号楼1007"); }

void EqualHouse_Screen(benchmark::State& state) {
  Search s = equalHouse(int(state.range(0)));
  search(state, s, houseMatches(state), firstMatch(state, "房间编号 = ?", "花园小区7号楼1007", "length(水表编号), 水表编号"));
}

void EqualHouse_Sqlite(benchmark::State& state) {
  Search s = equalHouse(int(state.range(0)));
  searchDirect(state, s);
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

// The query screen at 10,000,000 charges, on demand only (QUORVANE_BENCH_LARGE=1).
void registerLarge() {
  constexpr int kLarge = 10000000;
  benchmark::RegisterBenchmark("OpenWaterQuery_Screen", OpenWaterQuery_Screen)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("OpenWaterQuery_Sqlite", OpenWaterQuery_Sqlite)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("EqualHouse_Screen", EqualHouse_Screen)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("EqualHouse_Sqlite", EqualHouse_Sqlite)->Arg(kLarge)->Unit(benchmark::kMicrosecond);
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsSet("QUORVANE_BENCH_LARGE")) registerLarge();
  return runBenchmarks(argc, argv);
}
