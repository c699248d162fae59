// The population query over 100,000 houses and 300,000 household members (1,000 buildings of
// 100 houses, three members each): choosing a building refills the house list and the result
// grid, clicking a house refills the result grid. Each beside the same selections (first page
// and count) read with SQLite's C API.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "residents/owner_queries.h"
#include "shell/core/app_context.h"
#include "support/bench_support.h"

using namespace quorvane;
using namespace quorvane::bench;

namespace {

constexpr int kBuildings = 1000, kHousesPerBuilding = 100, kMembersPerHouse = 3;

QString building(int b) { return QStringLiteral("楼%1").arg(b); }
QString house(int b, int h) { return QStringLiteral("花园小区") + building(b) + QString::number(1000 + h); }

QString householdsFolder() {
  const QString folder = QDir::tempPath() + QStringLiteral("/quorvane-bench-households");
  if (QFile::exists(folder + QStringLiteral("/quorvane.db.ready"))) return folder;
  QDir(folder).removeRecursively();
  auto store = Store::open(folder);
  if (!store) qFatal("%s", qPrintable(store.error().message));
  sqlite3* h = store.value()->handle(Database::Main);
  sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_exec(h, "INSERT INTO tabxqinfo (小区编号, 小区名称) VALUES ('1', '花园小区')", nullptr, nullptr, nullptr);
  sqlite3_stmt *b, *f, *r;
  sqlite3_prepare_v2(h, "INSERT INTO tabdlinfo (大楼编号, 大楼名称, 所属区域) VALUES (?, ?, '花园小区')", -1, &b, nullptr);
  sqlite3_prepare_v2(h, "INSERT INTO tabfwinfo (房间编号, 小区名称, 大楼名称, 房间号码, 房主姓名) VALUES (?, '花园小区', ?, ?, ?)", -1, &f, nullptr);
  sqlite3_prepare_v2(h, "INSERT INTO tabrkinfo (人口编号, 姓名, 性别, 成员代号, 与户主关系, 大楼名称, 房间号码, 房间编号, 小区名称) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, '花园小区')", -1, &r, nullptr);
  int number = 0;
  auto bind = [](sqlite3_stmt* st, int i, const QString& v) { sqlite3_bind_text(st, i, v.toUtf8().constData(), -1, SQLITE_TRANSIENT); };
  for (int i = 0; i < kBuildings; ++i) {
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
      for (int m = 1; m <= kMembersPerHouse; ++m) {
        bind(r, 1, QStringLiteral("RK%1").arg(++number, 5, 10, QLatin1Char('0')));
        bind(r, 2, QStringLiteral("成员%1").arg(number));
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
  for (sqlite3_stmt* st : {b, f, r}) sqlite3_finalize(st);
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  QFile ready(folder + QStringLiteral("/quorvane.db.ready"));
  ready.open(QIODevice::WriteOnly);
  return folder;
}

// A first page and the count of one selection, straight through the C API.
void pageAndCount(sqlite3* h, const char* page, const char* count, const QByteArray& value) {
  for (const char* sql : {page, count}) {
    sqlite3_stmt* st;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, value.constData(), -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    sqlite3_finalize(st);
  }
}

struct Screen {
  Screen() {
    const QString folder = householdsFolder();
    ctx = std::make_unique<AppContext>(folder, openStore(folder), std::make_unique<WidgetDialogs>(), std::make_unique<Clock>());
    query = std::make_unique<ResidentQuery>(*ctx);
    query->choice()->estateList()->setCurrentIndex(0);
  }
  std::unique_ptr<AppContext> ctx;
  std::unique_ptr<ResidentQuery> query;
};

// The grids are refilled once their first pages are there and the result is counted (the count
// runs from the event loop just after the first page).
bool refilled(const ResidentQuery& q, int houses, int members) {
  QCoreApplication::processEvents();
  GridModel* results = q.results();
  return results->counted() && results->rowCount() == members && q.choice()->model()->houses()->rowCount() == houses &&
         !results->index(0, 0).data().toString().isEmpty();
}

void ChooseBuilding_Screen(benchmark::State& state) {
  Screen s;
  int i = 0;
  for (auto _ : state) {
    s.query->choice()->model()->chooseBuilding(building((i++ * 37) % kBuildings));
    if (!refilled(*s.query, kHousesPerBuilding, kHousesPerBuilding * kMembersPerHouse)) {
      state.SkipWithError("the grids were not refilled");
      break;
    }
  }
  state.counters["rows"] = s.query->results()->rowCount();
}

void ChooseBuilding_Sqlite(benchmark::State& state) {
  auto store = openStore(householdsFolder());
  sqlite3* h = store->handle(Database::Main);
  int i = 0;
  for (auto _ : state) {
    const QByteArray name = building((i++ * 37) % kBuildings).toUtf8();
    pageAndCount(h, "SELECT rowid, 房间编号, 房主姓名 FROM tabfwinfo WHERE 大楼名称 = ? ORDER BY rowid LIMIT 256",
                 "SELECT count(*) FROM tabfwinfo WHERE 大楼名称 = ?", name);
    pageAndCount(h, "SELECT rowid, * FROM tabrkinfo WHERE 大楼名称 = ? ORDER BY 人口编号, rowid LIMIT 256",
                 "SELECT count(*) FROM tabrkinfo WHERE 大楼名称 = ?", name);
  }
}

void ClickHouse_Screen(benchmark::State& state) {
  Screen s;
  s.query->choice()->model()->chooseBuilding(building(500));
  QTableView* houses = s.query->choice()->houseGrid();
  int i = 0;
  for (auto _ : state) {
    emit houses->clicked(houses->model()->index((i++ * 7) % kHousesPerBuilding, 0));
    if (!refilled(*s.query, kHousesPerBuilding, kMembersPerHouse)) {
      state.SkipWithError("the result grid was not refilled");
      break;
    }
  }
  state.counters["rows"] = s.query->results()->rowCount();
}

void ClickHouse_Sqlite(benchmark::State& state) {
  auto store = openStore(householdsFolder());
  sqlite3* h = store->handle(Database::Main);
  int i = 0;
  for (auto _ : state) {
    const QByteArray key = house(500, (i++ * 7) % kHousesPerBuilding).toUtf8();
    pageAndCount(h, "SELECT rowid, * FROM tabrkinfo WHERE 房间编号 = ? ORDER BY 人口编号, rowid LIMIT 256",
                 "SELECT count(*) FROM tabrkinfo WHERE 房间编号 = ?", key);
  }
}

}  // namespace

BENCHMARK(ChooseBuilding_Screen)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChooseBuilding_Sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickHouse_Screen)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickHouse_Sqlite)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
