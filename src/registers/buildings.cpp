/*
 * Forms the queries over the building table and runs them through the store, handing back names,
 * single records or a yes/no answer. A building is tied to its estate only by the text of the
 * estate's name, so the estate queries compare that text. The generator touches no store: it forms
 * records in memory and leaves writing them to its caller.
 */
#include "registers/buildings.h"

#include "data/store.h"
#include "registers/field_values.h"

namespace quorvane::buildings {

Select all() { return Select(kTable); }

Select ofEstate(const QString& estateName) { return Select(kTable).where(equals(kEstate, estateName)); }

Condition ofEstates(const QStringList& estateNames) { return equalsAny(kEstate, estateNames); }

StoreResult<QStringList> names(const Store& store) {
  // The first occurrence of a name is kept, so stored order survives; a failed read passes through
  // untouched.
  auto values = fieldValues(store, all(), kName);
  if (values) values.value().removeDuplicates();
  return values;
}

StoreResult<QStringList> namesOfEstate(const Store& store, const QString& estateName) {
  return fieldValues(store, ofEstate(estateName), kName);
}

StoreResult<bool> estateHasBuildings(const Store& store, const QString& estateName) {
  return store.exists(kTable, equals(kEstate, estateName));
}

StoreResult<std::optional<Record>> firstNamed(const Store& store, const QString& name) {
  return store.first(Select(kTable).where(equals(kName, name)));
}

QVector<Record> generated(const Generation& g) {
  QVector<Record> records;
  // With last below first, as in the defaults 1 and 0, the size is held at 0 and the loop makes no
  // pass.
  records.reserve(qMax(0, g.last - g.first + 1));
  for (int i = g.first; i <= g.last; ++i) {
    records << Record{{kNumber, g.estate + QString::number(i)},
                      {kName, g.stem + QString::number(i)},
                      {kDescription, g.description},
                      {kLocation, g.location},
                      {kHead, g.head},
                      {kEstate, g.estate},
                      {kPicture, g.emptyImage}};
  }
  return records;
}

}  // namespace quorvane::buildings
