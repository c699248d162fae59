#pragma once
// Shared set-up of the benchmarks: a program folder in a temporary directory, filled once per
// size, and resident-memory readings.
#include <QString>
#include <memory>

#include "data/store.h"

struct sqlite3;

namespace quorvane {
class GridModel;
}

namespace quorvane::bench {

// A database folder holding `records` water charges (tabsmoney), made once per size and reused.
QString chargesFolder(int records);
std::shared_ptr<Store> openStore(const QString& folder);
// Resident memory of this process in kilobytes.
long residentKb();
// The main of every benchmark program: a headless application, then the benchmarks.
int runBenchmarks(int argc, char** argv);
// Runs the events until the grid has counted its result (the count may come from a thread);
// returns the longest the window was held by one turn of the events, in microseconds.
qint64 waitForCount(GridModel& model);
// The water charge number i as the program gives it out ("SB00001" ... "SB99999", "SB100000" ...).
QString chargeNumber(int i);

}  // namespace quorvane::bench
