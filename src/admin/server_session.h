#pragma once
// One libpq connection of quorvane-admin's own to the database server, for work that must happen
// in a single transaction across both schemas (the store keeps one connection per database):
// statements, COPY of rows in bulk, and reading a large result through a cursor in batches.
// Closing the connection rolls back a transaction left open.
#include <libpq-fe.h>

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <functional>
#include <memory>

#include "data/store_error.h"

namespace quorvane::admin {

class ServerSession {
 public:
  static StoreResult<std::unique_ptr<ServerSession>> connect(const QString& conninfo);
  ~ServerSession();
  ServerSession(const ServerSession&) = delete;
  ServerSession& operator=(const ServerSession&) = delete;

  // Runs statements that return no rows.
  StoreStatus run(const QString& sql);
  // False once the connection broke (the outcome of the last statement is then unknown).
  bool connected() const { return PQstatus(conn_) == CONNECTION_OK; }
  // The one value of a query (0 for NULL).
  StoreResult<qint64> number(const QString& sql);
  // COPY ... FROM STDIN: `next` appends lines in COPY's text form to the buffer it is given and
  // returns whether more follow; an error it returns aborts the COPY.
  StoreStatus copyIn(const QString& copySql, const std::function<StoreResult<bool>(QByteArray& lines)>& next);
  // The rows of one query with bound values (texts and whole numbers), each column as its text
  // (a null QVariant for NULL): for queries of few rows.
  StoreResult<QVector<QVariantList>> rows(const QString& query, const QVariantList& binds = {});
  // The rows of a query read through a cursor in batches (inside the open transaction); `row`
  // gets each row's columns in text form, nullptr for NULL.
  StoreStatus readRows(const QString& query, const std::function<void(const char* const* columns)>& row);

 private:
  explicit ServerSession(PGconn* conn) : conn_(conn) {}
  StoreError failure(const QString& doing, const PGresult* result = nullptr) const;

  PGconn* conn_;
};

}  // namespace quorvane::admin
