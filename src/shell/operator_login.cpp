#include "shell/operator_login.h"

#include "data/password.h"
#include "registers/operators.h"

namespace quorvane {
namespace {
using operators::kLevel;
}  // namespace

StoreResult<std::optional<Record>> checkLogin(const Store& store, const QString& name, const QString& typedPassword) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return std::optional<Record>();
  auto found = operators::byName(store, trimmed);
  if (!found) return found.error();
  const std::optional<Record>& op = found.value();
  if (!op || !verifyPassword(op->value(operators::kPassword).toString(), typedPassword))
    return std::optional<Record>();
  return op;
}

void logInAs(Session& session, const Record& op, const QString& name) {
  session.purview = op.value(kLevel).toString().trimmed().toInt();
  auto right = [&](const char* field) { return op.value(QString::fromUtf8(field)).toBool(); };
  session.rights = {right("经营部"), right("管理部"), right("工程部"), right("财务部"),
                    right("保安部"), right("经理室"), right("系统管理")};
  session.manager = name.trimmed();
}

void logInFirstStart(Session& session) {
  session.purview = 0;
  session.manager.clear();
  session.rights = Rights::all();
}

}  // namespace quorvane
