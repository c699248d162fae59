/*
 * Wraps one libpq connection for the administration verbs. The session owns the connection from
 * connect to its destructor, and its methods run commands, fetch a number or whole rows, and
 * stream large tables in by COPY or out through a cursor. Server errors met by these methods pass
 * through failure, which sorts them by SQLSTATE into a StoreError. None of the methods opens a
 * transaction, so a caller that needs one sends BEGIN through run.
 */
#include "admin/server_session.h"

#include <QVector>

#include "data/postgres/pg_errors.h"

namespace quorvane::admin {
namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Result exec(PGconn* conn, const QString& sql) { return Result(PQexec(conn, sql.toUtf8().constData()), &PQclear); }

// PQexec can return null, for instance when memory runs out; PQresultStatus reports that as a
// fatal error, so null counts as failure here.
bool succeeded(const PGresult* r) {
  const ExecStatusType s = PQresultStatus(r);
  return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
}

// Rows per FETCH in readRows, which bounds how much of a table is in memory at once.
constexpr int kBatch = 5000;

}  // namespace

StoreResult<std::unique_ptr<ServerSession>> ServerSession::connect(const QString& conninfo) {
  PGconn* conn = PQconnectdb(conninfo.toUtf8().constData());
  if (PQstatus(conn) != CONNECTION_OK || PQsetClientEncoding(conn, "UTF8") != 0) {
    // The text belongs to the connection and must be copied before PQfinish. A connection that
    // failed to open still has to be finished.
    const QString why = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    PQfinish(conn);
    return StoreError{StoreError::Kind::CannotOpen, QStringLiteral("无法连接数据库服务器：%1").arg(why)};
  }
  return std::unique_ptr<ServerSession>(new ServerSession(conn));
}

ServerSession::~ServerSession() { PQfinish(conn_); }

StoreError ServerSession::failure(const QString& doing, const PGresult* result) const {
  const char* message = result ? PQresultErrorMessage(result) : nullptr;
  // A missing or empty result message falls back to the connection's last error, which is where a
  // broken connection is reported.
  const QString why = QString::fromUtf8(message && *message ? message : PQerrorMessage(conn_)).trimmed();
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  // The kinds an administrator acts on get a sentence of their own before the server's words.
  switch (postgres::classifySqlState(state ? QByteArrayView(state) : QByteArrayView(), connected())) {
    // Busy and DiskFull keep their own kinds for callers to act on; the remaining cases differ
    // only in their wording.
    case postgres::ServerFault::Busy:
      return StoreError{StoreError::Kind::Busy,
                        QStringLiteral("服务器上的数据表正被其它工作站使用，请在所有工作站退出程序后再试（%1）。").arg(why)};
    case postgres::ServerFault::ConnectionLost:
      return StoreError{StoreError::Kind::Other, QStringLiteral("%1时与数据库服务器的连接断开了：%2").arg(doing, why)};
    case postgres::ServerFault::Permission:
      return StoreError{StoreError::Kind::Other, QStringLiteral("%1时服务器拒绝了：登录的角色没有所需的权限（%2）。").arg(doing, why)};
    case postgres::ServerFault::DiskFull:
      return StoreError{StoreError::Kind::DiskFull, QStringLiteral("%1时服务器的磁盘已满或出错：%2").arg(doing, why)};
    default:
      return StoreError{StoreError::Kind::Other, QStringLiteral("%1时服务器报错：%2").arg(doing, why)};
  }
}

StoreStatus ServerSession::run(const QString& sql) {
  Result r = exec(conn_, sql);
  // Only the first 80 characters of the statement are quoted, to keep the message readable.
  if (!succeeded(r.get())) return failure(QStringLiteral("执行“%1”").arg(sql.left(80)), r.get());
  return done();
}

StoreResult<qint64> ServerSession::number(const QString& sql) {
  Result r = exec(conn_, sql);
  if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1)
    return failure(QStringLiteral("执行“%1”").arg(sql.left(80)), r.get());
  // An SQL NULL, such as sum() over no rows, counts as 0.
  return PQgetisnull(r.get(), 0, 0) ? 0 : QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong();
}

StoreResult<QVector<QVariantList>> ServerSession::rows(const QString& query, const QVariantList& binds) {
  QVector<QByteArray> values;
  QVector<const char*> pointers;
  // Binds travel as text, and the server works out their types. A null QVariant arrives as an
  // empty string, not as SQL NULL. The byte arrays must outlive the call, as only pointers to them
  // are passed.
  for (const QVariant& v : binds) values << v.toString().toUtf8();
  for (const QByteArray& v : values) pointers << v.constData();
  const QByteArray text = query.toUtf8();
  Result r(PQexecParams(conn_, text.constData(), int(pointers.size()), nullptr, pointers.constData(), nullptr, nullptr, 0), &PQclear);
  if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) return failure(QStringLiteral("读取"), r.get());
  QVector<QVariantList> out;
  for (int row = 0; row < PQntuples(r.get()); ++row) {
    QVariantList columns;
    for (int c = 0; c < PQnfields(r.get()); ++c)
      columns << (PQgetisnull(r.get(), row, c) ? QVariant() : QVariant(QString::fromUtf8(PQgetvalue(r.get(), row, c))));
    out << std::move(columns);
  }
  return out;
}

// Calls next repeatedly for a block of COPY lines. True asks for another call and false marks the
// last block, which is still sent if it holds anything. An error from next abandons the whole
// COPY.
StoreStatus ServerSession::copyIn(const QString& copySql, const std::function<StoreResult<bool>(QByteArray&)>& next) {
  Result start = exec(conn_, copySql);
  if (PQresultStatus(start.get()) != PGRES_COPY_IN) return failure(QStringLiteral("开始复制"), start.get());
  std::optional<StoreError> stopped;
  QByteArray lines;
  for (bool more = true; more;) {
    lines.clear();
    StoreResult<bool> produced = next(lines);
    if (!produced) {
      stopped = produced.error();
      break;
    }
    more = produced.value();
    if (!lines.isEmpty() && PQputCopyData(conn_, lines.constData(), int(lines.size())) != 1) break;
  }
  // A non-null message makes the server fail the COPY, so rows already sent are not kept; null
  // ends it normally.
  PQputCopyEnd(conn_, stopped ? "stopped by the sender" : nullptr);
  // The COPY's outcome, then the end of its results.
  Result end(PQgetResult(conn_), &PQclear);
  while (PGresult* rest = PQgetResult(conn_)) PQclear(rest);
  // The sender's error comes first, because the server's answer would only repeat that the copy
  // was stopped.
  if (stopped) return *stopped;
  if (!succeeded(end.get())) return failure(QStringLiteral("复制"), end.get());
  return done();
}

// Must run inside a transaction, since a cursor declared without WITH HOLD is refused outside one.
// The cursor name is fixed, so a second readRows cannot start from within the row callback.
StoreStatus ServerSession::readRows(const QString& query, const std::function<void(const char* const*)>& row) {
  if (StoreStatus s = run(QStringLiteral("DECLARE quorvane_admin_rows NO SCROLL CURSOR FOR ") + query); !s) return s;
  QVector<const char*> columns;
  for (;;) {
    Result batch = exec(conn_, QStringLiteral("FETCH FORWARD %1 FROM quorvane_admin_rows").arg(kBatch));
    if (PQresultStatus(batch.get()) != PGRES_TUPLES_OK) return failure(QStringLiteral("读取"), batch.get());
    const int rows = PQntuples(batch.get()), width = PQnfields(batch.get());
    columns.resize(width);
    for (int r = 0; r < rows; ++r) {
      // The pointers lead into the current batch and die with it, so the callback must copy what
      // it wants to keep. SQL NULL is a null pointer, distinct from an empty string.
      for (int c = 0; c < width; ++c) columns[c] = PQgetisnull(batch.get(), r, c) ? nullptr : PQgetvalue(batch.get(), r, c);
      row(columns.constData());
    }
    // A short batch is the last: 12,000 rows arrive as 5,000, 5,000 and 2,000, while exactly
    // 10,000 take a third, empty fetch.
    if (rows < kBatch) break;
  }
  return run(QStringLiteral("CLOSE quorvane_admin_rows"));
}

}  // namespace quorvane::admin
