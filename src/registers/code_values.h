#pragma once
// The code tables: short lists of values (one record per value) that the code-list screens
// keep and other screens offer as lists: orientations, ownership types, departments, staff
// categories, fee items. An entry is addressed by its row key, since a list may hold equal and
// blank values.
#include <QStringList>
#include <optional>

#include "data/record.h"
#include "data/store_error.h"
#include "data/table_def.h"

namespace quorvane {
class Store;
}

namespace quorvane::codes {

inline const QString kOrientationTable = QStringLiteral("tabfrontage");
inline const QString kOrientation = QStringLiteral("房屋朝向");
inline const QString kOwnershipTable = QStringLiteral("tabqstype");
inline const QString kOwnership = QStringLiteral("权属类型");
inline const QString kDepartmentTable = QStringLiteral("tabbminfo");
inline const QString kDepartment = QStringLiteral("部门名称");
inline const QString kStaffCategoryTable = QStringLiteral("tabgzinfo");
inline const QString kStaffCategory = QStringLiteral("员工种类");

// In stored order.
StoreResult<QStringList> orientations(const Store& store);
StoreResult<QStringList> ownershipTypes(const Store& store);

// --- keeping a code list ---
// The first entry in stored order, or nothing in an empty list.
StoreResult<std::optional<Record>> firstEntry(const Store& store, const TableDef& list);
// The entry with this row key, or nothing when it has gone.
StoreResult<std::optional<Record>> entryAt(const Store& store, const TableDef& list, qint64 rowKey);
// Appends a blank entry; returns it with its kRowKey.
StoreResult<Record> addBlankEntry(Store& store, const TableDef& list);
// Sets the values in the entry with this row key; 0 when it has gone meanwhile.
StoreResult<int> changeEntry(Store& store, const TableDef& list, qint64 rowKey, const Record& values);
// Deletes the entries whose field equals the value (trailing blanks aside) and every entry
// whose field is blank, in one exclusive write that gives their space back.
StoreResult<int> removeValue(Store& store, const TableDef& list, const QString& field, const QString& value);
// Deletes every entry whose field is blank.
StoreResult<int> removeBlankEntries(Store& store, const TableDef& list, const QString& field);

}  // namespace quorvane::codes
