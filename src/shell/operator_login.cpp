#include "shell/operator_login.h"

#include "registers/operators.h"

namespace quorvane {
namespace {
using operators::kLevel;
}  // namespace

StoreResult<std::optional<Record>> checkLogin(const Store& store, const QString& name, const QString& typedPassword) {
  // Looked up by the trimmed name, the empty name too: an operator may have been given none.
  auto found = operators::byName(store, name.trimmed());
  if (!found) return found.error();
  const std::optional<Record>& op = found.value();
  if (!op || !operators::passwordMatches(*op, typedPassword))
    return std::optional<Record>();
  return op;
}

void logInAs(ProcessValues& shared, const Record& op, const QString& name) {
  shared.purview = op.value(kLevel).toString().trimmed().toInt();
  shared.rights = rightsOf(op);
  shared.operatorName = name.trimmed();
}

void logInFirstStart(ProcessValues& shared) {
  shared.purview = 0;
  shared.operatorName.clear();
  shared.rights = Rights::all();
}

}  // namespace quorvane
