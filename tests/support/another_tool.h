#pragma once
// Statements as another tool runs them on a test's database beside the program: the rows it
// writes with blanks or without the program's own columns, the values it reads back exactly as
// stored. On the files through the store's SQLite connection; on the server through a libpq
// connection of its own, with the database's schema on its search path. The statement is plain
// SQL that both engines read alike.
#include <QStringList>
#include <QVector>

#include "data/store.h"

namespace quorvane::test {

// Runs the statements; the rows of the last one as texts (a NULL as a null QString), or the
// failure.
StoreResult<QVector<QStringList>> anotherTool(const Store& store, Database db, const QString& sql);

// The value of a test's database as another tool reads it: the first column of each row.
QStringList firstColumn(const StoreResult<QVector<QStringList>>& rows);

}  // namespace quorvane::test
