#pragma once
// Shared set-up of the benchmarks: a program folder in a temporary directory, filled once per
// size, and resident-memory readings.
#include <QString>
#include <memory>

#include "data/store.h"

struct sqlite3;

namespace quorvane::bench {

// A database folder holding `records` water charges (tabsmoney), made once per size and reused.
QString chargesFolder(int records);
std::shared_ptr<Store> openStore(const QString& folder);
// Resident memory of this process in kilobytes.
long residentKb();
// The main of every benchmark program: a headless application, then the benchmarks.
int runBenchmarks(int argc, char** argv);
// A selection read straight through the C API, every column of every row taken as text, with the
// value (if any) bound to its one parameter; the rows read.
int readRows(sqlite3* h, const char* sql, const QByteArray& value = {});
// The water charge number i as the program gives it out ("SB00001" ... "SB99999", "SB100000" ...).
QString chargeNumber(int i);

}  // namespace quorvane::bench
