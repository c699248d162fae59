// Choosing a building in 业主信息登记 (the house list and the owner grid refilled) and in 人口信息查询
// (the house list and the member grid), and clicking a house in the latter, over 10,000 and
// 100,000 houses (100 houses a building, one owner and three members a house). Each beside the
// statements the screen ran (captured from its own run) replayed with SQLite's C API.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "residents/owner_queries.h"
#include "residents/owner_registration.h"
#include "core/app_context.h"
#include "support/bench_context.h"
#include "support/bench_support.h"
#include "support/engine_access.h"
#include "support/statement_replay.h"

using namespace quorvane;
using namespace quorvane::bench;

namespace {

constexpr int kHousesPerBuilding = 100, kMembersPerHouse = 3;

QString building(int b) { return QStringLiteral("楼%1").arg(b); }
// House 5 of building 2 is "花园小区楼21005". With 100 houses a building the last part always has four
// digits (1000 to 1099), so no two houses share a number.
QString house(int b, int h) { return QStringLiteral("花园小区") + building(b) + QString::number(1000 + h); }

// Builds the households once per size and returns the same folder to later runs. A folder without
// the marker file, such as one left by an interrupted run, is removed and filled from the start.
QString householdsFolder(int buildings) {
  const QString folder = QDir::tempPath() + QStringLiteral("/quorvane-bench-households-%1").arg(buildings);
  if (QFile::exists(folder + QStringLiteral("/quorvane.db.ready"))) return folder;
  QDir(folder).removeRecursively();
  auto store = Store::open(folder);
  if (!store) qFatal("%s", qPrintable(store.error().message));
  sqlite3* h = rawHandle(*store.value(), Database::Main);
  sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_exec(h, "INSERT INTO tabxqinfo (小区编号, 小区名称) VALUES ('1', '花园小区')", nullptr, nullptr, nullptr);
  sqlite3_stmt *b, *f, *r, *o;
  sqlite3_prepare_v2(h, "INSERT INTO tabyzinfo (业主代号, 业主姓名, 大楼名称, 房间号码, 购入房编号, 小区名称, 是否进住) "
                        "VALUES (?, ?, ?, ?, ?, '花园小区', '已进住')", -1, &o, nullptr);
  sqlite3_prepare_v2(h, "INSERT INTO tabdlinfo (大楼编号, 大楼名称, 所属区域) VALUES (?, ?, '花园小区')", -1, &b, nullptr);
  sqlite3_prepare_v2(h, "INSERT INTO tabfwinfo (房间编号, 小区名称, 大楼名称, 房间号码, 房主姓名) VALUES (?, '花园小区', ?, ?, ?)", -1, &f, nullptr);
  sqlite3_prepare_v2(h, "INSERT INTO tabrkinfo (人口编号, 姓名, 性别, 成员代号, 与户主关系, 大楼名称, 房间号码, 房间编号, 小区名称) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '花园小区')", -1, &r, nullptr);
  // Runs on across all houses, so member numbers are unique in the whole table and not just within
  // a house.
  int number = 0;
  // The UTF-8 bytes are a temporary that ends with this call, so SQLite has to take its own copy.
  auto bind = [](sqlite3_stmt* st, int i, const QString& v) { sqlite3_bind_text(st, i, v.toUtf8().constData(), -1, SQLITE_TRANSIENT); };
  for (int i = 0; i < buildings; ++i) {
    bind(b, 1, QString::number(i));
    bind(b, 2, building(i));
    sqlite3_step(b);
    sqlite3_reset(b);
    for (int k = 0; k < kHousesPerBuilding; ++k) {
      bind(f, 1, house(i, k));
      bind(f, 2, building(i));
      bind(f, 3, QString::number(1000 + k));
      bind(f, 4, QStringLiteral("住户%1").arg(k));
      sqlite3_step(f);
      sqlite3_reset(f);
      // House 5 of building 2 gives 2 × 100 + 5 + 1 = 206, so YZ00206. Five digits is a minimum
      // width: owner 100,000 becomes YZ100000.
      bind(o, 1, QStringLiteral("YZ%1").arg(i * kHousesPerBuilding + k + 1, 5, 10, QLatin1Char('0')));
      bind(o, 2, QStringLiteral("住户%1").arg(k));
      bind(o, 3, building(i));
      bind(o, 4, QString::number(1000 + k));
      bind(o, 5, house(i, k));
      sqlite3_step(o);
      sqlite3_reset(o);
      for (int m = 1; m <= kMembersPerHouse; ++m) {
        bind(r, 1, QStringLiteral("RK%1").arg(++number, 5, 10, QLatin1Char('0')));
        bind(r, 2, QStringLiteral("成员%1").arg(number));
        // Of the three members the first is a man and the 户主, the second a woman and the third a
        // man, both 子女.
        bind(r, 3, m % 2 ? QStringLiteral("男") : QStringLiteral("女"));
        bind(r, 4, QString::number(m));
        bind(r, 5, m == 1 ? QStringLiteral("户主") : QStringLiteral("子女"));
        bind(r, 6, building(i));
        bind(r, 7, QString::number(1000 + k));
        bind(r, 8, house(i, k));
        sqlite3_step(r);
        sqlite3_reset(r);
      }
    }
  }
  for (sqlite3_stmt* st : {b, f, r, o}) sqlite3_finalize(st);
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  // Written only after the commit, because its presence alone makes later runs skip the filling.
  QFile ready(folder + QStringLiteral("/quorvane.db.ready"));
  ready.open(QIODevice::WriteOnly);
  return folder;
}

// The benchmark's argument counts houses: 10,000 means 100 buildings and 100,000 means 1,000.
int buildingsOf(const benchmark::State& state) { return int(state.range(0)) / kHousesPerBuilding; }

// These overloads let the templates below reach the result grid of either screen, though the two
// name it differently.
GridModel* resultsOf(const ResidentQuery& q) { return q.results(); }
GridModel* resultsOf(const OwnerRegistration& r) { return r.owners(); }

// A screen over the households, its estate chosen.
template <class W>
struct Screen {
  explicit Screen(int buildings) {
    const QString folder = householdsFolder(buildings);
    ctx = benchContext(folder, openStore(folder));
    window = std::make_unique<W>(*ctx);
    // The folder holds a single estate, so the first entry is the one all buildings belong to.
    window->choice()->estateList()->setCurrentIndex(0);
    QCoreApplication::processEvents();
  }
  sqlite3* handle() const { return rawHandle(ctx->store(), Database::Main); }
  // A choice refills both the result grid and the house list, so both models are passed along with
  // the main handle; the capture has to cover the statements of each.
  QVector<sqlite3*> connections() const { return connectionsOf(handle(), {resultsOf(*window), window->choice()->model()->houses()}); }
  std::unique_ptr<AppContext> ctx;
  // Declared after the context it was built on, so it is destroyed first.
  std::unique_ptr<W> window;
};

// The grids are refilled once their first pages are there, the result is counted and the window
// painted (the count and the paint run from the event loop just after the first page).
template <class W>
bool refilled(Screen<W>& s, int houses, int rows) {
  // This both waits and checks. Callers that ignore the result still need the call, since the
  // count and the paint happen only while events are processed.
  GridModel* results = resultsOf(*s.window);
  waitForCount(*results);
  QCoreApplication::processEvents();
  return results->counted() && results->rowCount() == rows && s.window->choice()->model()->houses()->rowCount() == houses &&
         !results->index(0, 0).data().toString().isEmpty() && dialogsOf(*s.ctx).boxes().isEmpty();
}

// The buildings chosen in turn: spread over the whole estate, the same 64 for the screen and for
// its statements replayed, so that both read the same pages.
constexpr int kTurns = 64;
// Turn 3 of 100 buildings gives 3 × 37 = 111, so building 11. As 37 shares no factor with 100 or
// 1,000, the 64 turns reach 64 different buildings before they repeat.
QString buildingAt(int i, int buildings) { return building(((i % kTurns) * 37) % buildings); }

template <class W>
void chooseBuilding(benchmark::State& state, int rowsPerHouse) {
  Screen<W> s(buildingsOf(state));
  int i = 0;
  for (auto _ : state) {
    s.window->choice()->model()->chooseBuilding(buildingAt(i++, buildingsOf(state)));
    // Inside the timing on purpose: a choice is finished only when the grids are counted and
    // painted.
    if (!refilled(s, kHousesPerBuilding, kHousesPerBuilding * rowsPerHouse)) {
      state.SkipWithError("the grids were not refilled");
      break;
    }
  }
  state.counters["rows"] = resultsOf(*s.window)->rowCount();
}

// The statements of the same choices, captured from the screen's own run, building by building.
template <class W>
void chooseBuildingDirect(benchmark::State& state, int rowsPerHouse) {
  Screen<W> s(buildingsOf(state));
  QVector<StatementReplay> replays;
  for (int i = 0; i < kTurns; ++i) {
    const QString name = buildingAt(i, buildingsOf(state));
    // The first building is chosen once uncaptured, so that anything run only at a screen's first
    // choice stays out of its replay.
    if (i == 0) s.window->choice()->model()->chooseBuilding(name), refilled(s, kHousesPerBuilding, kHousesPerBuilding * rowsPerHouse);
    // The wait belongs to the capture, because the count runs after the choice has returned.
    replays << StatementReplay::capture(s.connections(), [&] {
      s.window->choice()->model()->chooseBuilding(name);
      refilled(s, kHousesPerBuilding, kHousesPerBuilding * rowsPerHouse);
    });
  }
  replayInTurn(state, replays);
}

// One owner a house makes 100 result rows for a building; the member grid of the other screen gets
// 300.
void OwnerChooseBuilding_Screen(benchmark::State& state) { chooseBuilding<OwnerRegistration>(state, 1); }
void OwnerChooseBuilding_Sqlite(benchmark::State& state) { chooseBuildingDirect<OwnerRegistration>(state, 1); }
void ChooseBuilding_Screen(benchmark::State& state) { chooseBuilding<ResidentQuery>(state, kMembersPerHouse); }
void ChooseBuilding_Sqlite(benchmark::State& state) { chooseBuildingDirect<ResidentQuery>(state, kMembersPerHouse); }

// Emits the grid's signal directly, without a mouse event. Steps of 7 over 100 rows visit every
// house once before repeating: click 3 lands on row 21, click 15 on row 5.
void clickHouse(Screen<ResidentQuery>& s, int i) {
  QTableView* houses = s.window->choice()->houseGrid();
  emit houses->clicked(houses->model()->index((i * 7) % kHousesPerBuilding, 0));
}

void ClickHouse_Screen(benchmark::State& state) {
  Screen<ResidentQuery> s(buildingsOf(state));
  // A building from the middle of the estate, number 50 of 100 or 500 of 1,000, stays chosen
  // throughout; only the house changes.
  s.window->choice()->model()->chooseBuilding(building(buildingsOf(state) / 2));
  int i = 0;
  for (auto _ : state) {
    clickHouse(s, i++);
    // The click narrows the results to the three members of one house while the house list keeps
    // its 100 rows.
    if (!refilled(s, kHousesPerBuilding, kMembersPerHouse)) {
      state.SkipWithError("the result grid was not refilled");
      break;
    }
  }
  state.counters["rows"] = s.window->results()->rowCount();
}

void ClickHouse_Sqlite(benchmark::State& state) {
  Screen<ResidentQuery> s(buildingsOf(state));
  s.window->choice()->model()->chooseBuilding(building(buildingsOf(state) / 2));
  // One click is completed before capturing, so the work left over from choosing the building does
  // not enter the first replay.
  clickHouse(s, 0);
  refilled(s, kHousesPerBuilding, kMembersPerHouse);
  QVector<StatementReplay> replays;
  for (int i = 0; i < 64; ++i)
    replays << StatementReplay::capture(s.connections(), [&] {
      clickHouse(s, i);
      refilled(s, kHousesPerBuilding, kMembersPerHouse);
    });
  replayInTurn(state, replays);
}

}  // namespace

// 10,000 and 100,000 houses (30,000 and 300,000 members).
#define SIZES ->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)
BENCHMARK(OwnerChooseBuilding_Screen) SIZES;
BENCHMARK(OwnerChooseBuilding_Sqlite) SIZES;
BENCHMARK(ChooseBuilding_Screen) SIZES;
BENCHMARK(ChooseBuilding_Sqlite) SIZES;
BENCHMARK(ClickHouse_Screen) SIZES;
BENCHMARK(ClickHouse_Sqlite) SIZES;

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
