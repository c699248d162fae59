// The house analysis of 小区资源统计 over 100 chosen buildings holding 100,000 houses: the real
// screen's "开始分析信息" (both counts, the two stored rows, the rows read back, the pie drawn)
// and the register's part alone, beside the same two counts of houses with and without an owner
// run with SQLite's C API.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTableView>

#include "data/store.h"
#include "manager/estate_statistics.h"
#include "registers/houses.h"
#include "registers/statistics.h"
#include "support/bench_context.h"
#include "support/bench_support.h"
#include "support/statement_replay.h"

using namespace quorvane;

namespace {

constexpr int kHousesPerBuilding = 1000;
// Houses per building with an owner (is-free 0): every third.
constexpr int kTakenPerBuilding = (kHousesPerBuilding + 2) / 3;

QString buildingName(int b) { return QStringLiteral("%1号楼").arg(b); }

// One estate of N buildings of 1,000 houses each, every third house with an owner; made once per size.
QString statisticsFolder(int buildings) {
  const QString folder = QDir::tempPath() + (buildings == 100 ? QStringLiteral("/quorvane-bench-statistics")
                                                                : QStringLiteral("/quorvane-bench-statistics-%1").arg(buildings));
  if (QFile::exists(folder + QStringLiteral("/database/quorvane.db"))) return folder;
  QDir(folder).removeRecursively();
  auto ctx = bench::benchContext(folder);
  Store& store = ctx->store();
  store.insert("tabxqinfo", {{"小区编号", "1"}, {"小区名称", "花园小区"}});
  for (int b = 1; b <= buildings; ++b)
    store.insert("tabdlinfo", {{"大楼编号", QStringLiteral("花园小区%1").arg(b)}, {"大楼名称", buildingName(b)}, {"所属区域", "花园小区"}});
  sqlite3* h = store.handle(Database::Main);
  sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, "INSERT INTO tabfwinfo (房间编号, 小区名称, 大楼名称, 房间号码, 是否空闲) VALUES (?, '花园小区', ?, ?, ?)", -1, &st, nullptr);
  for (int b = 1; b <= buildings; ++b) {
    const QByteArray building = buildingName(b).toUtf8();
    for (int i = 0; i < kHousesPerBuilding; ++i) {
      const QByteArray room = QByteArray::number(1000 + i), key = "花园小区" + building + room;
      sqlite3_bind_text(st, 1, key.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 2, building.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(st, 3, room.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(st, 4, i % 3 == 0 ? 0 : 1);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
  }
  sqlite3_finalize(st);
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  return folder;
}

QPushButton* buttonOf(QWidget* w, const QString& caption) {
  for (QPushButton* b : w->findChildren<QPushButton*>())
    if (b->text() == caption) return b;
  return nullptr;
}

int buildingsOf(const benchmark::State& state) { return int(state.range(0)) / kHousesPerBuilding; }

QStringList buildingNames(int buildings) {
  QStringList names;
  for (int b = 1; b <= buildings; ++b) names << buildingName(b);
  return names;
}

// The two stored rows hold the houses with and without an owner of the chosen buildings.
bool analysed(benchmark::State& state, Store& store) {
  const auto rows = statistics::slices(store, statistics::kHouses);
  const int buildings = buildingsOf(state);
  if (!rows || rows.value().size() < 2) return false;
  const qint64 a = qint64(rows.value()[0].value), b = qint64(rows.value()[1].value);
  state.counters["signed"] = double(a);
  state.counters["unsigned"] = double(b);
  return a + b == qint64(buildings) * kHousesPerBuilding && qMin(a, b) == qint64(buildings) * kTakenPerBuilding;
}

void HouseAnalysis_Screen(benchmark::State& state) {
  const int buildings = buildingsOf(state);
  auto ctx = bench::benchContext(statisticsFolder(buildings));
  auto* screen = new EstateStatistics(*ctx);
  screen->show();
  for (QComboBox* list : screen->findChildren<QComboBox*>())
    if (list->accessibleName() == QStringLiteral("小区列表：")) list->setCurrentIndex(0);
  for (QTableView* grid : screen->findChildren<QTableView*>())
    if (grid->accessibleName() == QStringLiteral("区内楼房列表：")) grid->selectAll();
  screen->addSelected();
  if (screen->chosenNames().size() != buildings) state.SkipWithError("the buildings were not chosen");
  QPushButton* start = buttonOf(screen, QStringLiteral("开始分析信息"));
  for (auto _ : state) {
    start->click();
    QApplication::processEvents();  // the chart's repaint
  }
  if (!analysed(state, ctx->store()) || !bench::dialogsOf(*ctx).boxes().isEmpty()) state.SkipWithError("wrong analysis");
  delete screen;
}

// The register's part alone: both counts and the two rows stored.
void HouseAnalysis_Register(benchmark::State& state) {
  auto ctx = bench::benchContext(statisticsFolder(buildingsOf(state)));
  const QStringList names = buildingNames(buildingsOf(state));
  for (auto _ : state)
    if (!statistics::countHouses(ctx->store(), names)) state.SkipWithError("the count failed");
  if (!analysed(state, ctx->store())) state.SkipWithError("wrong analysis");
}

// The statements the register has the store run (both counts and the two rows stored), captured
// from its own run and replayed with the C API.
void HouseAnalysis_Sqlite(benchmark::State& state) {
  auto ctx = bench::benchContext(statisticsFolder(buildingsOf(state)));
  sqlite3* h = ctx->store().handle(Database::Main);
  const QStringList names = buildingNames(buildingsOf(state));
  (void)statistics::countHouses(ctx->store(), names);
  QVector<bench::StatementReplay> replays{
      bench::StatementReplay::capture(h, [&] { (void)statistics::countHouses(ctx->store(), names); })};
  bench::replayInTurn(state, replays);
  if (!analysed(state, ctx->store())) state.SkipWithError("wrong analysis");
}

// Runs a count statement with its values bound, with the C API.
qint64 countDirectly(sqlite3* h, const QByteArray& sql, const QVariantList& binds) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
  QVector<QByteArray> texts;
  texts.reserve(binds.size());
  for (int i = 0; i < binds.size(); ++i) {
    if (binds[i].typeId() == QMetaType::QString) {
      texts << binds[i].toString().toUtf8();
      sqlite3_bind_text(st, i + 1, texts.back().constData(), -1, SQLITE_STATIC);
    } else {
      sqlite3_bind_int64(st, i + 1, binds[i].toLongLong());
    }
  }
  sqlite3_step(st);
  const qint64 n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

// For comparison, the counts as one would write them by hand: the names in an IN list. It
// compares stored values exactly, so a row another tool wrote with trailing blanks is missed.
void HouseAnalysis_SqliteIn(benchmark::State& state) {
  const int buildings = buildingsOf(state);
  auto ctx = bench::benchContext(statisticsFolder(buildings));
  sqlite3* h = ctx->store().handle(Database::Main);
  QByteArray sql = "SELECT count(*) FROM tabfwinfo WHERE 是否空闲 = ? AND 大楼名称 IN (?";
  for (int b = 2; b <= buildings; ++b) sql += ",?";
  sql += ")";
  QVariantList binds[2] = {{0}, {1}};
  for (int b = 1; b <= buildings; ++b) binds[0] << buildingName(b), binds[1] << buildingName(b);
  qint64 counts[2] = {0, 0};
  for (auto _ : state)
    for (int free = 0; free <= 1; ++free) counts[free] = countDirectly(h, sql, binds[free]);
  state.counters["signed"] = static_cast<double>(counts[0]);
  state.counters["unsigned"] = static_cast<double>(counts[1]);
  if (counts[0] != qint64(buildings) * kTakenPerBuilding || counts[0] + counts[1] != state.range(0)) state.SkipWithError("wrong counts");
}

// 10 and 100 buildings of 1,000 houses, all chosen.
#define SIZES ->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(HouseAnalysis_Screen) SIZES;
BENCHMARK(HouseAnalysis_Register) SIZES;
BENCHMARK(HouseAnalysis_Sqlite) SIZES;
BENCHMARK(HouseAnalysis_SqliteIn) SIZES;

}  // namespace

int main(int argc, char** argv) { return bench::runBenchmarks(argc, argv); }
