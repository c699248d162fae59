/*
 * Supplies the estate screens with lists of values read from single columns, and with a query for
 * an estate's buildings.
 */
#include "estate/estate_lookups.h"

#include "forms/common/value_lists.h"

namespace quorvane {

StoreResult<QStringList> estateNames(const Store& store) {
  return fieldValues(store, Select(QStringLiteral("tabxqinfo")), QStringLiteral("小区名称"));
}

// Only builds the query and touches no store; the caller runs it, or narrows it further first.
Select buildingsOfEstate(const QString& estateName) {
  return Select(QStringLiteral("tabdlinfo")).where(equals(QStringLiteral("所属区域"), estateName));
}

StoreResult<QStringList> orientationValues(const Store& store) {
  return fieldValues(store, Select(QStringLiteral("tabfrontage")), QStringLiteral("房屋朝向"));
}

StoreResult<QStringList> ownershipTypeValues(const Store& store) {
  return fieldValues(store, Select(QStringLiteral("tabqstype")), QStringLiteral("权属类型"));
}

}  // namespace quorvane
