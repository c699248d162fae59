#include "shell/operator_login.h"

#include "data/password.h"
#include "shell/departments.h"

namespace quorvane {
namespace {
const QString kTable = QStringLiteral("tabpurview");
const QString kName = QStringLiteral("操作员姓名");
const QString kLevel = QStringLiteral("权限级别");
}  // namespace

StoreResult<QVector<ListedOperator>> listedOperators(const Store& store) {
  QVector<ListedOperator> list;
  for (int level = 1; level <= 4; ++level) {
    Select s(kTable);
    s.where(equals(kLevel, QString::number(level))).orderByText(kName);
    if (level == 1) s.limit(1);
    auto found = store.select(s);
    if (!found) return found.error();
    for (const Record& r : found.value()) list << ListedOperator{r.value(kName).toString(), level};
    if (level == 1 && found.value().isEmpty()) list << ListedOperator{QString(), 1};
  }
  return list;
}

StoreResult<bool> noOperators(const Store& store) {
  auto n = store.count(Select(kTable));
  if (!n) return n.error();
  return n.value() == 0;
}

StoreResult<std::optional<Record>> checkLogin(const Store& store, const QString& name, const QString& typedPassword) {
  // Looked up by the trimmed name, the empty name too: an operator may have been given none.
  auto found = store.first(Select(kTable).where(equals(kName, name.trimmed())));
  if (!found) return found.error();
  const std::optional<Record>& op = found.value();
  if (!op || !verifyPassword(op->value(QStringLiteral("密码")).toString(), typedPassword))
    return std::optional<Record>();
  return op;
}

void logInAs(Session& session, const Record& op, const QString& name) {
  session.purview = op.value(kLevel).toString().trimmed().toInt();
  session.rights = rightsOf(op);
  session.manager = name.trimmed();
}

void logInFirstStart(Session& session) {
  session.purview = 0;
  session.manager.clear();
  session.rights = Rights::all();
}

}  // namespace quorvane
