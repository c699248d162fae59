#pragma once
// The SQLite engine behind a benchmark's store: the connection the direct baselines run on (the
// same file, the same connection the store reads through) and the store's statements as SQLite
// runs them, and the connection a grid counts on.
#include <QString>

#include "data/grid_model.h"
#include "data/store.h"

struct sqlite3;

namespace quorvane::bench {

// The store's own SQLite connection to the database.
sqlite3* rawHandle(const Store& store, Database db);
// A statement of the builders (data/query.h) in SQLite's spelling, as the store prepares it.
QByteArray sqliteText(const QString& sql);
// The connection a grid counts on, once a count has opened it (nullptr before).
sqlite3* countHandle(const GridModel& grid);

}  // namespace quorvane::bench
