/*
 * Reads and writes the small settings file that holds the server's connection string. The reader
 * goes through it line by line and returns the first non-empty connection value in the server
 * section, or an error the user can be shown.
 */
#include "data/postgres/server_ini.h"

#include <QDir>
#include <QFile>

namespace quorvane::postgres {

QString serverIniPath(const QString& databaseFolder) { return databaseFolder + QStringLiteral("/server.ini"); }

StoreResult<QString> readServerIni(const QString& path) {
  QFile file(path);
  const QString shown = QDir::toNativeSeparators(path);
  if (!file.open(QIODevice::ReadOnly))
    return StoreError{StoreError::Kind::CannotOpen, QStringLiteral("无法读取“%1”：%2").arg(shown, file.errorString())};
  QString section;
  for (const QByteArray& raw : file.readAll().split('\n')) {
    QString line = QString::fromUtf8(raw);
    // Done before trimming, as the mark would otherwise hide the "[" of a first-line header.
    if (line.startsWith(QChar(0xFEFF))) line.remove(0, 1);  // a byte order mark some editors write
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
      section = trimmed.mid(1, trimmed.size() - 2).trimmed();
      continue;
    }
    // Lines before the first header have an empty section and are passed over too.
    if (section.compare(QLatin1String("server"), Qt::CaseInsensitive) != 0) continue;
    // Only the first "=" divides name from value, so "connection=host=db" gives "host=db".
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (equals < 0 || trimmed.left(equals).trimmed().compare(QLatin1String("connection"), Qt::CaseInsensitive) != 0) continue;
    const QString value = trimmed.mid(equals + 1).trimmed();
    // An empty value does not end the search; a later line may still give one.
    if (!value.isEmpty()) return value;
  }
  return StoreError{StoreError::Kind::CannotOpen,
                    QStringLiteral("“%1”中没有连接设置：[server] 一节中应有一行“connection=host=服务器 dbname=数据库 user=用户”。").arg(shown)};
}

bool writeServerIni(const QString& databaseFolder, const QString& conninfo) {
  // Its result is not looked at, since a folder that could not be made shows when the file fails
  // to open.
  QDir().mkpath(databaseFolder);
  QFile ini(serverIniPath(databaseFolder));
  return ini.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) &&
         ini.write(QStringLiteral("[server]\nconnection=%1\n").arg(conninfo).toUtf8()) > 0;
}

}  // namespace quorvane::postgres
