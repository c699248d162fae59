/*
 * Reads and writes the organisation's details, inserting a record only while the table is empty.
 */
#include "registers/own_organisation.h"

#include "data/store.h"

namespace quorvane::ownOrganisation {

const TableDef& table() { return tableDef(kTable); }

StoreResult<std::optional<Record>> load(const Store& store) { return store.first(Select(kTable).orderByRowKey()); }

StoreStatus save(Store& store, const Record& values) {
  auto tx = store.transaction(table().database);
  if (!tx) return tx.error();
  // The count and the write share one transaction; counting earlier could let two workstations
  // both see 0 and both insert.
  auto records = store.count(Select(kTable));
  if (!records) return records.error();
  if (*records == 0) {
    if (auto r = store.insert(kTable, values); !r) return r.error();
  } else if (auto r = store.update(kTable, Condition(), values); !r) {
    return r.error();
  }
  return tx.value().commit();
}

}  // namespace quorvane::ownOrganisation
