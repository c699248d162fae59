#pragma once
// The house register (tabfwinfo). A house carries its estate's and its building's names as
// text; the houses of a building are those whose 大楼名称 equals the building's name, so an
// equally named building of another estate contributes its houses too.
#include <QStringList>
#include <optional>

#include "data/query.h"
#include "data/record.h"
#include "data/store_error.h"

namespace quorvane {
class Store;
}

namespace quorvane::houses {

inline const QString kTable = QStringLiteral("tabfwinfo");
inline const QString kKey = QStringLiteral("房间编号");
inline const QString kEstate = QStringLiteral("小区名称");
inline const QString kBuilding = QStringLiteral("大楼名称");
inline const QString kUnit = QStringLiteral("单元");
inline const QString kFloor = QStringLiteral("楼层");
inline const QString kRoom = QStringLiteral("房间号码");
inline const QString kOwnerCode = QStringLiteral("房主代号");
inline const QString kOwnerName = QStringLiteral("房主姓名");
inline const QString kOwnership = QStringLiteral("权属类型");
inline const QString kOrientation = QStringLiteral("朝向");
inline const QString kStructure = QStringLiteral("房间结构");
inline const QString kCategory = QStringLiteral("房间类别");
inline const QString kFacilities = QStringLiteral("配备设施");
inline const QString kState = QStringLiteral("房屋状态");
inline const QString kFree = QStringLiteral("是否空闲");

// The house key: estate name + building name + room number, each trimmed, without separators;
// nothing when one of the three is empty.
std::optional<QString> composeKey(const QString& estate, const QString& building, const QString& room);
// The room number of house k on floor f of unit u: u and f in plain digits, k in two ("1" "3"
// "03" -> 1303).
QString roomNumber(int unit, int floor, int position);

// The houses of the building (by name alone), in stored order.
Select ofBuilding(const QString& buildingName);
// The houses of any of the buildings (by name alone, each compared as a value).
Condition ofBuildings(const QStringList& buildingNames);

StoreResult<std::optional<Record>> byKey(const Store& store, const QString& key);
// True when a house of a building of this name exists, in whichever estate.
StoreResult<bool> buildingHasHouses(const Store& store, const QString& buildingName);

// The houses of the buildings counted by 是否空闲.
struct FreeCounts {
  qint64 free = 0;   // no owner registered
  qint64 taken = 0;  // an owner is registered
};
StoreResult<FreeCounts> countByFree(const Store& store, const QStringList& buildingNames);

// The shared details of a generation and the houses it forms: for each unit, floor and
// position (in this nesting, ascending) a free house numbered estate + building + room number.
struct Generation {
  QString estate, building;
  int firstUnit = 1, lastUnit = 0, floors = 0, perFloor = 0;
  Record shared;  // template fields (权属类型, 朝向, ...) given to every house
};
QVector<Record> generated(const Generation& g);

// A house added by hand: not free and without an owner.
Record addedByHand(Record values);

}  // namespace quorvane::houses
