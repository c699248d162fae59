#include "data/postgres/pg_count.h"

#include <poll.h>

#include <QElapsedTimer>
#include <cerrno>

#include "data/postgres/pg_messages.h"
#include "data/postgres/pg_statement.h"

namespace quorvane::postgres {
namespace {

// A unit of a count's work (about a thousand of the files' steps) taken as this much time.
constexpr qint64 kNanosecondsPerUnit = 5000;
constexpr int kAskEveryMs = 10;
constexpr int kCancelAgainAfterMs = 100;

}  // namespace

void PgSeparateCount::cancel() {
  // A request that reaches the server before its process has begun the statement is dropped, so
  // the request is repeated until the statement ends; otherwise a count no longer wanted could
  // run to its end and hold the connection for the next one.
  PGconn* conn = link_.get();
  if (PGcancel* c = PQgetCancel(conn)) {
    char why[256];
    while (PQisBusy(conn)) {
      PQcancel(c, why, sizeof why);
      pollfd socket{PQsocket(conn), POLLIN, 0};
      const int ready = ::poll(&socket, 1, kCancelAgainAfterMs);
      if ((ready < 0 && errno != EINTR) || (ready > 0 && !PQconsumeInput(conn))) break;
    }
    PQfreeCancel(c);
  }
  while (PGresult* r = PQgetResult(conn)) PQclear(r);
}

StoreResult<std::optional<qint64>> PgSeparateCount::count(const QString& sql, const QVariantList& binds, int units,
                                                          const std::function<bool()>& stillWanted) {
  for (int attempt = 0;; ++attempt) {
    if (!link_.connected())
      if (ServerFault f = link_.connect(); f != ServerFault::None)
        return serverError(f, link_.place(), link_.detail(), AfterLoss::NothingChanged);
    const ServerStatement st = renderStatement(sql);
    const ServerParams params(binds, st.forms);
    PGconn* conn = link_.get();
    if (PQsendQueryParams(conn, st.text.constData(), params.count(), nullptr, params.values(), params.lengths(), params.formats(),
                          0)) {
      QElapsedTimer since;
      since.start();
      const qint64 allowedNs = units < 0 ? -1 : qint64(units) * kNanosecondsPerUnit;
      bool lost = false;
      while (PQisBusy(conn)) {
        if (!stillWanted() || (allowedNs >= 0 && since.nsecsElapsed() > allowedNs)) {
          cancel();
          return std::optional<qint64>();
        }
        pollfd socket{PQsocket(conn), POLLIN, 0};
        const int ready = ::poll(&socket, 1, kAskEveryMs);
        if ((ready < 0 && errno != EINTR) || (ready > 0 && !PQconsumeInput(conn))) {
          lost = true;
          break;
        }
      }
      if (!lost) {
        Result r = link_.awaitResult();
        if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK && PQntuples(r.get()) > 0)
          return std::optional<qint64>(QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong());
        const ServerFault f = link_.faultOf(r.get());
        if (f != ServerFault::ConnectionLost) return serverError(f, link_.place(), link_.detail(r.get()), AfterLoss::NothingChanged);
      }
    }
    // A count only reads: tried once more on a new connection.
    if (attempt > 0 || link_.connect() != ServerFault::None)
      return serverError(ServerFault::ConnectionLost, link_.place(), link_.detail(), AfterLoss::NothingChanged);
  }
}

}  // namespace quorvane::postgres
