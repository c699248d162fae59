#include "data/postgres/pg_link.h"

#include <poll.h>

#include <QElapsedTimer>
#include <cerrno>

#include "data/query.h"

namespace quorvane::postgres {
namespace {

// A statement waiting this long tells the store it waits for a lock (the busy cursor).
constexpr int kWaitToldAfterMs = 100;

}  // namespace

Link::Link(QString conninfo, ServerPlace place, QString schema, int busyTimeoutMs, std::function<void()> waitBegins)
    : conninfo_(std::move(conninfo)),
      place_(std::move(place)),
      schema_(std::move(schema)),
      busyTimeoutMs_(busyTimeoutMs),
      waitBegins_(std::move(waitBegins)) {}

Link::~Link() {
  if (conn_) PQfinish(conn_);
}

bool Link::connected() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

bool Link::inTransaction() const {
  if (!conn_) return false;
  const PGTransactionStatusType s = PQtransactionStatus(conn_);
  return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

ServerFault Link::connect() {
  if (conn_) PQfinish(std::exchange(conn_, nullptr));
  // The program's defaults come before the connection string, so that its own settings win: a
  // server that does not answer is told within seconds, and a network gone quiet is noticed by
  // keep-alives. The encoding comes after it: the program reads and writes UTF-8.
  const QByteArray info = conninfo_.toUtf8();
  const char* const keys[] = {"connect_timeout", "keepalives_idle", "keepalives_interval", "keepalives_count", "application_name",
                              "dbname", "client_encoding", nullptr};
  const char* const values[] = {"10", "30", "10", "3", "quorvane", info.constData(), "UTF8", nullptr};
  conn_ = PQconnectdbParams(keys, values, 1);
  if (PQstatus(conn_) != CONNECTION_OK) {
    if (PQconnectionNeedsPassword(conn_)) return ServerFault::LoginRefused;
    // A server that answers refused this login or database; otherwise none was reached.
    return PQpingParams(keys, values, 1) == PQPING_OK ? ServerFault::LoginRefused : ServerFault::Unreachable;
  }
  const QByteArray settings = QStringLiteral("SET search_path TO %1; SET DateStyle TO ISO; SET lock_timeout TO %2")
                                  .arg(quoteName(schema_))
                                  .arg(busyTimeoutMs_)
                                  .toUtf8();
  Result r(PQexec(conn_, settings.constData()), PQclear);
  if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) return faultOf(r.get());
  ++generation_;
  return ServerFault::None;
}

Result Link::run(const char* text, int count, const char* const* values, const int* lengths, const int* formats,
                 const char* preparedName) {
  if (!conn_) return Result(nullptr, PQclear);
  const int sent = preparedName ? PQsendQueryPrepared(conn_, preparedName, count, values, lengths, formats, 0)
                                : PQsendQueryParams(conn_, text, count, nullptr, values, lengths, formats, 0);
  if (!sent) return Result(nullptr, PQclear);
  return awaitResult();
}

Result Link::runPlain(const char* text) {
  if (!conn_ || !PQsendQuery(conn_, text)) return Result(nullptr, PQclear);
  return awaitResult();
}

Result Link::awaitResult() {
  QElapsedTimer since;
  since.start();
  bool told = false;
  while (PQisBusy(conn_)) {
    pollfd socket{PQsocket(conn_), POLLIN, 0};
    const int timeout = told ? 1000 : int(qMax<qint64>(0, kWaitToldAfterMs - since.elapsed()));
    const int ready = ::poll(&socket, 1, timeout);
    if (ready < 0 && errno != EINTR) return Result(nullptr, PQclear);
    if (ready == 0) {
      if (!told && since.elapsed() >= kWaitToldAfterMs) {
        told = true;
        if (waitBegins_) waitBegins_();
      }
      continue;
    }
    if (ready > 0 && !PQconsumeInput(conn_)) return Result(nullptr, PQclear);
  }
  // The first failure counts; otherwise the last result. A copy hands over at once.
  Result kept(nullptr, PQclear);
  while (PGresult* r = PQgetResult(conn_)) {
    const ExecStatusType s = PQresultStatus(r);
    if (s == PGRES_COPY_IN || s == PGRES_COPY_OUT) {
      kept.reset(r);
      break;
    }
    if (kept && PQresultStatus(kept.get()) == PGRES_FATAL_ERROR) PQclear(r);
    else kept.reset(r);
  }
  if (!kept) return Result(nullptr, PQclear);
  return kept;
}

ServerFault Link::faultOf(const PGresult* result) const {
  const bool usable = conn_ && PQstatus(conn_) == CONNECTION_OK;
  if (!result) return usable ? ServerFault::Other : ServerFault::ConnectionLost;
  const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
  return classifySqlState(state ? QByteArrayView(state) : QByteArrayView(), usable);
}

QString Link::detail(const PGresult* result) const {
  const char* text = result ? PQresultErrorMessage(result) : nullptr;
  if (!text || !*text) text = conn_ ? PQerrorMessage(conn_) : "";
  return QString::fromUtf8(text).simplified();  // libpq's lines as one
}

}  // namespace quorvane::postgres
