#pragma once
// One libpq connection to the server with the program's settings: the search path of its
// database's schema, UTF-8, ISO dates and the busy timeout as the wait for a lock. Statements
// are sent and their results awaited on the connection's socket, so that a wait for another
// workstation's lock is told (after about 100 ms) while it lasts.
#include <libpq-fe.h>

#include <QString>
#include <functional>
#include <memory>

#include "data/postgres/pg_errors.h"
#include "data/store_error.h"

namespace quorvane::postgres {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Where the connection string points, as messages name it.
struct ServerPlace {
  QString host;      // the server (a socket folder for a local one)
  QString database;
  QString user;
};

class Link {
 public:
  Link(QString conninfo, ServerPlace place, QString schema, int busyTimeoutMs, std::function<void()> waitBegins);
  ~Link();
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Connects (again, after a broken connection); None, or why not (Unreachable, LoginRefused,
  // or the fault of a setting refused), with detail() saying it in libpq's words.
  ServerFault connect();
  const ServerPlace& place() const { return place_; }
  bool connected() const;
  PGconn* get() const { return conn_; }
  // Counts the connections made, so that what was prepared on an earlier one is made again.
  int generation() const { return generation_; }
  bool inTransaction() const;

  // Sends the statement (prepared under `name` when given) and waits for its result, telling the
  // wait when it lasts; a null result when the connection failed.
  Result run(const char* text, int count, const char* const* values, const int* lengths, const int* formats,
             const char* preparedName = nullptr);
  // Statements without parameters, several in one round trip (separated by ";").
  Result runPlain(const char* text);
  // Waits for the result of what was sent; a null result when the connection broke.
  Result awaitResult();

  // The fault of a failed result (null: the connection broke).
  ServerFault faultOf(const PGresult* result) const;
  // The server's or libpq's own words for a failure (the connection's last one without a result).
  QString detail(const PGresult* result = nullptr) const;

 private:
  QString conninfo_;
  ServerPlace place_;
  QString schema_;
  int busyTimeoutMs_;
  std::function<void()> waitBegins_;
  PGconn* conn_ = nullptr;
  int generation_ = 0;
};

}  // namespace quorvane::postgres
