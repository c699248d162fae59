#pragma once
// The operator table as the login reads it: the operators listed for choosing, the lookup by
// name with the password check, and the login state a login leaves behind.
#include <QString>
#include <QVector>
#include <optional>

#include "data/record.h"
#include "data/store.h"
#include "shell/core/session.h"

namespace quorvane {

struct ListedOperator {
  QString name;  // empty for the place of a missing system administrator
  int level;     // 1..4: the icon of the item
};

// The first level-"1" operator by name (or an empty-named item when there is none), then the
// operators of levels "2", "3" and "4", each level in the text order of names.
StoreResult<QVector<ListedOperator>> listedOperators(const Store& store);
// True when the operator table holds no operator (the first start).
StoreResult<bool> noOperators(const Store& store);
// The operator of this name whose password the typed one is, or nothing. An empty name never
// logs in.
StoreResult<std::optional<Record>> checkLogin(const Store& store, const QString& name, const QString& typedPassword);

// The login state after a login as this operator / after the first start.
void logInAs(Session& session, const Record& op, const QString& name);
void logInFirstStart(Session& session);

}  // namespace quorvane
