#include "data/postgres/pg_errors.h"

namespace quorvane::postgres {

ServerFault classifySqlState(QByteArrayView s, bool connectionUsable) {
  // Refusals at connecting leave the connection unusable too: they come first.
  if (s == "28000" || s == "28P01") return ServerFault::LoginRefused;  // invalid authorization, password
  if (s == "3D000") return ServerFault::NoDatabase;  // invalid_catalog_name
  if (!connectionUsable) return ServerFault::ConnectionLost;
  if (s.isEmpty()) return ServerFault::Other;
  if (s == "00000") return ServerFault::None;
  // serialization_failure, deadlock_detected, lock_not_available (lock_timeout, NOWAIT)
  if (s == "40001" || s == "40P01" || s == "55P03") return ServerFault::Busy;
  if (s.startsWith("23")) return ServerFault::Constraint;  // integrity constraint violation
  if (s == "53100" || s == "58030") return ServerFault::DiskFull;  // disk_full, io_error
  if (s == "25006") return ServerFault::ReadOnly;  // read_only_sql_transaction
  if (s == "42501") return ServerFault::Permission;  // insufficient_privilege
  // connection exceptions; admin_shutdown, crash_shutdown, cannot_connect_now
  if (s.startsWith("08") || s == "57P01" || s == "57P02" || s == "57P03") return ServerFault::ConnectionLost;
  return ServerFault::Other;
}

}  // namespace quorvane::postgres
