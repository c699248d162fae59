/*
 * Turns SQLite result codes into store errors with a kind and a Chinese message, errorAtOpening
 * building on errorOf and adding the file's path where that message lacks it.
 */
#include "data/sqlite/sqlite_errors.h"

#include <sqlite3.h>

#include <QDir>

namespace quorvane::sqlite {

StoreError errorOf(int code, const QString& detail, const QString& file) {
  // The low byte is the primary code, so extended codes reach the same case: SQLITE_BUSY_SNAPSHOT
  // is 517, and 517 & 0xFF = 5, SQLITE_BUSY.
  switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {StoreError::Kind::Busy, QStringLiteral("数据表正被其他用户使用，请稍后再试。本次操作未做任何修改。")};
    case SQLITE_FULL:
      return {StoreError::Kind::DiskFull, QStringLiteral("磁盘已满，数据未能保存。本次操作未做任何修改。")};
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return {StoreError::Kind::ReadOnly, QStringLiteral("数据库文件只能读取，不能写入。本次操作未做任何修改。")};
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      if (!file.isEmpty())
        return {StoreError::Kind::NotADatabase,
                QStringLiteral("数据库文件“%1”已损坏或不是数据库文件。").arg(QDir::toNativeSeparators(file))};
      return {StoreError::Kind::NotADatabase, QStringLiteral("数据库文件已损坏或不是数据库文件。")};
    case SQLITE_CANTOPEN:
      return {StoreError::Kind::CannotOpen, QStringLiteral("无法打开数据库文件。")};
    default:
      return {StoreError::Kind::Other, QStringLiteral("数据库操作失败：%1。本次操作未做任何修改。").arg(detail)};
  }
}

StoreError errorAtOpening(int code, const QString& detail, const QString& file) {
  const int primary = code & 0xFF;
  // Caught before errorOf, whose busy text speaks of a single operation and names no file.
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return {StoreError::Kind::Busy, QStringLiteral("数据库文件“%1”正被其他工作站使用（例如正在生成或保存数据），暂时不能打开。请稍后再试。")
                            .arg(QDir::toNativeSeparators(file))};
  StoreError e = errorOf(code, detail, file);
  // Given a file, this message already holds its path; the prefix below would name it twice.
  if (e.kind == StoreError::Kind::NotADatabase) return e;
  e.message = QStringLiteral("无法打开数据库文件“%1”：%2").arg(QDir::toNativeSeparators(file), e.message);
  return e;
}

}  // namespace quorvane::sqlite
