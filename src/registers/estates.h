#pragma once
// The estate register (tabxqinfo): its fields named once, and what screens ask of it.
#include <QStringList>
#include <optional>

#include "data/query.h"
#include "data/store_error.h"

namespace quorvane {
class Store;
}

namespace quorvane::estates {

inline const QString kTable = QStringLiteral("tabxqinfo");
inline const QString kNumber = QStringLiteral("小区编号");
inline const QString kName = QStringLiteral("小区名称");
inline const QString kHead = QStringLiteral("负责人");
inline const QString kPicture = QStringLiteral("照片");

// Every estate, in stored order.
Select all();
// Every estate's name, in stored order (one list entry per estate).
StoreResult<QStringList> names(const Store& store);
// The row key of the estate numbered so, or nothing.
StoreResult<std::optional<qint64>> rowKeyOfNumber(const Store& store, int number);
// Inserts the estates first..last that are not in the register yet, in ascending order and in
// one transaction, each with its number and the empty-image picture; returns how many were
// inserted. Numbers already present keep their records.
StoreResult<int> generate(Store& store, const QString& emptyImage, int first, int last);

}  // namespace quorvane::estates
