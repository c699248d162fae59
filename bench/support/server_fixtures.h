#pragma once
// The databases of the benchmarks on both engines, made once per run: the water charges of
// bench_support's charges folder (the same records, numbered as the program numbers them), a
// house with its owner for the owner save, and an empty office for generation.
#include <QString>

namespace quorvane::bench {

// A database folder on the files holding `records` charges and the owner's house (a copy of
// chargesFolder(records), so the other benchmarks' folder stays as made).
QString filesChargesFolder(int records);
// A database folder whose server.ini names a database of the bench server holding the same.
QString serverChargesFolder(int records);
// An empty database folder on the files or on the server.
QString emptyFolder(const QString& name, bool server);

// The house whose owner the owner save saves, and that owner's code.
QString ownerHouse();

}  // namespace quorvane::bench
