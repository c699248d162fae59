#pragma once
// The operator register (tabpurview) as the login reads it.
#include <QString>
#include <QVector>
#include <optional>

#include "data/record.h"
#include "data/store_error.h"

namespace quorvane {
class Store;
}

namespace quorvane::operators {

inline const QString kTable = QStringLiteral("tabpurview");
inline const QString kName = QStringLiteral("操作员姓名");
inline const QString kPassword = QStringLiteral("密码");
inline const QString kLevel = QStringLiteral("权限级别");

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

}  // namespace quorvane::operators
