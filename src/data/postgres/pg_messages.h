#pragma once
// The server's faults as the store's errors, in the program's words, naming the server and the
// database where the user has something to check or to tell the administrator.
#include <QString>

#include "data/postgres/pg_errors.h"
#include "data/postgres/pg_link.h"
#include "data/store_error.h"

namespace quorvane::postgres {

// What a lost connection means for the user.
enum class AfterLoss {
  NothingChanged,  // a read: nothing was written
  OutcomeUnknown,  // a write or a transaction: the server may or may not have kept it
};

// "服务器 db.office 上的数据库 quorvane（模式 quorvane）".
QString placeText(const ServerPlace& place, const QString& schema);
StoreError serverError(ServerFault fault, const ServerPlace& place, const QString& detail,
                       AfterLoss loss = AfterLoss::OutcomeUnknown);
// A connection string that holds a password, refused.
StoreError passwordRefused(const QString& iniFile);

}  // namespace quorvane::postgres
