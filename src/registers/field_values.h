#pragma once
// The values of one field over a selection, in the selection's order. The lists read this way
// are short (estates, the buildings of one estate, code values), so they are read whole.
#include <QStringList>
#include <optional>

#include "data/query.h"
#include "data/store_error.h"

namespace quorvane {

class Store;

StoreResult<QStringList> fieldValues(const Store& store, const Select& selection, const QString& field);
// The row key of the first record of a selection, or nothing when none matches.
StoreResult<std::optional<qint64>> firstRowKey(const Store& store, const Select& selection);

}  // namespace quorvane
