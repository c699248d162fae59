#include "data/store_error.h"

#include <sqlite3.h>

namespace quorvane {

StoreError StoreError::fromSqlite(int code, const QString& detail) {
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
      return {Kind::NotADatabase, QStringLiteral("数据库文件已损坏或不是数据库文件。")};
    case SQLITE_CANTOPEN:
      return {Kind::CannotOpen, QStringLiteral("无法打开数据库文件。")};
    default:
      return {Kind::Other, QStringLiteral("数据库操作失败：%1。本次操作未做任何修改。").arg(detail)};
  }
}

}  // namespace quorvane
