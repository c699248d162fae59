#pragma once
// The lookups the estate screens share: estate names, the buildings of an estate (by the
// estate's name in 所属区域) and the code values of orientations and ownership types.
#include <QStringList>

#include "data/query.h"
#include "data/store_error.h"

namespace quorvane {

class Store;

StoreResult<QStringList> estateNames(const Store& store);
// Every building whose 所属区域 equals the estate's name, in stored order.
Select buildingsOfEstate(const QString& estateName);
StoreResult<QStringList> orientationValues(const Store& store);
StoreResult<QStringList> ownershipTypeValues(const Store& store);

}  // namespace quorvane
