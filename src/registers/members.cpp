/*
 * Builds the queries and conditions on the member table and passes reads and writes on to the
 * store, which numbers new members and reports errors.
 */
#include "registers/members.h"

#include "data/store.h"

namespace quorvane::members {

Select ofHouse(const QString& houseKey) { return Select(kTable).where(equals(kHouse, houseKey)).orderByKey(kNumber); }

Select ofBuilding(const QString& buildingName) {
  return Select(kTable).where(equals(kBuilding, buildingName)).orderByKey(kNumber);
}

Condition headOf(const QString& houseKey) { return equals(kHouse, houseKey) && equals(kRelation, kHeadRelation); }

StoreResult<std::optional<Record>> find(const Store& store, const QString& number) {
  return store.first(Select(kTable).where(equals(kNumber, number)));
}

StoreResult<qint64> countOfHouse(const Store& store, const QString& houseKey) {
  return store.count(Select(kTable).where(equals(kHouse, houseKey)));
}

// A household counted at 0 gives "1", the code a head carries; one counted at 3 gives "4".
QString memberCodeAfter(qint64 count) { return QString::number(count + 1); }

StoreResult<QString> add(Store& store, Record member) { return store.insertNumbered(kTable, std::move(member), kPrefix); }

StoreResult<int> overwrite(Store& store, const QString& number, Record values) {
  // Taking the number out keeps the matched member's own number, even when the caller's record
  // carries another.
  values.remove(kNumber);
  return store.update(kTable, equals(kNumber, number), values);
}

StoreResult<int> remove(Store& store, const QString& number) { return store.removeWithBlanks(kTable, kNumber, number); }

}  // namespace quorvane::members
