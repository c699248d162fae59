/*
 * Reads estate names and row keys from the estate register and generates numbered estates, leaving
 * it to the store to skip those already present.
 */
#include "registers/estates.h"

#include "data/store.h"
#include "registers/field_values.h"

namespace quorvane::estates {

Select all() { return Select(kTable); }

StoreResult<QStringList> names(const Store& store) { return fieldValues(store, all(), kName); }

StoreResult<std::optional<qint64>> rowKeyOfNumber(const Store& store, int number) {
  // Estate numbers are compared as text, so the integer is turned into the same plain digits that
  // generate writes.
  return firstRowKey(store, all().where(equals(kNumber, QString::number(number))));
}

StoreResult<int> generate(Store& store, const QString& emptyImage, int first, int last) {
  // An estate is generated with its number and the empty picture only.
  QVector<Record> records;
  // For 3 to 5 this reserves three records; a reversed range reserves none and yields an empty
  // list.
  records.reserve(qMax(0, last - first + 1));
  for (int i = first; i <= last; ++i) records << Record{{kNumber, QString::number(i)}, {kPicture, emptyImage}};
  return store.insertMissing(kTable, records);
}

}  // namespace quorvane::estates
