#pragma once
// SQLite's result codes as the store's errors.
#include "data/store_error.h"

namespace quorvane::sqlite {

// The error for a result code; a damaged file is named when the file is given.
StoreError errorOf(int code, const QString& detail, const QString& file = {});
// The same at start-up, where busy means another workstation holds the database.
StoreError errorAtOpening(int code, const QString& detail, const QString& file);

}  // namespace quorvane::sqlite
