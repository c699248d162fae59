/*
 * Fills and reads the small label-and-count tables behind the charts. An analysis counts in the
 * database, pairs each number with a row label and hands the pairs to write, which updates the
 * rows already there. slices then reads those rows back for display.
 */
#include "registers/statistics.h"

#include "data/store.h"
#include "registers/houses.h"
#include "registers/members.h"

namespace quorvane::statistics {

namespace {

// Writes each label's count into its row, all rows or none.
StoreStatus write(Store& s, const Table& table, const QVector<Slice>& counts) {
  auto tx = s.transaction(tableDef(table.name).database);
  if (!tx) return tx.error();
  // A failed update returns before the commit, so the rows updated before it are not kept either.
  for (const Slice& c : counts)
    if (auto r = s.update(table.name, equals(table.label, c.label), {{table.count, c.value}}); !r) return r.error();
  return tx.value().commit();
}

// The counts of one field's values among the records of a condition, one per label.
StoreResult<QVector<Slice>> countEach(const Store& s, const QString& tableName, const Condition& where,
                                      const QString& field, const QStringList& labels) {
  QVector<Slice> counts;
  for (const QString& label : labels) {
    // The label serves both as the field value counted here and as the row label that write looks
    // for, so the two spellings must be the same.
    auto n = s.count(Select(tableName).where(where && equals(field, label)));
    if (!n) return n.error();
    counts.push_back({label, n.value()});
  }
  return counts;
}

}  // namespace

StoreResult<QVector<Slice>> slices(const Store& s, const Table& table) {
  auto rows = s.select(Select(table.name).orderByRowKey());
  if (!rows) return rows.error();
  QVector<Slice> out;
  out.reserve(rows.value().size());
  for (const Record& r : rows.value()) out.push_back({r.value(table.label).toString().trimmed(), r.value(table.count).toLongLong()});
  return out;
}

StoreResult<Outcome> countHouses(Store& s, const QStringList& buildingNames) {
  auto counts = houses::countByFree(s, buildingNames);
  if (!counts) return counts.error();
  // 是否空闲 is never blank, so the two counts together are every house of the buildings.
  if (counts.value().free + counts.value().taken == 0) return Outcome::Nothing;
  if (auto r = write(s, kHouses, {{kSigned, counts.value().taken}, {kUnsigned, counts.value().free}}); !r) return r.error();
  return Outcome::Counted;
}

StoreResult<Outcome> countResidents(Store& s, const QStringList& buildingNames) {
  const Condition inBuildings = equalsAny(members::kBuilding, buildingNames);
  auto any = s.exists(members::kTable, inBuildings);
  if (!any) return any.error();
  // Existence is asked separately because the counts can't tell: members with neither sex recorded
  // give 0 and 0, yet that is stored as Counted.
  if (!any.value()) return Outcome::Nothing;
  auto counts = countEach(s, members::kTable, inBuildings, members::kSex, {kFemale, kMale});
  if (!counts) return counts.error();
  if (auto r = write(s, kResidents, counts.value()); !r) return r.error();
  return Outcome::Counted;
}

StoreStatus countComplaints(Store& s) {
  // The empty condition takes in the whole table. With no complaints, three zeros are written over
  // the old counts.
  auto counts = countEach(s, kComplaintTable, Condition(), kComplaintState, kComplaintStates);
  if (!counts) return counts.error();
  return write(s, kComplaints, counts.value());
}

}  // namespace quorvane::statistics
