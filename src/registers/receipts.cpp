/*
 * Fetches what a receipt needs: one charge, from the table and key field its kind names, and the
 * issuing office.
 */
#include "registers/receipts.h"

#include "data/store.h"
#include "registers/own_organisation.h"

namespace quorvane::receipts {

StoreResult<std::optional<Record>> chargeByNumber(const Store& store, charges::Kind kind, const QString& number) {
  const charges::KindDef& k = charges::kind(kind);
  return store.first(Select(k.table).where(equals(k.key, number)));
}

StoreResult<Issuer> issuer(const Store& store) {
  auto found = ownOrganisation::load(store);
  if (!found) return found.error();
  if (!found.value()) return Issuer{};
  // Dereferences the record, so it must stay below the check for a missing one.
  const auto text = [&](const char* field) { return found.value()->value(QString::fromUtf8(field)).toString().trimmed(); };
  return Issuer{text("单位名称"), text("地址"), text("电话")};
}

}  // namespace quorvane::receipts
