/*
 * Runs a throwaway PostgreSQL server and hands out databases on it. The first call of shared()
 * creates the folder, clears leftovers of dead runs, runs initdb, appends the settings and starts
 * the server; an exit handler stops it and deletes the folder. freshDatabase then gives a
 * connection string, which serverProgramFolder writes to a server.ini and connectionOf reads back.
 * The server tools go through runServerTool, which needs the temporary folder to exist.
 */
#include "support/server_cluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>

#include "data/postgres/server_ini.h"

namespace quorvane::bench {
namespace {

const QString kBinaries = QStringLiteral("/usr/lib/postgresql/15/bin");
const QString kServerUser = QStringLiteral("postgres");
constexpr int kPort = 5432;  // names the socket file only

// Enough shared buffers for 1,000,000 charges and their indexes to stay in the server's cache, as
// the files stay in the system's cache. QUORVANE_BENCH_FSYNC=1 keeps the server's durable
// defaults (each commit waits for the disk, as the files' commits do).
QString serverSettings(const QString& socketDir) {
  // Only the value 1 turns durability on; unset, or any other number, leaves all three settings
  // off.
  const QString durable = qEnvironmentVariableIntValue("QUORVANE_BENCH_FSYNC") == 1 ? QStringLiteral("on") : QStringLiteral("off");
  return QStringLiteral(
             "\n# Temporary cluster of a benchmark run\n"
             "listen_addresses = ''\n"
             "unix_socket_directories = '%1'\n"
             "port = %2\n"
             "fsync = %3\n"
             "full_page_writes = %3\n"
             "synchronous_commit = %3\n"
             "shared_buffers = 512MB\n"
             "max_wal_size = 4GB\n"
             "log_min_messages = warning\n")
      .arg(socketDir)
      .arg(kPort)
      .arg(durable);
}

// The exit handler can capture nothing, so it finds the server through this pointer, set only once
// start() has succeeded.
BenchServer* started = nullptr;
const QString kFolderPattern = QStringLiteral("quorvane-bench-pg-");
const QString kOwnerFile = QStringLiteral("/owner.pid");  // the benchmark program the server belongs to

}  // namespace

BenchServer& BenchServer::shared() {
  // The static's initializer runs once, so later calls return the same server. The object is never
  // deleted: the exit handler, not the destructor, stops it.
  static BenchServer* server = [] {
    auto* s = new BenchServer;
    s->start();
    started = s;
    // Stopped when the program ends, whichever way main returns.
    std::atexit([] {
      if (started) started->stop();
    });
    return s;
  }();
  return *server;
}

BenchServer::~BenchServer() { stop(); }

// Returns true only if the tool started, ended normally within two minutes and exited with 0.
// Standard error is merged into the output, so a caller's failure message can show the reason.
bool BenchServer::runServerTool(const QString& tool, const QStringList& args, QString* output) {
  QString program = kBinaries + QLatin1Char('/') + tool;
  QStringList arguments = args;
  if (::geteuid() == 0) {
    // Under root the command becomes "runuser -u postgres -- <tool> <args>"; the "--" keeps the
    // tool's own options from being read by runuser.
    arguments = QStringList{QStringLiteral("-u"), kServerUser, QStringLiteral("--"), program} + args;
    program = QStandardPaths::findExecutable(QStringLiteral("runuser"), {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
  }
  QProcess p;
  p.setWorkingDirectory(dir_->path());  // the server user may not enter the caller's folder
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, arguments);
  const bool finished = p.waitForStarted() && p.waitForFinished(120000);
  const QString out = QString::fromLocal8Bit(p.readAll());
  if (output) *output = out;
  return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A run that ended by a fatal error (qFatal aborts, so nothing runs at exit) leaves its server
// running: the next run stops the servers whose program is gone and removes their folders.
void BenchServer::removeAbandoned() {
  const QDir temp(QDir::tempPath());
  for (const QString& name : temp.entryList({kFolderPattern + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString folder = temp.filePath(name);
    QFile owner(folder + kOwnerFile);
    // A folder without an owner file is passed over. That includes this run's own, because start()
    // writes the file only after this sweep.
    if (!owner.open(QIODevice::ReadOnly)) continue;
    const pid_t pid = pid_t(owner.readAll().trimmed().toLong());
    // Signal 0 only tests whether the process exists. ESRCH alone means it is gone; EPERM means it
    // lives under another user. Unreadable text parses to 0 and is skipped, since kill() takes 0
    // and negative numbers as process groups.
    if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    // The "-w" makes pg_ctl wait for the server to end before its folder is deleted. Immediate
    // mode skips the clean shutdown, which is enough for data about to be removed.
    if (QFile::exists(folder + QStringLiteral("/data/postmaster.pid")))
      runServerTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), folder + QStringLiteral("/data"), QStringLiteral("-m"),
                                               QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    QDir(folder).removeRecursively();
  }
}

void BenchServer::start() {
  dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + kFolderPattern + QStringLiteral("XXXXXX"));
  if (!dir_->isValid()) qFatal("no temporary folder for the bench server");
  removeAbandoned();
  QFile owner(dir_->path() + kOwnerFile);
  if (!owner.open(QIODevice::WriteOnly) || owner.write(QByteArray::number(qint64(::getpid()))) < 0)
    qFatal("cannot write %s", qPrintable(owner.fileName()));
  owner.close();
  dataDir_ = dir_->filePath(QStringLiteral("data"));
  // The folder must change hands before initdb, which runs as the server user and creates the data
  // directory inside it.
  if (::geteuid() == 0) {
    const passwd* pw = ::getpwnam(kServerUser.toLocal8Bit().constData());
    if (!pw || ::chown(QFile::encodeName(dir_->path()).constData(), pw->pw_uid, pw->pw_gid) != 0)
      qFatal("the bench server needs the system user %s (Debian's postgresql-15 package)", qPrintable(kServerUser));
  }
  QString out;
  if (!runServerTool(QStringLiteral("initdb"), {QStringLiteral("-D"), dataDir_, QStringLiteral("-U"), kServerUser,
                                                 QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=reject"),
                                                 QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
                                                 QStringLiteral("-N")},
                     &out))
    qFatal("initdb failed: %s", qPrintable(out));
  // Appended because the last entry for a setting in postgresql.conf wins, so these override what
  // initdb wrote.
  QFile conf(dataDir_ + QStringLiteral("/postgresql.conf"));
  if (!conf.open(QIODevice::Append | QIODevice::Text) || conf.write(serverSettings(dir_->path()).toUtf8()) < 0)
    qFatal("cannot write %s", qPrintable(conf.fileName()));
  // Closing flushes the settings to the file before the server reads it.
  conf.close();
  if (!runServerTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataDir_, QStringLiteral("-l"),
                                                 dir_->filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                                                 QStringLiteral("start")},
                     &out))
    qFatal("the bench server did not start: %s", qPrintable(out));
  running_ = true;
}

// Can be called repeatedly: the flag lets pg_ctl run once, and resetting an empty dir_ does
// nothing. The folder goes last, since runServerTool works in it. Afterwards connectionString must
// not be called, as it reads dir_.
void BenchServer::stop() {
  if (running_) {
    running_ = false;
    runServerTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataDir_, QStringLiteral("-m"), QStringLiteral("immediate"),
                                             QStringLiteral("-w"), QStringLiteral("stop")});
  }
  dir_.reset();
}

// A host that is an absolute path makes libpq use the Unix socket in that folder, and the port
// selects the socket file there.
QString BenchServer::connectionString(const QString& dbname) const {
  return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(dir_->path()).arg(kPort).arg(kServerUser, dbname);
}

// The name goes into the SQL unquoted, so it must be a plain lower-case identifier such as
// charges_1000: PostgreSQL would fold capitals, and the returned string would then name another
// database. A name already in use ends the run.
QString BenchServer::freshDatabase(const QString& name) {
  PGconn* admin = PQconnectdb(connectionString(QStringLiteral("postgres")).toUtf8().constData());
  PGresult* r = PQexec(admin, QStringLiteral("CREATE DATABASE %1").arg(name).toUtf8().constData());
  const bool made = PQresultStatus(r) == PGRES_COMMAND_OK;
  // Copied before PQfinish, which frees the connection's message. A failed connection also ends up
  // here, because PQexec then yields no successful result.
  const QString error = QString::fromUtf8(PQerrorMessage(admin));
  PQclear(r);
  PQfinish(admin);
  if (!made) qFatal("cannot create database %s: %s", qPrintable(name), qPrintable(error));
  return connectionString(name);
}

// Any folder of the same name is deleted first, as the server's socket folder differs from run to
// run. Returns the program folder; the store opens its database subfolder.
QString serverProgramFolder(const QString& name, const QString& connection) {
  const QString folder = QDir::tempPath() + QStringLiteral("/quorvane-bench-server-") + name;
  QDir(folder).removeRecursively();
  if (!postgres::writeServerIni(folder + QStringLiteral("/database"), connection)) qFatal("cannot write server.ini in %s", qPrintable(folder));
  return folder;
}

// Expects the database folder itself, not the program folder above it.
QString connectionOf(const QString& databaseFolder) {
  auto connection = postgres::readServerIni(postgres::serverIniPath(databaseFolder));
  if (!connection) qFatal("%s", qPrintable(connection.error().message));
  return connection.value();
}

}  // namespace quorvane::bench
