// The estate screens' user-visible operations: generating 10,000 estates beside the same rows
// inserted with SQLite's C API in one transaction, and one "下一个" step of the registration
// screen through 1,000 and through 1,000,000 estates.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "data/store.h"
#include "estate/estate_registration.h"
#include "forms/record_editor/record_cursor.h"
#include "registers/estates.h"
#include "core/app_context.h"
#include "support/bench_context.h"
#include "support/bench_support.h"
#include "support/engine_access.h"

using namespace quorvane;
using namespace quorvane::bench;

namespace {

const char* kEstateInsert =
    "INSERT INTO tabxqinfo (小区编号, 小区名称, 小区说明, 负责人, 楼栋数, 总户数, 建筑面积, 居住面积, 占地面积, 绿化面积, "
    "地址, 备注, 照片, 竣工日期, 交工日期) VALUES (?,'','','',0,0,0,0,0,0,'','',?,NULL,NULL)";

// Estates 1..n inserted with the C API, one transaction; false when any step failed.
bool insertEstatesDirectly(sqlite3* h, int n, const QByteArray& picture) {
  bool ok = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* st = nullptr;
  ok = ok && sqlite3_prepare_v2(h, kEstateInsert, -1, &st, nullptr) == SQLITE_OK;
  for (int i = 1; ok && i <= n; ++i) {
    const QByteArray number = QByteArray::number(i);
    sqlite3_bind_text(st, 1, number.constData(), int(number.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, picture.constData(), int(picture.size()), SQLITE_STATIC);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  return sqlite3_exec(h, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

void emptyEstates(Store& store) {
  if (!store.remove("tabxqinfo", {})) qFatal("could not empty tabxqinfo");
}

const QString kPicture = QStringLiteral("/opt/quorvane/images/emptyimage.bmp");

// Generation of estates 1..n into an emptied table, the emptying outside the timing; each
// generation must have inserted the n estates.
template <class Insert>
void generateRepeatedly(benchmark::State& state, Insert insert) {
  QTemporaryDir dir;
  auto store = openStore(dir.path());
  for (auto _ : state) {
    const bool inserted = insert(*store, int(state.range(0)));
    state.PauseTiming();
    if (!inserted || store->count(Select("tabxqinfo")).value() != state.range(0)) {
      state.SkipWithError("generation failed");
      break;
    }
    emptyEstates(*store);
    state.ResumeTiming();
  }
}

void Generate_Store(benchmark::State& state) {
  generateRepeatedly(state, [](Store& store, int n) {
    auto r = estates::generate(store, kPicture, 1, n);
    return r && r.value() == n;
  });
}

void Generate_Sqlite(benchmark::State& state) {
  generateRepeatedly(state, [](Store& store, int n) { return insertEstatesDirectly(rawHandle(store, Database::Main), n, kPicture.toUtf8()); });
}

// A program folder holding n estates, made once per size and reused by later runs.
QString estatesFolder(int n) {
  const QString folder = QDir::tempPath() + QStringLiteral("/quorvane-editor-bench-%1").arg(n);
  const QString database = folder + QStringLiteral("/database");
  if (QFile::exists(database + QStringLiteral("/estates.ready"))) return folder;
  QDir(folder).removeRecursively();
  QDir().mkpath(folder + QStringLiteral("/images"));
  auto store = openStore(database);
  if (!insertEstatesDirectly(rawHandle(*store, Database::Main), n, kPicture.toUtf8())) qFatal("could not fill %s", qPrintable(folder));
  QFile ready(database + QStringLiteral("/estates.ready"));
  ready.open(QIODevice::WriteOnly);
  return folder;
}

// One "下一个" of the registration screen: the step, the record read and shown in 15 inputs. Each
// step must land on a later record and show its number.
void NextStep(benchmark::State& state) {
  const QString folder = estatesFolder(int(state.range(0)));
  auto ctx = benchContext(folder);
  EstateRegistration screen(*ctx);
  screen.show();
  RecordCursor* cursor = screen.navigation()->cursor();
  const qint64 last = ctx->store().first(Select("tabxqinfo").orderByRowKey(true)).value()->value(kRowKey).toLongLong();
  for (auto _ : state) {
    const qint64 before = cursor->currentRowKey();
    screen.navigation()->next();
    state.PauseTiming();
    if (cursor->currentRowKey() <= before ||
        screen.inputs()->value("小区编号").toString() != cursor->current()->value("小区编号").toString() ||
        !dialogsOf(*ctx).boxes().isEmpty()) {
      state.SkipWithError("no step to the next record");
      break;
    }
    if (cursor->currentRowKey() == last) screen.navigation()->first();  // the last record: start again
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(Generate_Store)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Generate_Sqlite)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(NextStep)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return quorvane::bench::runBenchmarks(argc, argv); }
