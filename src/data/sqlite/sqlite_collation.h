#pragma once
// The program's text order (data/text_order.h) as the SQLite collation STROKE.
struct sqlite3;

namespace quorvane::sqlite {

// Registers the order as the collation STROKE on one connection.
bool registerTextOrder(sqlite3* db);

}  // namespace quorvane::sqlite
