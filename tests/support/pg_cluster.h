#pragma once
// A database server of the tests' own: a temporary PostgreSQL 15 cluster made at the first use in
// a test program and removed at the end of its run. It listens on a socket in its own temporary
// folder only (no TCP port), trusts local connections and writes without fsync, so it starts in
// about a second and touches nothing outside that folder. initdb refuses root: under root (CI) the
// server runs as the system user `postgres` that Debian's package makes.
//
// A machine without the server makes every test that asks for it fail with the reason: the
// tests on the server never skip silently.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <memory>

namespace quorvane::test {

class PgConnection;

class PgCluster {
 public:
  // The run's one server, started at the first call.
  static PgCluster& shared();

  bool ok() const { return error_.isEmpty(); }
  const QString& error() const { return error_; }  // why the server is not there
  // The libpq connection string of one database of this server.
  QString connectionString(const QString& dbname = QStringLiteral("postgres")) const;
  // A new database for one test, empty or a copy of the template named; returns its name
  // (empty with error() set).
  QString newDatabase(const QString& templateName = {});
  // A new empty database for one test; returns its connection string (empty with error() set).
  QString freshDatabase();
  // Drops a database, ending the connections still open to it; the server's message when that
  // fails, empty otherwise.
  QString dropDatabase(const QString& name);
  // Stops the running server as an administrator does (its connections end) keeping its data,
  // and starts it again; each returns the failure, empty when done.
  QString shutDown();
  QString startUp();
  // Stops the server and removes its folder; done at the end of the run.
  void stop();

  ~PgCluster();

 private:
  PgCluster() = default;
  void start();
  void removeAbandoned();
  // Runs a server program from the PostgreSQL binaries, as `postgres` when this process is root.
  bool runServerTool(const QString& tool, const QStringList& args);
  // The connection to the `postgres` database that creates and drops the tests' databases,
  // made anew when the server was restarted.
  PgConnection* admin();

  std::unique_ptr<QTemporaryDir> dir_;
  QString socketDir_;
  QString dataDir_;
  QString error_;
  bool running_ = false;
  int databases_ = 0;
  std::unique_ptr<PgConnection> admin_;
};

using PgResult = std::unique_ptr<PGresult, decltype(&PQclear)>;

// One libpq connection for a test, closed with the object.
class PgConnection {
 public:
  explicit PgConnection(const QString& conninfo);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  bool ok() const;
  QString error() const;  // the connection's last error message
  PGconn* get() const { return conn_; }

  // Runs statements without parameters; the server's message when they fail, empty otherwise.
  QString run(const QString& sql);
  // One statement with text parameters (a null QByteArray is SQL NULL); binary marks the
  // parameters sent as raw bytes (bytea).
  PgResult exec(const QString& sql, const QVector<QByteArray>& params = {}, const QVector<bool>& binary = {});
  // The rows of a query as texts; a failed query adds a test failure and gives no rows.
  QVector<QStringList> rows(const QString& sql, const QVector<QByteArray>& params = {});

 private:
  PGconn* conn_ = nullptr;
};

// True when the result carries rows or a completed command.
bool succeeded(const PGresult* r);
// The rows of a result as texts (NULL as a null QString).
QVector<QStringList> textsOf(const PGresult* r);

// A test on the server: each test gets a new empty database of the run's server and a
// connection to it, dropped when the test ends; a server that is not there fails the test with
// the reason.
class PgTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  PgCluster& cluster() { return PgCluster::shared(); }
  PgConnection& db() { return *db_; }
  const QString& conninfo() const { return conninfo_; }
  const QString& databaseName() const { return name_; }

 private:
  QString name_;
  QString conninfo_;
  std::unique_ptr<PgConnection> db_;
};

}  // namespace quorvane::test
