#pragma once
// quorvane-admin export TABLE [--out FILE]: a whole table in CSV, headed by its field names in
// stored order, its records in stored order with their values as the program shows them
// (data/csv_export.h). Without --out the file is TABLE.csv in the current folder.
#include <QStringList>

class QTextStream;

namespace quorvane {

class Store;

// args: what follows "export" on the command line. Prints where the file went on out and
// every refusal or failure on err. Returns 0 when the file is written, 1 when the store or the
// file failed (no file is left), 2 for a wrong command line or an unknown table.
int exportVerb(const QStringList& args, const Store& store, QTextStream& out, QTextStream& err);

}  // namespace quorvane
