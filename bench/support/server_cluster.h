#pragma once
// The database server of a benchmark run: a temporary PostgreSQL 15 cluster made at the first use
// and removed when the program ends. It listens on a socket in its own temporary folder only (no
// TCP port) and trusts local connections. Its durability settings are the server's defaults
// except fsync, full_page_writes and synchronous_commit, which are off unless
// QUORVANE_BENCH_FSYNC=1: a commit then costs what the server and the client do, not what this
// machine's disk does, so a ratio to libpq direct shows the program's own cost (both sides of
// every ratio run on the same server). initdb refuses
// root: under root the server runs as the system user `postgres` of Debian's package.
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

namespace quorvane::bench {

class BenchServer {
 public:
  // The run's one server, started at the first call; a server that cannot start ends the run
  // with the reason.
  static BenchServer& shared();
  // A new empty database of the server; its libpq connection string.
  QString freshDatabase(const QString& name);
  QString connectionString(const QString& dbname) const;
  ~BenchServer();

 private:
  BenchServer() = default;
  void start();
  void stop();
  void removeAbandoned();
  bool runServerTool(const QString& tool, const QStringList& args, QString* output = nullptr);

  std::unique_ptr<QTemporaryDir> dir_;
  QString dataDir_;
  bool running_ = false;
};

// A program folder (its database/ holding a server.ini) whose store works on the database of
// the bench server named by the connection string.
QString serverProgramFolder(const QString& name, const QString& connection);
// The connection string the server.ini of a database folder names.
QString connectionOf(const QString& databaseFolder);

}  // namespace quorvane::bench
