#pragma once
// The operator register (tabpurview): the operators the login lists and checks, and the
// accounts the operator and permission screens keep: creating operators with the rights of
// their level and a hashed password, a new password for one operator, the level and rights of
// one operator. The table's fields are named here alone; every write happens whole or not at
// all.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "data/password.h"
#include "data/record.h"
#include "data/store_error.h"
#include "registers/rights.h"

namespace quorvane {
class Store;
}

namespace quorvane::operators {

inline const QString kTable = QStringLiteral("tabpurview");
inline const QString kNumber = QStringLiteral("操作员编号");
inline const QString kName = QStringLiteral("操作员姓名");
inline const QString kPassword = QStringLiteral("密码");
inline const QString kLevel = QStringLiteral("权限级别");
inline const QString kPrefix = QStringLiteral("CZY");
inline const QString kAdministratorLevel = QStringLiteral("1");

// --- as the login reads it ---
struct Listed {
  QString name;  // empty for the place of a missing system administrator
  int level;     // 1..4: the icon of the item
};

// The first level-"1" operator by name (or an empty-named item when there is none), then the
// operators of levels "2", "3" and "4", each level in the text order of names.
StoreResult<QVector<Listed>> listed(const Store& store);
// True when the register holds no operator (the first start).
StoreResult<bool> none(const Store& store);
// The operator of this name (equal apart from trailing blanks), or nothing.
StoreResult<std::optional<Record>> byName(const Store& store, const QString& name);

// --- levels ---
// The rights a level gives: "1" every right, "2" all but 系统管理, "3" 经营部 管理部 工程部
// 保安部, "4" none (chosen one by one later). Nothing for any other level.
std::optional<Rights> levelDefaults(const QString& level);
// "2", "3" or "4": the levels an operator other than the system administrator may hold.
bool isOrdinaryLevel(const QString& level);
// The level's numeric value as typed: its leading digits after trimming, 0 without any.
int levelValue(const QString& typed);

// --- reading ---
// The operator whose name equals the trimmed name exactly (trailing blanks aside), or nothing.
StoreResult<std::optional<Record>> operatorNamed(const Store& store, const QString& name);
StoreResult<std::optional<Record>> operatorNumbered(const Store& store, const QString& number);
struct ListedName {
  qint64 rowKey;
  QString name;
};
// Every operator in stored order.
StoreResult<QVector<ListedName>> operatorNames(const Store& store);
// The record with this row key (nothing when it has gone).
StoreResult<std::optional<Record>> operatorAt(const Store& store, qint64 rowKey);
// True when the typed password is the one whose hash the operator record holds.
bool passwordMatches(const Record& op, const QString& typed);

// --- writing; passwords are trimmed and hashed here, never stored as typed ---
struct NewOperator {
  QString number;
  QString name;
  QString password;
  QString level;
};
// The first start: while the table holds no operator, inserts the system administrator (level
// "1", every right). Returns its row key, or nothing when the table holds an operator by now
// (another workstation was first); then nothing is written.
StoreResult<std::optional<qint64>> addAdministrator(Store& store, const NewOperator& op, HashCost cost = HashCost::Interactive);
// Inserts an operator of level "2", "3" or "4" with the rights of the level; any other level
// is refused with a message and nothing is written. Returns the row key.
StoreResult<qint64> addOperator(Store& store, const NewOperator& op, HashCost cost = HashCost::Interactive);
// Writes name and level of the operator with this number, and a new password hash when the
// password is not empty (an empty one keeps the stored password); the rights stay.
StoreStatus updateOperator(Store& store, const NewOperator& op, HashCost cost = HashCost::Interactive);
// Stores the hash of the trimmed password for this operator record alone (by its row key, so
// an operator whose name or number is shared or blank is never touched with it).
StoreStatus changePassword(Store& store, qint64 rowKey, const QString& password, HashCost cost = HashCost::Interactive);
// Level "2" or "3" with the rights of the level, or level "4" with the given rights, for this
// operator record alone. Any other level is refused with a message and nothing is written.
StoreStatus setLevelAndRights(Store& store, qint64 rowKey, const QString& level, const Rights& rights);

// The message that refuses a level other than "2", "3" and "4" where one is stored.
QString unlistedLevelMessage();
// The refusals of a typed level: the administrator's own, and one above the last level.
inline const QString kSecondAdministratorMessage = QStringLiteral("级别1为系统管理员，不能有多个，请重新输入！");
inline const QString kLevelAboveFourMessage = QStringLiteral("级别不能大于4，请重新输入");

}  // namespace quorvane::operators
