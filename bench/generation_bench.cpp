// House generation of one building of 10 units × 30 floors × 10 houses (3,000 houses) through
// the real screen, beside the same inserts done with SQLite's C API in one transaction.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QSpinBox>
#include <QPushButton>

#include "data/store.h"
#include "estate/house_generation.h"
#include "support/bench_context.h"
#include "support/bench_support.h"
#include "support/engine_access.h"

using namespace quorvane;

namespace {

// The screen's spin boxes, the direct inserts and the row checks use these same numbers, so both
// benchmarks must end with 10 × 30 × 10 = 3,000 houses.
constexpr int kUnits = 10, kFloors = 30, kPerFloor = 10;

// Removes what an earlier run left and returns the path without creating it. The two benchmarks
// pass different names, so neither sees the other's data.
QString freshFolder(const char* name) {
  const QString folder = QDir::tempPath() + QStringLiteral("/quorvane-bench-") + QString::fromUtf8(name);
  QDir(folder).removeRecursively();
  return folder;
}

// An empty condition removes every house. The result is dropped here; the row count checked after
// each generation would show leftover rows.
void clearHouses(Store& store) { store.remove("tabfwinfo", {}); }

void HouseGeneration_Screen(benchmark::State& state) {
  auto ctx = bench::benchContext(freshFolder("houses-screen"));
  ctx->store().insert("tabxqinfo", {{"小区编号", "1"}, {"小区名称", "花园小区"}});
  // The screen needs this estate and building to choose from; 所属区域 holds the estate's name, not
  // its number.
  ctx->store().insert("tabdlinfo", {{"大楼编号", "花园小区1"}, {"大楼名称", "1号楼"}, {"所属区域", "花园小区"}});
  for (auto _ : state) {
    state.PauseTiming();
    clearHouses(ctx->store());
    auto* screen = new HouseGeneration(*ctx);
    // A successful generation closes the screen, which then deletes itself; that is why nothing
    // here deletes it.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->findChild<QComboBox*>()->setCurrentIndex(0);
    screen->chooseBuilding("1号楼");
    // The values are set by position, so the order of the spin boxes in the screen matters.
    const auto spinners = screen->findChildren<QSpinBox*>();  // units from, to, floors, per floor
    spinners[0]->setValue(1);
    spinners[1]->setValue(kUnits);
    spinners[2]->setValue(kFloors);
    spinners[3]->setValue(kPerFloor);
    QPushButton* start = nullptr;
    for (QPushButton* b : screen->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("开始生成")) start = b;
    // Forgets the dialogs of the pass before, since the check below expects exactly one question
    // and one box.
    bench::dialogsOf(*ctx).clear();
    state.ResumeTiming();
    start->click();  // the duplicate check, the question (Yes), 3,000 inserts, the closing
    state.PauseTiming();
    // Closing only queues the deletion. It is carried out here, with the timer stopped, so that
    // destroying the screen is not measured.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bench::BenchDialogs& dialogs = bench::dialogsOf(*ctx);
    // One question answered Yes, then the one box that tells the houses were saved.
    if (ctx->store().count(Select("tabfwinfo")).value() != kUnits * kFloors * kPerFloor || dialogs.questions().size() != 1 ||
        dialogs.boxes() != QStringList{QStringLiteral("房屋信息生成: 数据保存成功！")}) {
      state.SkipWithError(qPrintable(QStringLiteral("houses not generated ") + dialogs.boxes().value(0)));
      break;
    }
    // The timer must run again at the end of a pass, because the next one begins by pausing it.
    state.ResumeTiming();
  }
  // Houses are cleared at the start of a pass, so those of the last pass are still there to count.
  state.counters["houses"] = static_cast<double>(ctx->store().count(Select("tabfwinfo")).value());
}

void HouseGeneration_Sqlite(benchmark::State& state) {
  auto ctx = bench::benchContext(freshFolder("houses-sqlite"));
  sqlite3* h = bench::rawHandle(ctx->store(), Database::Main);
  for (auto _ : state) {
    state.PauseTiming();
    clearHouses(ctx->store());
    state.ResumeTiming();
    // One transaction means one commit for all 3,000 rows instead of one for each.
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO tabfwinfo (房间编号, 小区名称, 大楼名称, 单元, 楼层, 房间号码, 房主代号, 房主姓名, 权属类型, "
                       "朝向, 房间结构, 用途, 房间类别, 配备设施, 房屋状态, 建筑面积, 使用面积, 公产面积, 私产面积, 是否空闲, 备注) "
                       "VALUES (?,?,?,?,?,?,'','','','','','','','','',0,0,0,0,1,'')",
                       -1, &st, nullptr);
    for (int u = 1; u <= kUnits; ++u)
      for (int f = 1; f <= kFloors; ++f)
        for (int k = 1; k <= kPerFloor; ++k) {
          // Only the house is padded: unit 1, floor 30, house 5 gives "13005". Numbers stay
          // distinct up to 10 units; unit 11, floor 1 would read the same as unit 1, floor 11.
          const QByteArray room = (QString::number(u) + QString::number(f) + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'))).toUtf8();
          const QByteArray key = QByteArray("花园小区1号楼") + room;
          // SQLite copies this text, as the key is gone after the pass; the literals below outlive
          // the statement and need no copy.
          sqlite3_bind_text(st, 1, key.constData(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(st, 2, "花园小区", -1, SQLITE_STATIC);
          sqlite3_bind_text(st, 3, "1号楼", -1, SQLITE_STATIC);
          const QByteArray unit = QByteArray::number(u), floor = QByteArray::number(f);
          sqlite3_bind_text(st, 4, unit.constData(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(st, 5, floor.constData(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(st, 6, room.constData(), -1, SQLITE_TRANSIENT);
          sqlite3_step(st);
          sqlite3_reset(st);
        }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    if (ctx->store().count(Select("tabfwinfo")).value() != kUnits * kFloors * kPerFloor) {
      state.SkipWithError("houses not inserted");
      break;
    }
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(HouseGeneration_Screen)->Unit(benchmark::kMillisecond);
BENCHMARK(HouseGeneration_Sqlite)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return quorvane::bench::runBenchmarks(argc, argv); }
