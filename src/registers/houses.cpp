/*
 * Forms house keys and room numbers, selects and counts houses by building name, and builds the
 * records of new houses. Generated houses get their room number from roomNumber and start free.
 * The record builders write nothing to the store; that is left to the caller.
 */
#include "registers/houses.h"

#include "data/store.h"

namespace quorvane::houses {

std::optional<QString> composeKey(const QString& estate, const QString& building, const QString& room) {
  // Trimming comes before the test, so a part made only of blanks counts as empty and no key is
  // formed.
  const QString e = estate.trimmed(), b = building.trimmed(), r = room.trimmed();
  if (e.isEmpty() || b.isEmpty() || r.isEmpty()) return std::nullopt;
  return e + b + r;
}

QString roomNumber(int unit, int floor, int position) {
  // Only the position is padded: unit 1, floor 12, position 5 gives 11205, and a position from 100
  // up takes three digits.
  return QString::number(unit) + QString::number(floor) + QStringLiteral("%1").arg(position, 2, 10, QLatin1Char('0'));
}

Select ofBuilding(const QString& buildingName) { return Select(kTable).where(equals(kBuilding, buildingName)); }

Condition ofBuildings(const QStringList& buildingNames) { return equalsAny(kBuilding, buildingNames); }

StoreResult<std::optional<Record>> byKey(const Store& store, const QString& key) {
  return store.first(Select(kTable).where(equals(kKey, key)));
}

StoreResult<bool> buildingHasHouses(const Store& store, const QString& buildingName) {
  return store.exists(kTable, equals(kBuilding, buildingName));
}

StoreResult<FreeCounts> countByFree(const Store& store, const QStringList& buildingNames) {
  auto free = store.count(Select(kTable).where(ofBuildings(buildingNames) && flagIs(kFree, true)));
  // The two counts are separate queries, and a failure of either returns its error instead of a
  // half-filled result.
  if (!free) return free.error();
  auto taken = store.count(Select(kTable).where(ofBuildings(buildingNames) && flagIs(kFree, false)));
  if (!taken) return taken.error();
  return FreeCounts{free.value(), taken.value()};
}

QVector<Record> generated(const Generation& g) {
  QVector<Record> records;
  // Units 1 to 2 with 3 floors and 4 houses per floor give 24 records; the default range of 1 to 0
  // gives none.
  for (int u = g.firstUnit; u <= g.lastUnit; ++u) {
    for (int f = 1; f <= g.floors; ++f) {
      for (int k = 1; k <= g.perFloor; ++k) {
        // The shared details are copied first and the house's own fields set afterwards.
        Record house = g.shared;
        const QString room = roomNumber(u, f, k);
        // The names are joined as given; without outer blanks they give the same key as
        // composeKey.
        house.insert(kKey, g.estate + g.building + room);
        house.insert(kEstate, g.estate);
        house.insert(kBuilding, g.building);
        house.insert(kUnit, QString::number(u));
        house.insert(kFloor, QString::number(f));
        house.insert(kRoom, room);
        house.insert(kFree, true);
        records << house;
      }
    }
  }
  return records;
}

// Works on its own copy, so the caller's record keeps its owner fields and flag.
Record addedByHand(Record values) {
  values.insert(kOwnerCode, QString());
  values.insert(kOwnerName, QString());
  values.insert(kFree, false);
  return values;
}

}  // namespace quorvane::houses
