/*
 * Reaches the SQLite objects behind a store or grid by dynamic_cast: with another engine,
 * rawHandle throws std::bad_cast, while countHandle returns nullptr.
 */
#include "support/engine_access.h"

#include "data/engine_access.h"
#include "data/sqlite/sqlite_engine.h"

namespace quorvane::bench {

sqlite3* rawHandle(const Store& store, Database db) {
  return dynamic_cast<const sqlite::SqliteEngine&>(EngineAccess::engine(store)).handle(db);
}

QByteArray sqliteText(const QString& sql) { return sqlite::SqliteEngine::render(sql).toUtf8(); }

sqlite3* countHandle(const GridModel& grid) {
  const auto* count = dynamic_cast<const sqlite::SqliteSeparateCount*>(grid.countConnection());
  return count ? count->handle() : nullptr;
}

}  // namespace quorvane::bench
