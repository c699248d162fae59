#include "registers/receipts.h"

#include "data/store.h"

namespace quorvane::receipts {
namespace {
const QString kOrganisation = QStringLiteral("tabbdwdy");
const QString kName = QStringLiteral("单位名称");
const QString kAddress = QStringLiteral("地址");
const QString kPhone = QStringLiteral("电话");
}  // namespace

StoreResult<std::optional<Record>> chargeByNumber(const Store& store, charges::Kind kind, const QString& number) {
  const charges::KindDef& k = charges::kind(kind);
  return store.first(Select(k.table).where(equals(k.key, number)));
}

StoreResult<Issuer> issuer(const Store& store) {
  auto found = store.firstValues(Select(kOrganisation).orderByRowid(), {kName, kAddress, kPhone});
  if (!found) return found.error();
  if (!found.value()) return Issuer{};
  const QVariantList& v = *found.value();
  return Issuer{v[0].toString().trimmed(), v[1].toString().trimmed(), v[2].toString().trimmed()};
}

}  // namespace quorvane::receipts
