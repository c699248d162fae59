/*
 * Carries rights between an operator record and a Rights set, both ways looping over the indexes 0
 * to 6 and naming each field through rightField, so reading and writing use the same fields.
 */
#include "registers/rights.h"

namespace quorvane {

namespace operators {

const QString& rightField(Right right) {
  // The order must follow the enumerators of Right, whose value is the index: Right::Cwb is 3 and
  // picks "财务部".
  static const std::array<QString, kRightCount> fields{
      QStringLiteral("经营部"), QStringLiteral("管理部"), QStringLiteral("工程部"), QStringLiteral("财务部"),
      QStringLiteral("保安部"), QStringLiteral("经理室"), QStringLiteral("系统管理")};
  return fields[static_cast<std::size_t>(right)];
}

}  // namespace operators

Rights rightsOf(const Record& op) {
  Rights rights;
  for (int i = 0; i < kRightCount; ++i) {
    const Right right = static_cast<Right>(i);
    rights.set(right, op.value(operators::rightField(right)).toBool());
  }
  return rights;
}

void putRights(Record& op, const Rights& rights) {
  for (int i = 0; i < kRightCount; ++i) {
    const Right right = static_cast<Right>(i);
    op.insert(operators::rightField(right), rights.has(right));
  }
}

}  // namespace quorvane
