#include "registers/operators.h"

#include "data/store.h"

namespace quorvane::operators {

StoreResult<QVector<Listed>> listed(const Store& store) {
  QVector<Listed> list;
  for (int level = 1; level <= 4; ++level) {
    Select s(kTable);
    s.where(equals(kLevel, QString::number(level))).orderByText(kName);
    if (level == 1) s.limit(1);
    auto found = store.select(s);
    if (!found) return found.error();
    for (const Record& r : found.value()) list << Listed{r.value(kName).toString(), level};
    if (level == 1 && found.value().isEmpty()) list << Listed{QString(), 1};
  }
  return list;
}

StoreResult<bool> none(const Store& store) {
  auto n = store.count(Select(kTable));
  if (!n) return n.error();
  return n.value() == 0;
}

StoreResult<std::optional<Record>> byName(const Store& store, const QString& name) {
  return store.first(Select(kTable).where(equals(kName, name)));
}

}  // namespace quorvane::operators
