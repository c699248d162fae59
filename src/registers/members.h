#pragma once
// The household member register (tabrkinfo). A household is the set of members with one house
// key in 房间编号; the head of the household is the member whose 与户主关系 is "户主", created
// and kept in step by the owners register. Members are numbered "RK" + five digits.
#include <QStringList>
#include <optional>

#include "data/query.h"
#include "data/record.h"
#include "data/store_error.h"

namespace quorvane {
class Store;
}

namespace quorvane::members {

inline const QString kTable = QStringLiteral("tabrkinfo");
inline const QString kNumber = QStringLiteral("人口编号");
inline const QString kName = QStringLiteral("姓名");
inline const QString kSex = QStringLiteral("性别");
inline const QString kBirth = QStringLiteral("出生日期");
inline const QString kMemberCode = QStringLiteral("成员代号");
inline const QString kEducation = QStringLiteral("文化程度");
inline const QString kRelation = QStringLiteral("与户主关系");
inline const QString kNativePlace = QStringLiteral("籍贯");
inline const QString kNationality = QStringLiteral("国籍");
inline const QString kMarital = QStringLiteral("婚姻状况");
inline const QString kEmployer = QStringLiteral("工作单位");
inline const QString kOccupation = QStringLiteral("职业");
inline const QString kPost = QStringLiteral("职务");
inline const QString kTitle = QStringLiteral("职称");
inline const QString kHomePhone = QStringLiteral("家庭电话");
inline const QString kEmployerPhone = QStringLiteral("单位电话");
inline const QString kMobile = QStringLiteral("手机");
inline const QString kPager = QStringLiteral("传呼");
inline const QString kAddress = QStringLiteral("家庭住址");
inline const QString kEstate = QStringLiteral("小区名称");
inline const QString kBuilding = QStringLiteral("大楼名称");
inline const QString kRoom = QStringLiteral("房间号码");
inline const QString kIdNumber = QStringLiteral("身份证号");
inline const QString kRegistration = QStringLiteral("户口所在地");
inline const QString kPermit = QStringLiteral("暂住证号");
inline const QString kHouse = QStringLiteral("房间编号");
inline const QString kRemarks = QStringLiteral("备注");

inline const QString kPrefix = QStringLiteral("RK");
inline const QString kHeadRelation = QStringLiteral("户主");
inline const QString kHeadCode = QStringLiteral("1");

// The members of the household of the house, ordered by member number.
Select ofHouse(const QString& houseKey);
// The members of every household of a building (by name alone), ordered by member number.
Select ofBuilding(const QString& buildingName);
// The head of the household of the house.
Condition headOf(const QString& houseKey);

// The member with this number (nullopt when there is none).
StoreResult<std::optional<Record>> find(const Store& store, const QString& number);
StoreResult<qint64> countOfHouse(const Store& store, const QString& houseKey);
// The member code a new member of the household gets: the household's count + 1 in plain
// digits (so after a deletion a code may be given a second time).
QString memberCodeAfter(qint64 count);

// Inserts the member under the next member number, formed inside the inserting transaction;
// returns the number given.
StoreResult<QString> add(Store& store, Record member);
// Overwrites every given field but the number of the member with this number.
StoreResult<int> overwrite(Store& store, const QString& number, Record values);
// Deletes the member with this number together with every member whose number is blank.
StoreResult<int> remove(Store& store, const QString& number);

}  // namespace quorvane::members
