// Export of a result grid to a CSV file at 10,000 and 1,000,000 water charges: the grid's own
// "导出到CSV文件…" work (pages by the grid's selection, values as the grid shows them, the
// progress box between pages), beside the same rows read with SQLite's C API and written as
// plain text lines. Resident memory is sampled between pages: its growth over the memory before
// the export is reported as peak_growth_kb (the grid's rows must not pile up).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "data/grid_model.h"
#include "forms/widgets/grid_export.h"
#include "forms/widgets/record_grid.h"
#include "support/bench_context.h"
#include "support/bench_support.h"
#include "support/engine_access.h"

using namespace quorvane;
using namespace quorvane::bench;

namespace {

void Export_Grid(benchmark::State& state) {
  const int records = int(state.range(0));
  const QString folder = chargesFolder(records);
  auto ctx = benchContext(folder, openStore(folder));
  QTemporaryDir out;
  const QString path = out.filePath("charges.csv");
  dialogsOf(*ctx).answerSaveFile(path);
  auto* model = new GridModel(ctx->sharedStore());
  QTableView* grid = makeRecordGrid(*ctx, model, QStringLiteral("水费列表"), nullptr);
  model->setParent(grid);
  model->setSelection(Select("tabsmoney"));
  long peak = 0;
  QTimer sample;
  QObject::connect(&sample, &QTimer::timeout, [&] { peak = std::max(peak, residentKb()); });
  const long before = residentKb();
  for (auto _ : state) {
    peak = residentKb();
    sample.start(0);
    const bool written = exportGrid(*ctx, grid, model);
    sample.stop();
    if (!written || QFile(path).size() == 0) {
      state.SkipWithError("export failed");
      break;
    }
  }
  state.counters["records"] = records;
  state.counters["peak_growth_kb"] = double(peak - before);
  state.counters["file_kb"] = double(QFile(path).size() / 1024);
  delete grid;
}

// The same rows read in stored order, each column as text, written as comma-separated lines.
void Export_Direct(benchmark::State& state) {
  const int records = int(state.range(0));
  auto store = openStore(chargesFolder(records));
  QTemporaryDir out;
  const QByteArray path = out.filePath("direct.csv").toLocal8Bit();
  sqlite3* h = rawHandle(*store, Database::Main);
  for (auto _ : state) {
    FILE* f = std::fopen(path.constData(), "wb");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT * FROM tabsmoney ORDER BY rowid", -1, &st, nullptr);
    int rows = 0;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
      for (int c = 0; c < columns; ++c) {
        if (c) std::fputc(',', f);
        if (const unsigned char* t = sqlite3_column_text(st, c)) std::fputs(reinterpret_cast<const char*>(t), f);
      }
      std::fputs("\r\n", f);
      ++rows;
    }
    sqlite3_finalize(st);
    std::fclose(f);
    if (rows != records) {
      state.SkipWithError("wrong rows");
      break;
    }
  }
}

}  // namespace

BENCHMARK(Export_Grid)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Export_Direct)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) { return runBenchmarks(argc, argv); }
