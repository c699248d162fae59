// The server's errors by kind: a table of codes, then the codes the server really gives for a
// lock that waits too long, a missing right, a terminated connection and a missing database.
#include <gtest/gtest.h>
#include <poll.h>

#include <QRegularExpression>

#include "data/postgres/pg_errors.h"
#include "support/pg_cluster.h"

using namespace quorvane::postgres;
using namespace quorvane::test;

TEST(PgErrors, ClassifiesBySqlState) {
  struct Case {
    const char* state;
    bool usable;
    ServerFault fault;
  };
  const Case cases[] = {
      {"00000", true, ServerFault::None},           {"40001", true, ServerFault::Busy},
      {"40P01", true, ServerFault::Busy},           {"55P03", true, ServerFault::Busy},
      {"23505", true, ServerFault::Constraint},     {"23502", true, ServerFault::Constraint},
      {"53100", true, ServerFault::DiskFull},       {"58030", true, ServerFault::DiskFull},
      {"25006", true, ServerFault::ReadOnly},       {"42501", true, ServerFault::Permission},
      {"08006", true, ServerFault::ConnectionLost}, {"08001", false, ServerFault::ConnectionLost},
      {"57P01", false, ServerFault::ConnectionLost}, {"57P02", true, ServerFault::ConnectionLost},
      {"57P03", false, ServerFault::ConnectionLost}, {"28P01", false, ServerFault::LoginRefused},
      {"28000", false, ServerFault::LoginRefused},  {"3D000", false, ServerFault::NoDatabase},
      {"", false, ServerFault::ConnectionLost},     {"", true, ServerFault::Other},
      {"42P01", true, ServerFault::Other},          {"42P01", false, ServerFault::ConnectionLost},
      {"57014", true, ServerFault::Other},          {"22003", true, ServerFault::Other},
  };
  for (const Case& c : cases)
    EXPECT_EQ(classifySqlState(c.state, c.usable), c.fault) << c.state << (c.usable ? " usable" : " broken");
}

namespace {

ServerFault faultOf(PgConnection& c, const PGresult* r) {
  return classifySqlState(PQresultErrorField(r, PG_DIAG_SQLSTATE), PQstatus(c.get()) == CONNECTION_OK);
}

}  // namespace

using PgErrorsOnServer = PgTest;

TEST_F(PgErrorsOnServer, TheServersOwnErrorsFallIntoTheirKinds) {
  PgConnection& holder = db();
  PgConnection waiter(conninfo());
  ASSERT_TRUE(waiter.ok()) << waiter.error().toStdString();
  ASSERT_EQ(holder.run("CREATE TABLE t (a int); SET client_min_messages = warning; DROP ROLE IF EXISTS clerk; CREATE ROLE clerk"), "");
  ASSERT_EQ(holder.run("BEGIN; LOCK TABLE t"), "");

  // Another workstation holds the table: the wait ends after lock_timeout as busy.
  ASSERT_EQ(waiter.run("SET lock_timeout = '50ms'; BEGIN"), "");
  EXPECT_EQ(faultOf(waiter, waiter.exec("LOCK TABLE t").get()), ServerFault::Busy);
  ASSERT_EQ(waiter.run("ROLLBACK"), "");
  ASSERT_EQ(holder.run("COMMIT"), "");

  // A role without the right to the table.
  ASSERT_EQ(waiter.run("SET ROLE clerk"), "");
  EXPECT_EQ(faultOf(waiter, waiter.exec("SELECT * FROM t").get()), ServerFault::Permission);
  ASSERT_EQ(waiter.run("RESET ROLE"), "");

  // An administrator ends the connection: the next statement finds it lost.
  ASSERT_EQ(holder.rows("SELECT pg_terminate_backend($1)", {QByteArray::number(PQbackendPID(waiter.get()))}),
            (QVector<QStringList>{{"t"}}));
  EXPECT_EQ(faultOf(waiter, waiter.exec("SELECT 1").get()), ServerFault::ConnectionLost);

  // A refusal at connecting comes with no result to read a code from; asked for codes only,
  // libpq's message carries the server's SQLSTATE in place of its words.
  PGconn* absent = PQconnectStart(cluster().connectionString("no_such_office").toUtf8().constData());
  ASSERT_NE(absent, nullptr);
  PQsetErrorVerbosity(absent, PQERRORS_SQLSTATE);
  PostgresPollingStatusType poll = PGRES_POLLING_WRITING;
  while (poll != PGRES_POLLING_OK && poll != PGRES_POLLING_FAILED) {
    pollfd wait{PQsocket(absent), short(poll == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
    ::poll(&wait, 1, 5000);
    poll = PQconnectPoll(absent);
  }
  const QString message = QString::fromUtf8(PQerrorMessage(absent));
  PQfinish(absent);
  const QRegularExpressionMatch code = QRegularExpression("FATAL:  ([0-9A-Z]{5})").match(message);
  ASSERT_TRUE(code.hasMatch()) << message.toStdString();
  EXPECT_EQ(classifySqlState(code.captured(1).toLatin1(), false), ServerFault::NoDatabase) << message.toStdString();
}
