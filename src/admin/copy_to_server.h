#pragma once
// quorvane-admin copy-to-server: moves an office from the two files of its database folder onto
// the database server that the folder's server.ini names. The program must not run on the folder
// meanwhile (the folder lock is taken for sole use). The server's database has to be empty: the
// store opened on it creates the schemas and tables, and a table may hold only the rows a new
// database starts with. Every table of both files is copied with its row keys, in one
// transaction on one connection of its own (the two schemas live in one server database, so one
// transaction covers both); before it commits, each table's row count and a checksum of its
// content read back from the server are compared with the files'. Any failure or difference
// rolls everything back.
#include <QString>
#include <QVector>

#include "data/store_error.h"

namespace quorvane::admin {

struct TableCopied {
  QString table;
  qint64 rows = 0;  // records copied
};

struct ServerCopy {
  QString target;  // the server's database as the user knows it
  QVector<TableCopied> tables;
  qint64 elapsedMs = 0;
};

// Copies the office of the database folder onto its server. An error message says what went
// wrong and that the server's database was left as it was.
StoreResult<ServerCopy> copyToServer(const QString& databaseFolder);

}  // namespace quorvane::admin
