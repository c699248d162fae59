#pragma once
// A grid's count on a connection of its own to the server, opened at its first count. A count
// no longer wanted, or past the work allowed to it (its units, taken as time), is cancelled on
// the server.
#include "data/engine.h"
#include "data/postgres/pg_link.h"

namespace quorvane::postgres {

class PgSeparateCount final : public SeparateCount {
 public:
  PgSeparateCount(QString conninfo, ServerPlace place, QString schema, int busyTimeoutMs)
      : link_(std::move(conninfo), std::move(place), std::move(schema), busyTimeoutMs, {}) {}
  StoreResult<std::optional<qint64>> count(const QString& sql, const QVariantList& binds, int units,
                                           const std::function<bool()>& stillWanted) override;

 private:
  // Cancels the statement on the server and reads what is left of it.
  void cancel();
  Link link_;
};

}  // namespace quorvane::postgres
