#pragma once
// The code tables that estate screens offer as lists: orientations and ownership types.
#include <QStringList>

#include "data/store_error.h"

namespace quorvane {
class Store;
}

namespace quorvane::codes {

inline const QString kOrientationTable = QStringLiteral("tabfrontage");
inline const QString kOrientation = QStringLiteral("房屋朝向");
inline const QString kOwnershipTable = QStringLiteral("tabqstype");
inline const QString kOwnership = QStringLiteral("权属类型");

// In stored order.
StoreResult<QStringList> orientations(const Store& store);
StoreResult<QStringList> ownershipTypes(const Store& store);

}  // namespace quorvane::codes
