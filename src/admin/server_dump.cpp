#include "admin/server_dump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "admin/folder_lock.h"
#include "admin/server_session.h"
#include "data/postgres/server_ini.h"

namespace quorvane::admin {
namespace {

StoreError failed(const QString& what, StoreError::Kind kind = StoreError::Kind::Other) { return StoreError{kind, what}; }

struct Ran {
  bool started = false;
  int exitCode = -1;
  QString errors;  // what the program wrote to its error output
};

// Runs a client program to its end; it never waits for a password typed at a terminal.
Ran runClient(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.setProgram(program);
  p.setArguments(QStringList{QStringLiteral("--no-password")} + arguments);
  p.setStandardInputFile(QProcess::nullDevice());
  // A server that does not answer is told within seconds, as the program's own connections do,
  // rather than holding the daily backup at shutdown; a connect_timeout of server.ini wins.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  if (!environment.contains(QStringLiteral("PGCONNECT_TIMEOUT"))) environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
  p.setProcessEnvironment(environment);
  p.start();
  Ran ran;
  ran.started = p.waitForStarted(-1);
  if (!ran.started) return ran;
  p.waitForFinished(-1);
  ran.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  ran.errors = QString::fromUtf8(p.readAllStandardError()).trimmed();
  return ran;
}

StoreError missing(const QString& name) {
  return failed(QStringLiteral("找不到 PostgreSQL 的客户端程序 %1，请在这台电脑上安装 postgresql-client-15。").arg(name));
}

// The client program's own words tell the administrator what the server refused; a full disk gets
// its own kind.
StoreError clientFailed(const QString& doing, const Ran& ran) {
  const bool full = ran.errors.contains(QLatin1String("No space left"), Qt::CaseInsensitive) ||
                    ran.errors.contains(QLatin1String("could not write"), Qt::CaseInsensitive);
  const QString why = ran.errors.isEmpty() ? QStringLiteral("退出码 %1").arg(ran.exitCode) : ran.errors;
  if (full) return failed(QStringLiteral("%1时磁盘已满或不能写入：%2").arg(doing, why), StoreError::Kind::DiskFull);
  return failed(QStringLiteral("%1失败：%2").arg(doing, why));
}

}  // namespace

bool usesServer(const QString& databaseFolder) {
  return QFileInfo::exists(postgres::serverIniPath(QDir(databaseFolder).absolutePath()));
}

StoreResult<QString> serverConnection(const QString& databaseFolder) {
  return postgres::readServerIni(postgres::serverIniPath(QDir(databaseFolder).absolutePath()));
}

QString clientProgram(const QString& name) {
  const QString versioned = QStringLiteral("/usr/lib/postgresql/15/bin/") + name;
  if (QFileInfo(versioned).isExecutable()) return versioned;
  return QStandardPaths::findExecutable(name);
}

StoreResult<qint64> dumpServer(const QString& conninfo, const QString& file) {
  const QString program = clientProgram(QStringLiteral("pg_dump"));
  if (program.isEmpty()) return missing(QStringLiteral("pg_dump"));
  const QString partial = file + QStringLiteral(".partial");
  QFile::remove(partial);
  const Ran ran = runClient(program, {QStringLiteral("--format=custom"), QStringLiteral("--schema=quorvane"),
                                      QStringLiteral("--schema=roommanage"), QStringLiteral("--file=") + partial,
                                      QStringLiteral("--dbname=") + conninfo});
  const auto undo = [&](const StoreError& e) -> StoreResult<qint64> {
    QFile::remove(partial);
    return e;
  };
  if (!ran.started) return undo(missing(program));
  if (ran.exitCode != 0) return undo(clientFailed(QStringLiteral("服务器数据库的备份（pg_dump）"), ran));
  // The dump takes its name only once it is complete and on the disk.
  if (!syncToDisk(partial) || !QFile::rename(partial, file))
    return undo(failed(QStringLiteral("无法写入备份文件“%1”（磁盘已满或不能写入）。").arg(QDir::toNativeSeparators(file)),
                       StoreError::Kind::DiskFull));
  syncToDisk(QFileInfo(file).absolutePath());
  return QFileInfo(file).size();
}

QStringList dumpProblems(const QString& file) {
  const QString shown = QDir::toNativeSeparators(file);
  if (!QFileInfo::exists(file)) return {QStringLiteral("备份中没有服务器数据库的备份文件“%1”。").arg(shown)};
  const QString program = clientProgram(QStringLiteral("pg_restore"));
  if (program.isEmpty()) return {missing(QStringLiteral("pg_restore")).message};
  QProcess p;
  p.start(program, {QStringLiteral("--list"), file});
  p.waitForFinished(-1);
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return {QStringLiteral("“%1”不是完整的服务器数据库备份：%2").arg(shown, QString::fromUtf8(p.readAllStandardError()).trimmed())};
  // The table of contents names each schema the program keeps its records in.
  const QString contents = QString::fromUtf8(p.readAllStandardOutput());
  QStringList problems;
  for (const char* schema : {"quorvane", "roommanage"})
    if (!contents.contains(QStringLiteral(" SCHEMA - %1 ").arg(QLatin1String(schema))))
      problems << QStringLiteral("备份“%1”中没有模式 %2。").arg(shown, QLatin1String(schema));
  return problems;
}

StoreResult<qint64> otherSessions(const QString& conninfo) {
  auto session = ServerSession::connect(conninfo);
  if (!session) return session.error();
  return session.value()->number(
      QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid() "
                     "AND backend_type = 'client backend'"));
}

StoreStatus restoreServer(const QString& conninfo, const QString& file) {
  const QString program = clientProgram(QStringLiteral("pg_restore"));
  if (program.isEmpty()) return missing(QStringLiteral("pg_restore"));
  // --clean drops each table of the dump before it is made again, all inside the one transaction.
  const Ran ran = runClient(program, {QStringLiteral("--single-transaction"), QStringLiteral("--clean"), QStringLiteral("--if-exists"),
                                      QStringLiteral("--no-owner"), QStringLiteral("--dbname=") + conninfo, file});
  if (!ran.started) return missing(program);
  if (ran.exitCode != 0) return clientFailed(QStringLiteral("恢复服务器数据库（pg_restore）"), ran);
  return done();
}

QString restoreCommand(const QString& file) {
  return QStringLiteral("pg_restore --single-transaction --no-owner --dbname=\"host=服务器 dbname=新的空数据库 user=用户\" \"%1\"")
      .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
}

}  // namespace quorvane::admin
