/*
 * Runs the benchmark programs and prepares their SQLite data. chargesFolder fills a folder once
 * per record count and leaves a marker file, so later calls return at once; openStore then opens
 * such a folder. Store failures end the process through qFatal, so callers get no error to handle.
 */
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>

#include "data/grid_model.h"

namespace quorvane::bench {

int runBenchmarks(int argc, char** argv) {
  // Has to be set before QApplication is constructed, which is when Qt picks its platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Gives up after 60 seconds, so a return does not prove that the count finished. The result is the
// longest single processEvents call, not the total wait.
qint64 waitForCount(GridModel& model) {
  // A count on the grid's thread at 10,000,000 takes a tenth of a second or more.
  QElapsedTimer waited, turn;
  waited.start();
  qint64 longest = 0;
  while (!model.counted() && waited.elapsed() < 60000) {
    turn.start();
    QCoreApplication::processEvents();
    longest = qMax(longest, turn.nsecsElapsed() / 1000);
  }
  return longest;
}

// The padding never cuts digits: 42 gives SB00042 and 1234567 gives SB1234567.
QString chargeNumber(int i) {
  // The program's own numbering: five digits at least, a sixth and seventh past 99999 and 999999.
  return QStringLiteral("SB") + QString::number(i).rightJustified(5, QLatin1Char('0'));
}

QString chargesFolder(int records) {
  const QString folder = QDir::tempPath() + QStringLiteral("/quorvane-bench-%1").arg(records);
  // The marker names the numbering the records were made with: folders of an older one are made anew.
  const QString ready = folder + QStringLiteral("/charges-numbered.ready");
  // The marker is created last, so a folder whose filling broke off has none and is rebuilt from
  // nothing.
  if (QFile::exists(ready)) return folder;
  QDir(folder).removeRecursively();
  auto store = Store::open(folder);
  if (!store) qFatal("%s", qPrintable(store.error().message));
  sqlite3* h = store.value()->handle(Database::Main);
  // One transaction around all the inserts spares a commit, with its wait for the disk, per row.
  sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(h,
                     "INSERT INTO tabsmoney (水表编号, 户主姓名, 收费标准, 计费起始日期, 计费终止日期, 本月读数, 上月读数, "
                     "使用数, 应收金额, 实收金额, 房间编号) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                     -1, &st, nullptr);
  const char* surnames[] = {"张", "王", "李", "赵", "陈", "刘", "黄", "潘", "蔡", "丁"};
  // Every value follows from i, so each run makes the same rows. For i = 7 the readings are 127
  // and 100, the usage 27 and both amounts 2.5 * 27 = 67.5. The server fixtures repeat these
  // formulas, so change both together.
  for (int i = 1; i <= records; ++i) {
    const QByteArray number = chargeNumber(i).toUtf8();
    const QByteArray owner = (QString::fromUtf8(surnames[i % 10]) + QStringLiteral("住户%1").arg(i % 5000)).toUtf8();
    const QByteArray house = QStringLiteral("花园小区%1号楼%2").arg(i % 40).arg(1000 + i % 3000).toUtf8();
    sqlite3_bind_text(st, 1, number.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, owner.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 3, 2.5);
    sqlite3_bind_text(st, 4, "2026-11-01", -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 5, "2026-11-30", -1, SQLITE_STATIC);
    sqlite3_bind_double(st, 6, 120 + i % 50);
    sqlite3_bind_double(st, 7, 100);
    sqlite3_bind_double(st, 8, 20 + i % 50);
    sqlite3_bind_double(st, 9, 2.5 * (20 + i % 50));
    sqlite3_bind_double(st, 10, 2.5 * (20 + i % 50));
    sqlite3_bind_text(st, 11, house.constData(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) qFatal("%s", sqlite3_errmsg(h));
    // A reset lets the prepared statement run again; the next round binds all eleven parameters
    // anew.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
  // Checked before the marker is written, so a short table is not reused by later runs.
  if (store.value()->count(Select("tabsmoney")).value() != records) qFatal("could not fill %s", qPrintable(folder));
  QFile marker(ready);
  marker.open(QIODevice::WriteOnly);
  return folder;
}

std::shared_ptr<Store> openStore(const QString& folder) {
  auto store = Store::open(folder);
  if (!store) qFatal("%s", qPrintable(store.error().message));
  return store.value();
}

// The second field of statm is the resident page count, taken here as 4 KB a page: 2500 pages give
// 10000. An unreadable or unparsable file gives 0.
long residentKb() {
  FILE* f = std::fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (f) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

}  // namespace quorvane::bench
