#pragma once
// The staff register (tabyginfo), numbered "YG00001" onwards.
#include <QString>
#include <optional>

#include "data/query.h"
#include "data/store_error.h"

namespace quorvane {
class Store;
}

namespace quorvane::staff {

inline const QString kTable = QStringLiteral("tabyginfo");
inline const QString kPrefix = QStringLiteral("YG");
inline const QString kNumber = QStringLiteral("员工编号");
inline const QString kName = QStringLiteral("姓名");
inline const QString kSex = QStringLiteral("性别");
inline const QString kBirth = QStringLiteral("出生日期");
inline const QString kCategory = QStringLiteral("员工种类");
inline const QString kPhone = QStringLiteral("联系电话");
inline const QString kAddress = QStringLiteral("家庭住址");
inline const QString kDepartment = QStringLiteral("所属部门");
inline const QString kRemarks = QStringLiteral("备注");

// Every member of staff, in stored order.
Select all();
// The staff matching the condition, in staff-number order.
Select found(const Condition& where);
// The row key of the first of them, or nothing.
StoreResult<std::optional<qint64>> firstFound(const Store& store, const Condition& where);

}  // namespace quorvane::staff
