/*
 * Lets SQLite order texts by compareUtf8 wherever a statement says COLLATE STROKE.
 */
#include "data/sqlite/sqlite_collation.h"

#include <sqlite3.h>

#include "data/text_order.h"

namespace quorvane::sqlite {
namespace {

int collate(void*, int aLen, const void* a, int bLen, const void* b) {
  return compareUtf8(static_cast<const char*>(a), aLen, static_cast<const char*>(b), bLen);
}

}  // namespace

bool registerTextOrder(sqlite3* db) {
  // SQLite keeps collations per connection: until this succeeds, preparing a statement that uses
  // STROKE fails there.
  return sqlite3_create_collation_v2(db, "STROKE", SQLITE_UTF8, nullptr, collate, nullptr) == SQLITE_OK;
}

}  // namespace quorvane::sqlite
