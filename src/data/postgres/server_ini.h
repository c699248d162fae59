#pragma once
// database/server.ini: the file that puts the store on a database server.
//
//     [server]
//     connection=host=db.office port=5432 dbname=quorvane user=quorvane
//
// The value is the rest of the line after "connection=" exactly as written (a libpq connection
// string keeps its commas, quotes and backslashes, which a settings reader would change).
#include <QString>

#include "data/store_error.h"

namespace quorvane::postgres {

QString serverIniPath(const QString& databaseFolder);
// The connection string of the file; an error when it cannot be read or names none.
StoreResult<QString> readServerIni(const QString& path);
// Writes the database folder's server.ini naming the connection string, as readServerIni reads it
// (the folder made when missing); false when it cannot be written.
bool writeServerIni(const QString& databaseFolder, const QString& conninfo);

}  // namespace quorvane::postgres
