#pragma once
// What a receipt reads: the charge by its number and the office's own details (the first
// record of tabbdwdy in roommanage).
#include <optional>

#include "data/record.h"
#include "data/store_error.h"
#include "registers/charges.h"

namespace quorvane {
class Store;
}

namespace quorvane::receipts {

// The charge of a kind with this number (with its "rowid"); none when no record has it.
StoreResult<std::optional<Record>> chargeByNumber(const Store& store, charges::Kind kind, const QString& number);

// The office that issues receipts. A blank name means no office is registered (the table holds
// no record, or its record has no name).
struct Issuer {
  QString name;
  QString address;
  QString phone;
  bool registered() const { return !name.isEmpty(); }
};
StoreResult<Issuer> issuer(const Store& store);

}  // namespace quorvane::receipts
