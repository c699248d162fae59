#pragma once
// The login: the operator of a name with the password check, and the login state a login
// leaves behind. The operators listed for choosing come from the operator register.
#include <QString>
#include <optional>

#include "data/record.h"
#include "data/store_error.h"
#include "core/session.h"

namespace quorvane {

class Store;

// The operator of this name whose password the typed one is, or nothing. An empty name never
// logs in.
StoreResult<std::optional<Record>> checkLogin(const Store& store, const QString& name, const QString& typedPassword);

// The login state after a login as this operator / after the first start.
void logInAs(ProcessValues& shared, const Record& op, const QString& name);
void logInFirstStart(ProcessValues& shared);

}  // namespace quorvane
