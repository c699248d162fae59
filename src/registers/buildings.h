#pragma once
// The building register (tabdlinfo). A building names its estate by the estate's name in
// 所属区域; the buildings of an estate are those whose 所属区域 equals that name.
#include <QStringList>
#include <optional>

#include "data/query.h"
#include "data/record.h"
#include "data/store_error.h"

namespace quorvane {
class Store;
}

namespace quorvane::buildings {

inline const QString kTable = QStringLiteral("tabdlinfo");
inline const QString kNumber = QStringLiteral("大楼编号");
inline const QString kName = QStringLiteral("大楼名称");
inline const QString kDescription = QStringLiteral("大楼说明");
inline const QString kLocation = QStringLiteral("大楼位置");
inline const QString kHead = QStringLiteral("负责人");
inline const QString kEstate = QStringLiteral("所属区域");
inline const QString kOrientation = QStringLiteral("朝向");
inline const QString kPicture = QStringLiteral("照片");

// Every building, in stored order.
Select all();
// The buildings of the estate, in stored order.
Select ofEstate(const QString& estateName);
// The buildings of any of the estates (each name compared as a value).
Condition ofEstates(const QStringList& estateNames);

// Every building's name, in stored order; equally named buildings of several estates each once.
StoreResult<QStringList> names(const Store& store);
// The names of the estate's buildings, in stored order.
StoreResult<QStringList> namesOfEstate(const Store& store, const QString& estateName);
StoreResult<bool> estateHasBuildings(const Store& store, const QString& estateName);
// The first building (in stored order) of this name, in whichever estate.
StoreResult<std::optional<Record>> firstNamed(const Store& store, const QString& name);

// The buildings first..last of a generation for the estate: number = estate + i, name = stem
// + i, the shared details in every record.
struct Generation {
  QString estate, stem, description, location, head, emptyImage;
  int first = 1, last = 0;
};
QVector<Record> generated(const Generation& g);

}  // namespace quorvane::buildings
