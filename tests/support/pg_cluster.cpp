#include "support/pg_cluster.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace quorvane::test {
namespace {

const QString kBinaries = QStringLiteral("/usr/lib/postgresql/15/bin");
const QString kServerUser = QStringLiteral("postgres");
constexpr int kPort = 5432;  // names the socket file only: the server opens no TCP port
constexpr int kToolTimeoutMs = 60000;
const QString kFolderPattern = QStringLiteral("quorvane-pg-");
const QString kOwnerFile = QStringLiteral("/owner.pid");  // the test program the server belongs to

// Settings of a throw-away server: its own socket folder only, no durability, little memory
// (several test programs may each run one at the same time).
QString serverSettings(const QString& socketDir) {
  return QStringLiteral(
             "\n# Temporary cluster of the tests\n"
             "listen_addresses = ''\n"
             "unix_socket_directories = '%1'\n"
             "port = %2\n"
             "fsync = off\n"
             "synchronous_commit = off\n"
             "full_page_writes = off\n"
             "shared_buffers = 32MB\n"
             "max_connections = 30\n"
             "log_min_messages = warning\n")
      .arg(socketDir)
      .arg(kPort);
}

// The server is stopped when the test program's run ends, after its last test.
PgCluster* startedCluster = nullptr;

class StopAtEnd : public ::testing::Environment {
 public:
  void TearDown() override {
    if (startedCluster) startedCluster->stop();
  }
};
[[maybe_unused]] const ::testing::Environment* const stopAtEnd = ::testing::AddGlobalTestEnvironment(new StopAtEnd);

}  // namespace

PgCluster& PgCluster::shared() {
  static PgCluster* cluster = [] {
    auto* c = new PgCluster;
    c->start();
    startedCluster = c;
    return c;
  }();
  return *cluster;
}

PgCluster::~PgCluster() { stop(); }

bool PgCluster::runServerTool(const QString& tool, const QStringList& args) {
  QString program = kBinaries + QLatin1Char('/') + tool;
  QStringList arguments = args;
  if (::geteuid() == 0) {
    const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"), {"/usr/sbin", "/sbin", "/usr/bin", "/bin"});
    if (runuser.isEmpty()) {
      error_ = QStringLiteral("runuser is missing: the server cannot run as %1").arg(kServerUser);
      return false;
    }
    arguments = QStringList{QStringLiteral("-u"), kServerUser, QStringLiteral("--"), program} + args;
    program = runuser;
  }
  QProcess p;
  p.setWorkingDirectory(dir_ ? dir_->path() : QDir::tempPath());  // the server user may not enter the test's own folder
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, arguments);
  const bool finished = p.waitForStarted() && p.waitForFinished(kToolTimeoutMs);
  const QString out = QString::fromLocal8Bit(p.readAll());
  if (finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
  error_ = QStringLiteral("%1 failed (%2): %3").arg(tool, p.errorString(), out.trimmed());
  return false;
}

// A test program killed before the end of its run (a crash, SIGKILL, a closed pipe) leaves its
// server running: the next start stops the servers whose test program is gone and removes them.
void PgCluster::removeAbandoned() {
  const QDir temp(QDir::tempPath());
  for (const QString& name : temp.entryList({kFolderPattern + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString folder = temp.filePath(name);
    QFile owner(folder + kOwnerFile);
    if (!owner.open(QIODevice::ReadOnly)) continue;  // still being made, or not one of ours
    const pid_t pid = pid_t(owner.readAll().trimmed().toLong());
    if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    if (QFileInfo::exists(folder + QStringLiteral("/data/postmaster.pid")))
      runServerTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), folder + QStringLiteral("/data"), QStringLiteral("-m"),
                                               QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
    QDir(folder).removeRecursively();
  }
  error_.clear();  // a failed stop of a stale server is no reason to fail this run
}

void PgCluster::start() {
  if (!QFileInfo(kBinaries + QStringLiteral("/initdb")).isExecutable()) {
    error_ = QStringLiteral("PostgreSQL 15 is not installed (%1/initdb is missing): run scripts/install-deps.sh").arg(kBinaries);
    return;
  }
  removeAbandoned();
  dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + kFolderPattern + QStringLiteral("XXXXXX"));
  if (!dir_->isValid()) {
    error_ = QStringLiteral("no temporary folder for the server: %1").arg(dir_->errorString());
    return;
  }
  QFile owner(dir_->path() + kOwnerFile);
  if (!owner.open(QIODevice::WriteOnly) || owner.write(QByteArray::number(qint64(::getpid()))) < 0) {
    error_ = QStringLiteral("cannot write %1").arg(owner.fileName());
    return;
  }
  owner.close();
  socketDir_ = dir_->path();
  dataDir_ = dir_->filePath(QStringLiteral("data"));
  if (::geteuid() == 0) {
    // The folder belongs to the server user; root's client reaches the socket in it all the same.
    const passwd* pw = ::getpwnam(kServerUser.toLocal8Bit().constData());
    if (!pw) {
      error_ = QStringLiteral("the system user %1 is missing (made by Debian's postgresql-15 package)").arg(kServerUser);
      return;
    }
    if (::chown(QFile::encodeName(socketDir_).constData(), pw->pw_uid, pw->pw_gid) != 0) {
      error_ = QStringLiteral("cannot give %1 to %2").arg(socketDir_, kServerUser);
      return;
    }
  }
  // -N: no fsync of the new files; trust for local (socket) connections, nothing else accepted.
  if (!runServerTool(QStringLiteral("initdb"), {QStringLiteral("-D"), dataDir_, QStringLiteral("-U"), kServerUser,
                                                 QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=reject"),
                                                 QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
                                                 QStringLiteral("-N")}))
    return;
  QFile conf(dataDir_ + QStringLiteral("/postgresql.conf"));
  if (!conf.open(QIODevice::Append | QIODevice::Text) || conf.write(serverSettings(socketDir_).toUtf8()) < 0) {
    error_ = QStringLiteral("cannot write %1").arg(conf.fileName());
    return;
  }
  conf.close();
  if (QString failed = startUp(); !failed.isEmpty()) {
    error_ = failed;
    QFile l(socketDir_ + QStringLiteral("/server.log"));
    if (l.open(QIODevice::ReadOnly)) error_ += QStringLiteral("\nserver log:\n") + QString::fromUtf8(l.readAll());
    return;
  }
  running_ = true;
}

QString PgCluster::connectionString(const QString& dbname) const {
  return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(socketDir_).arg(kPort).arg(kServerUser, dbname);
}

PgConnection* PgCluster::admin() {
  if (!admin_ || PQstatus(admin_->get()) != CONNECTION_OK) admin_ = std::make_unique<PgConnection>(connectionString());
  return admin_.get();
}

QString PgCluster::newDatabase(const QString& templateName) {
  if (!ok()) return {};
  const QString name = QStringLiteral("quorvane_%1").arg(++databases_);
  PgConnection* c = admin();
  // A copy of a template is a copy of its files: far cheaper than making the tables anew.
  const QString sql = templateName.isEmpty()
                          ? QStringLiteral("CREATE DATABASE %1").arg(name)
                          : QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, templateName);
  const QString failed = c->ok() ? c->run(sql) : c->error();
  if (!failed.isEmpty()) {
    error_ = QStringLiteral("cannot create database %1: %2").arg(name, failed);
    return {};
  }
  return name;
}

QString PgCluster::freshDatabase() {
  const QString name = newDatabase();
  return name.isEmpty() ? QString() : connectionString(name);
}

QString PgCluster::dropDatabase(const QString& name) {
  PgConnection* c = admin();
  if (!c->ok()) return c->error();
  return c->run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

QString PgCluster::shutDown() {
  admin_.reset();
  // Fast: the server ends its connections (rolling back what they had begun) and stops.
  if (!runServerTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataDir_, QStringLiteral("-m"), QStringLiteral("fast"),
                                                QStringLiteral("-w"), QStringLiteral("stop")}))
    return std::exchange(error_, QString());
  return {};
}

QString PgCluster::startUp() {
  if (!runServerTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataDir_, QStringLiteral("-l"),
                                                socketDir_ + QStringLiteral("/server.log"), QStringLiteral("-w"),
                                                QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("start")}))
    return std::exchange(error_, QString());
  return {};
}

void PgCluster::stop() {
  admin_.reset();
  if (running_) {
    running_ = false;
    // Immediate: the cluster is thrown away, so nothing needs to be written out first.
    runServerTool(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), dataDir_, QStringLiteral("-m"), QStringLiteral("immediate"),
                                             QStringLiteral("-w"), QStringLiteral("stop")});
  }
  dir_.reset();  // removes the folder with the data and the socket
}

bool succeeded(const PGresult* r) {
  const ExecStatusType s = PQresultStatus(r);
  return r && (s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK);
}

QVector<QStringList> textsOf(const PGresult* r) {
  QVector<QStringList> out;
  for (int row = 0; row < PQntuples(r); ++row) {
    QStringList cells;
    for (int c = 0; c < PQnfields(r); ++c) cells << (PQgetisnull(r, row, c) ? QString() : QString::fromUtf8(PQgetvalue(r, row, c)));
    out << cells;
  }
  return out;
}

PgConnection::PgConnection(const QString& conninfo) : conn_(PQconnectdb(conninfo.toUtf8().constData())) {}

PgConnection::~PgConnection() { PQfinish(conn_); }

bool PgConnection::ok() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

QString PgConnection::error() const { return QString::fromUtf8(PQerrorMessage(conn_)).trimmed(); }

QString PgConnection::run(const QString& sql) {
  PgResult r(PQexec(conn_, sql.toUtf8().constData()), &PQclear);
  return succeeded(r.get()) ? QString() : error();
}

PgResult PgConnection::exec(const QString& sql, const QVector<QByteArray>& params, const QVector<bool>& binary) {
  QVector<const char*> values;
  QVector<int> lengths, formats;
  for (int i = 0; i < params.size(); ++i) {
    values << (params[i].isNull() ? nullptr : params[i].constData());
    lengths << int(params[i].size());
    formats << (i < binary.size() && binary[i] ? 1 : 0);
  }
  return PgResult(PQexecParams(conn_, sql.toUtf8().constData(), int(params.size()), nullptr, values.constData(),
                               lengths.constData(), formats.constData(), 0),
                  &PQclear);
}

QVector<QStringList> PgConnection::rows(const QString& sql, const QVector<QByteArray>& params) {
  PgResult r = exec(sql, params);
  if (!succeeded(r.get())) {
    ADD_FAILURE() << sql.toStdString() << ": " << error().toStdString();
    return {};
  }
  return textsOf(r.get());
}

void PgTest::SetUp() {
  ASSERT_TRUE(cluster().ok()) << cluster().error().toStdString();
  name_ = cluster().newDatabase();
  ASSERT_FALSE(name_.isEmpty()) << cluster().error().toStdString();
  conninfo_ = cluster().connectionString(name_);
  db_ = std::make_unique<PgConnection>(conninfo_);
  ASSERT_TRUE(db_->ok()) << db_->error().toStdString();
}

void PgTest::TearDown() {
  db_.reset();
  if (!name_.isEmpty()) {
    EXPECT_EQ(cluster().dropDatabase(name_), "");
  }
}

}  // namespace quorvane::test
