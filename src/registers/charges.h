#pragma once
// The charge register: the five charge tables (water, electricity, gas by meter reading,
// heating by building area, other fee items at a typed amount), one description per kind, and
// what charge registration asks of them and of the fee items (tabkmsd) and the owners
// (tabyzinfo). A charge copies the house number, the owner's name and the rate as values and
// is never changed once recorded.
#include <QDate>
#include <QStringList>
#include <QVector>
#include <optional>

#include "data/query.h"
#include "data/record.h"
#include "data/store_error.h"

namespace quorvane {
class Store;
}

namespace quorvane::charges {

enum class Kind { Water, Electricity, Gas, Heating, Other };

// One kind of charge: its page caption, table, number prefix and number field, the fee item
// whose rate it charges (none for other fees: the item is chosen per charge), and whether it
// is charged by meter reading.
struct KindDef {
  Kind kind;
  QString page;
  QString table;
  QString prefix;
  QString key;
  QString feeItem;
  bool metered;
};

// Every kind, in the order of the screen's pages.
const QVector<KindDef>& kinds();
const KindDef& kind(Kind k);

// Fields the charge tables share (metered: all; heating: all but the readings; other fees:
// the item instead of readings).
inline const QString kHouse = QStringLiteral("房间编号");
inline const QString kOwnerName = QStringLiteral("户主姓名");
inline const QString kRate = QStringLiteral("收费标准");
inline const QString kStart = QStringLiteral("计费起始日期");
inline const QString kEnd = QStringLiteral("计费终止日期");
inline const QString kReading = QStringLiteral("本月读数");
inline const QString kPrevious = QStringLiteral("上月读数");
inline const QString kUsage = QStringLiteral("使用数");
inline const QString kDue = QStringLiteral("应收金额");
inline const QString kPaid = QStringLiteral("实收金额");
inline const QString kArea = QStringLiteral("建筑面积");
inline const QString kItem = QStringLiteral("科目名称");

// The fee items (tabkmsd).
inline const QString kFeeItems = QStringLiteral("tabkmsd");
inline const QString kFeeItemName = QStringLiteral("科目名称");
inline const QString kFeeItemRate = QStringLiteral("费用标准");
// The four items with pages of their own; no other-fee item begins with one of them.
const QStringList& fixedItems();

// The owner of the house who has moved in (是否进住 "已进住", surrounding blanks ignored): the
// first such owner record in stored order.
struct MovedInOwner {
  QString name;
  QDate moveInDate;
};
StoreResult<std::optional<MovedInOwner>> movedInOwner(const Store& store, const QString& house);

// The rate of the fee item whose name equals the item (trailing blanks ignored); 0 when the
// item is missing.
StoreResult<double> rateOf(const Store& store, const QString& item);

// The other-fee items: every item name but the fixed items and those beginning with one of
// them, sorted in the program's text order.
StoreResult<QStringList> otherItems(const Store& store);

// The house's charges of a kind, by end date ascending (the fee list).
Select ofHouse(Kind k, const QString& house);

// What the earlier charges of a kind tell about the next one of the house.
struct Earlier {
  QDate latestEnd;        // the latest 计费终止日期
  double largestReading;  // the largest 本月读数 (metered kinds), not the latest one
};
StoreResult<std::optional<Earlier>> earlier(const Store& store, Kind k, const QString& house);
// The latest end date of the house's other-fee charges of this item (blank when none).
StoreResult<QDate> latestOtherEnd(const Store& store, const QString& house, const QString& item);

// The page values of one kind as the house choice finds them. Without an earlier charge and
// without an owner who moved in nothing is found: every value stays empty.
struct Offer {
  bool found = false;
  QString ownerName;
  double rate = 0;
  QDate start;
  double previousReading = 0;  // metered kinds
  double area = 0;             // heating
};
// The house choice: the house record (its owner's name and building area) and, for water,
// electricity, gas and heating, the offer of the next charge. No house record gives nullopt.
struct HouseFacts {
  QString ownerName;
  double area = 0;
  Offer offers[4];  // Water, Electricity, Gas, Heating
  const Offer& offer(Kind k) const { return offers[static_cast<int>(k)]; }
};
StoreResult<std::optional<HouseFacts>> houseChoice(const Store& store, const QString& house);

// Records one charge with the next number of its kind, formed inside the inserting transaction
// (two workstations saving at once get two numbers); returns the number given.
StoreResult<QString> record(Store& store, Kind k, const Record& charge);

// The computations of an entry; nothing is rounded (the fields keep the decimals they give).
inline double usage(double reading, double previous) { return reading - previous; }
inline double amountDue(double rate, double quantity) { return rate * quantity; }

}  // namespace quorvane::charges
