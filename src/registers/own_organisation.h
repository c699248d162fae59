#pragma once
// The own-organisation register (tabbdwdy in the roommanage database): the management
// company's own details, kept in one record.
#include <optional>

#include "data/record.h"
#include "data/store_error.h"
#include "data/table_def.h"

namespace quorvane {
class Store;
}

namespace quorvane::ownOrganisation {

inline const QString kTable = QStringLiteral("tabbdwdy");

// Its fields, in stored order: the screen shows one input per field.
const TableDef& table();
// The stored details: the first record, none when the table holds no record.
StoreResult<std::optional<Record>> load(const Store& store);
// Writes the values into every record; a table without a record gets one with them. Happens
// whole or not at all, so two workstations never make two records.
StoreStatus save(Store& store, const Record& values);

}  // namespace quorvane::ownOrganisation
