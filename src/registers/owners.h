#pragma once
// The owner register (tabyzinfo). An owner belongs to one house: the owner code 业主代号 and
// 购入房编号 both hold the house key. Saving an owner also marks the house as signed or occupied
// and keeps the head of the household's member record in step; deleting the owner frees the
// house and keeps the members. Each save and each deletion is one transaction: it happens
// whole or not at all.
#include <QStringList>
#include <optional>

#include "data/query.h"
#include "data/record.h"
#include "data/store_error.h"

namespace quorvane {
class Store;
}

namespace quorvane::owners {

inline const QString kTable = QStringLiteral("tabyzinfo");
inline const QString kCode = QStringLiteral("业主代号");
inline const QString kName = QStringLiteral("业主姓名");
inline const QString kSex = QStringLiteral("性别");
inline const QString kAddress = QStringLiteral("联系地址");
inline const QString kMobile = QStringLiteral("手机");
inline const QString kPhone = QStringLiteral("电话");
inline const QString kEmployer = QStringLiteral("工作单位");
inline const QString kEmployerPhone = QStringLiteral("单位电话");
inline const QString kDocumentKind = QStringLiteral("证件名");
inline const QString kDocumentNumber = QStringLiteral("证件号");
inline const QString kSigned = QStringLiteral("签约日期");
inline const QString kMovedIn = QStringLiteral("进住日期");
inline const QString kOccupancyStart = QStringLiteral("进住起始日期");
inline const QString kOccupancyEnd = QStringLiteral("进住截止日期");
inline const QString kOccupancy = QStringLiteral("是否进住");
inline const QString kContract = QStringLiteral("购房合同书编号");
inline const QString kAgreement = QStringLiteral("管理协议书编号");
inline const QString kHouse = QStringLiteral("购入房编号");
inline const QString kEstate = QStringLiteral("小区名称");
inline const QString kBuilding = QStringLiteral("大楼名称");
inline const QString kRoom = QStringLiteral("房间号码");

inline const QString kHasMovedIn = QStringLiteral("已进住");
inline const QString kNotMovedIn = QStringLiteral("未进住");

// Which owners of a building the owner list shows.
enum class Shown { All, MovedIn, NotMovedIn };

// The owners of a building (by name alone, so an equally named building of another estate
// brings its owners too), in stored order.
Select ofBuilding(const QString& buildingName, Shown shown = Shown::All);
// The owners of a building ordered by owner code.
Select ofBuildingByCode(const QString& buildingName);
// The owner of the house (at most one), ordered by owner code.
Select ofHouse(const QString& houseKey);

StoreResult<std::optional<Record>> byCode(const Store& store, const QString& code);
StoreResult<bool> houseHasOwner(const Store& store, const QString& houseKey);

// The house state an owner gives the house: "入住" for an owner who has moved in, "签约"
// otherwise (an empty occupancy included).
QString houseStateFor(const QString& occupancy);
// The room number within the building: the house key without the leading estate and building
// names (the key as it is when it does not start with them).
QString roomOf(const QString& houseKey, const QString& estate, const QString& building);

enum class Saved { New, Changed };
struct SaveResult {
  Saved saved = Saved::New;
  QString headNumber;  // the member number of the head created with a new owner
};
// Saves the owner (every field of tabyzinfo; 业主代号 = 购入房编号 = the house key) in one
// transaction. An owner code not in the register yet is a new owner: the owner is inserted,
// the house marked, and the head of the household inserted under the next member number. An
// owner code already there is a changed owner (also when another workstation saved the same
// house meanwhile): the owner is overwritten, the house marked, and the head's record takes
// the owner's details. A house that is not in the register is refused.
StoreResult<SaveResult> save(Store& store, Record owner);
// Deletes the owner with this code (and every owner with a blank code) and frees the owner's
// houses, in one transaction; the household members stay. Returns the owners deleted.
StoreResult<int> remove(Store& store, const QString& code);

}  // namespace quorvane::owners
