/*
 * Describes the kinds of charge in one table and answers from it what a new charge needs: the
 * start date, the previous reading, the rate and the area. The house choice combines the other
 * lookups: it reads the house, then for each of four kinds takes the earlier charges or, failing
 * those, the owner who moved in, and adds the rate. A failed store read ends a lookup at once and
 * its error is returned. Recording uses the same kind table to pick the charge table and the
 * number prefix.
 */
#include "registers/charges.h"

#include "data/store.h"
#include "registers/houses.h"
#include "registers/owners.h"

namespace quorvane::charges {

const QVector<KindDef>& kinds() {
  static const QVector<KindDef> all{
      {Kind::Water, QStringLiteral("水费"), QStringLiteral("tabsmoney"), QStringLiteral("SB"), QStringLiteral("水表编号"),
       QStringLiteral("水费"), true},
      {Kind::Electricity, QStringLiteral("电费"), QStringLiteral("tabdianmoney"), QStringLiteral("DB"),
       QStringLiteral("电表编号"), QStringLiteral("电费"), true},
      {Kind::Gas, QStringLiteral("煤气费"), QStringLiteral("tabmqmoney"), QStringLiteral("MQB"), QStringLiteral("煤气表编号"),
       QStringLiteral("煤气费"), true},
      {Kind::Heating, QStringLiteral("采暖费"), QStringLiteral("tabcnmoney"), QStringLiteral("CNF"),
       QStringLiteral("采暖费编号"), QStringLiteral("采暖费"), false},
      {Kind::Other, QStringLiteral("其它费用"), QStringLiteral("tabothermoney"), QStringLiteral("QTF"),
       QStringLiteral("收费编号"), QString(), false},
  };
  return all;
}

// The enum value is the index, so the rows of kinds() must stay in the order of Kind: Heating is 3
// and finds the fourth row.
const KindDef& kind(Kind k) { return kinds()[static_cast<int>(k)]; }

const QStringList& fixedItems() {
  static const QStringList items{QStringLiteral("水费"), QStringLiteral("电费"), QStringLiteral("煤气费"),
                                 QStringLiteral("采暖费")};
  return items;
}

StoreResult<std::optional<MovedInOwner>> movedInOwner(const Store& store, const QString& house) {
  // The occupancy text is compared trimmed, while the house number goes through the plain
  // comparison.
  const Condition movedIn = equalsTrimmed(owners::kOccupancy, owners::kHasMovedIn);
  auto owner =
      store.firstValues(Select(owners::kTable).where(equals(owners::kHouse, house) && movedIn), {owners::kName, owners::kMovedIn});
  if (!owner) return owner.error();
  if (!owner.value()) return std::optional<MovedInOwner>();
  const QVariantList& v = *owner.value();
  return std::optional<MovedInOwner>(MovedInOwner{v[0].toString().trimmed(), v[1].toDate()});
}

StoreResult<double> rateOf(const Store& store, const QString& item) {
  auto found = store.firstValues(Select(kFeeItems).where(equals(kFeeItemName, item)), {kFeeItemRate});
  if (!found) return found.error();
  // A missing item and an item priced at 0 look the same to the caller; either makes the amount
  // due 0.
  return found.value() ? found.value()->first().toDouble() : 0.0;
}

StoreResult<QStringList> otherItems(const Store& store) {
  auto rows = store.select(Select(kFeeItems).orderByText(kFeeItemName));
  if (!rows) return rows.error();
  QStringList names;
  for (const Record& r : rows.value()) {
    const QString name = r.value(kFeeItemName).toString();
    if (name.trimmed().isEmpty()) continue;  // an item added but never named
    // The test is by prefix, not equality: a name made of 水费 and a suffix is left out like 水费
    // itself.
    const bool fixed = std::any_of(fixedItems().begin(), fixedItems().end(),
                                   [&](const QString& f) { return name.startsWith(f); });
    if (!fixed) names << name;
  }
  return names;
}

Select ofHouse(Kind k, const QString& house) { return Select(kind(k).table).where(equals(kHouse, house)).orderByKey(kEnd); }

StoreResult<std::optional<Earlier>> earlier(const Store& store, Kind k, const QString& house) {
  const bool metered = kind(k).metered;
  QStringList fields{kEnd};
  // Heating has no reading field, so the reading is asked for only where the kind is metered; the
  // result then has a second value, and v[1] below may be read only under the same condition.
  if (metered) fields << kReading;
  auto largest = store.largest(kind(k).table, fields, equals(kHouse, house));
  if (!largest) return largest.error();
  if (!largest.value()) return std::optional<Earlier>();
  const QVariantList& v = *largest.value();
  return std::optional<Earlier>(Earlier{v[0].toDate(), metered ? v[1].toDouble() : 0.0});
}

StoreResult<QDate> latestOtherEnd(const Store& store, const QString& house, const QString& item) {
  auto largest = store.largest(kind(Kind::Other).table, {kEnd}, equals(kHouse, house) && equals(kItem, item.trimmed()));
  if (!largest) return largest.error();
  // No earlier charge gives a null QDate, which is a normal result and distinct from the error
  // returned above.
  return largest.value() ? largest.value()->first().toDate() : QDate();
}

StoreResult<std::optional<HouseFacts>> houseChoice(const Store& store, const QString& house) {
  // Every lookup of the choice reads only the fields it needs, straight from the store's handle:
  // the choice runs at each click in the house list.
  auto found = store.firstValues(Select(houses::kTable).where(equals(houses::kKey, house)), {houses::kOwnerName, kArea});
  if (!found) return found.error();
  // An unknown house ends the choice here, before the charge tables are read.
  if (!found.value()) return std::optional<HouseFacts>();
  HouseFacts facts;
  facts.ownerName = found.value()->at(0).toString().trimmed();
  facts.area = found.value()->at(1).toDouble();
  // The owner who moved in is looked up once, and only for a kind without earlier charges.
  std::optional<std::optional<MovedInOwner>> owner;
  // These four kinds have the values 0 to 3 and so fit the four offers; Other would be 4, past the
  // end of the array.
  for (Kind k : {Kind::Water, Kind::Electricity, Kind::Gas, Kind::Heating}) {
    Offer& offer = facts.offers[static_cast<int>(k)];
    auto before = earlier(store, k, house);
    if (!before) return before.error();
    if (before.value()) {
      // The next charge begins at the date where the earlier ones end, with the largest reading so
      // far as its previous reading.
      offer.start = before.value()->latestEnd;
      offer.previousReading = before.value()->largestReading;
    } else {
      // The outer optional tells whether the lookup has run, the inner one whether it found
      // anybody. A house without such an owner is therefore asked about once, not again for each
      // further kind.
      if (!owner) {
        auto o = movedInOwner(store, house);
        if (!o) return o.error();
        owner.emplace(o.value());
      }
      // The offer keeps its defaults with found false, but the loop goes on, since a later kind
      // may still have earlier charges to start from.
      if (!*owner) continue;
      // A first charge runs from the move-in date, and its previous reading stays 0.
      offer.start = (*owner)->moveInDate;
    }
    auto rate = rateOf(store, kind(k).feeItem);
    if (!rate) return rate.error();
    offer.found = true;
    offer.rate = rate.value();
    offer.ownerName = facts.ownerName;
    // Heating alone is charged by area; for the other kinds the area stays 0 in the offer.
    if (k == Kind::Heating) offer.area = facts.area;
  }
  return std::optional<HouseFacts>(facts);
}

StoreResult<QString> record(Store& store, Kind k, const Record& charge) {
  // The kind supplies both table and prefix, so a water charge goes to tabsmoney with a number
  // that begins with SB.
  return store.insertNumbered(kind(k).table, charge, kind(k).prefix);
}

}  // namespace quorvane::charges
