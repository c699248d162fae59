#pragma once
// The statistics register: the three small tables of the estate statistics (tabfwtj, tabrktj,
// tabtstj), each a fixed row per slice of its chart with a label and a count, and the counts
// that fill them. Every count is made by the database (count(*) over bound names); nothing
// loads the records it counts. The rows are created with their tables and never added or
// removed here: an analysis overwrites each row's count and the chart reads every row back.
#include <QStringList>
#include <QVector>

#include "data/store_error.h"

namespace quorvane {
class Store;
}

namespace quorvane::statistics {

// A statistics table: its name, its label field and its count field.
struct Table {
  QString name, label, count;
};
inline const Table kHouses{QStringLiteral("tabfwtj"), QStringLiteral("是否空闲"), QStringLiteral("房间数")};
inline const Table kResidents{QStringLiteral("tabrktj"), QStringLiteral("性别"), QStringLiteral("人数")};
inline const Table kComplaints{QStringLiteral("tabtstj"), QStringLiteral("投诉状况"), QStringLiteral("数量")};

// The rows' labels.
inline const QString kSigned = QStringLiteral("已签约");
inline const QString kUnsigned = QStringLiteral("未签约");
inline const QString kMale = QStringLiteral("男");
inline const QString kFemale = QStringLiteral("女");
inline const QStringList kComplaintStates = {QStringLiteral("维修中"), QStringLiteral("施工中"), QStringLiteral("谈判中")};

// The complaints, counted by their state (household members are counted through the member
// register's fields).
inline const QString kComplaintTable = QStringLiteral("tabtsinfo");
inline const QString kComplaintState = QStringLiteral("投诉状况");

// One row of a statistics table.
struct Slice {
  QString label;
  qint64 value = 0;
  bool operator==(const Slice&) const = default;
};

// Every row of the table, in stored order.
StoreResult<QVector<Slice>> slices(const Store& store, const Table& table);

// What an analysis found: Counted when the counts were stored; Nothing when there was nothing to
// count, and the table keeps the counts it had.
enum class Outcome { Counted, Nothing };

// The houses whose 大楼名称 is one of the names: those with an owner (是否空闲 false) into
// "已签约", the free ones into "未签约". Nothing when the buildings hold no house.
StoreResult<Outcome> countHouses(Store& store, const QStringList& buildingNames);
// The household members whose 大楼名称 is one of the names: "男" and "女" into their rows;
// members of any other sex are in neither. Nothing when the buildings hold no member.
StoreResult<Outcome> countResidents(Store& store, const QStringList& buildingNames);
// Every complaint, by each of the three states into the row of the same label.
StoreStatus countComplaints(Store& store);

}  // namespace quorvane::statistics
