/*
 * Turns SQLite result codes into the store's error kinds with a Chinese sentence for the user, the
 * mapping for opening a file building on the general one and adding the file's path.
 */
#include "data/store_error.h"

#include <sqlite3.h>

#include <QDir>

namespace quorvane {

StoreError StoreError::fromSqlite(int code, const QString& detail, const QString& file) {
  // The low byte is the primary code, so extended codes share its case: SQLITE_BUSY_SNAPSHOT, 517,
  // gives 5, which is SQLITE_BUSY.
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {Kind::Busy, QStringLiteral("数据表正被其他用户使用，请稍后再试。本次操作未做任何修改。")};
    case SQLITE_FULL:
      return {Kind::DiskFull, QStringLiteral("磁盘已满，数据未能保存。本次操作未做任何修改。")};
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return {Kind::ReadOnly, QStringLiteral("数据库文件只能读取，不能写入。本次操作未做任何修改。")};
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      if (!file.isEmpty())
        return {Kind::NotADatabase,
                QStringLiteral("数据库文件“%1”已损坏或不是数据库文件。").arg(QDir::toNativeSeparators(file))};
      return {Kind::NotADatabase, QStringLiteral("数据库文件已损坏或不是数据库文件。")};
    case SQLITE_CANTOPEN:
      return {Kind::CannotOpen, QStringLiteral("无法打开数据库文件。")};
    default:
      return {Kind::Other, QStringLiteral("数据库操作失败：%1。本次操作未做任何修改。").arg(detail)};
  }
}

}  // namespace quorvane

namespace quorvane {

StoreError StoreError::atOpening(int code, const QString& detail, const QString& file) {
  const int primary = code & 0xFF;
  // Answered before fromSqlite, whose busy sentence speaks of a table in use and not of the file.
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return {Kind::Busy, QStringLiteral("数据库文件“%1”正被其他工作站使用（例如正在生成或保存数据），暂时不能打开。请稍后再试。")
                            .arg(QDir::toNativeSeparators(file))};
  StoreError e = fromSqlite(code, detail, file);
  // Given a file, this message already names it; the wrapping below would name it twice.
  if (e.kind == Kind::NotADatabase) return e;
  e.message = QStringLiteral("无法打开数据库文件“%1”：%2").arg(QDir::toNativeSeparators(file), e.message);
  return e;
}

}  // namespace quorvane
