/*
 * Turns a server fault into the error the store hands on: a kind the program can act on and a
 * Chinese sentence for the user. The fault comes from Link::connect or Link::faultOf and the
 * detail from Link::detail, whose words appear in the sentence where the fault alone does not tell
 * the cause. Nothing here touches the connection or keeps state.
 */
#include "data/postgres/pg_messages.h"

#include <QDir>

namespace quorvane::postgres {
namespace {

QString where(const ServerPlace& p) {
  return QStringLiteral("数据库服务器 %1 上的数据库 %2").arg(p.host, p.database);
}

}  // namespace

QString placeText(const ServerPlace& place, const QString& schema) {
  return QStringLiteral("服务器 %1 上的数据库 %2（模式 %3）").arg(place.host, place.database, schema);
}

// `loss` matters for ConnectionLost alone. Several values go into one arg() call because that
// replaces them in a single pass: a "%1" inside the server's own words stays as it is.
StoreError serverError(ServerFault fault, const ServerPlace& place, const QString& detail, AfterLoss loss) {
  using Kind = StoreError::Kind;
  switch (fault) {
    case ServerFault::Busy:
      return {Kind::Busy, QStringLiteral("数据表正被其他用户使用，请稍后再试。本次操作未做任何修改。")};
    case ServerFault::DiskFull:
      return {Kind::DiskFull, QStringLiteral("数据库服务器 %1 的磁盘已满或出错，数据未能保存。本次操作未做任何修改。").arg(place.host)};
    case ServerFault::ReadOnly:
      return {Kind::ReadOnly, QStringLiteral("%1只能读取，不能写入。本次操作未做任何修改。").arg(where(place))};
    case ServerFault::Permission:
      return {Kind::NoRights, QStringLiteral("用户 %1 没有使用%2中数据表的权限（%3）。请数据库管理员授予权限。本次操作未做任何修改。")
                                  .arg(place.user, where(place), detail)};
    case ServerFault::ConnectionLost:
      if (loss == AfterLoss::NothingChanged)
        return {Kind::ConnectionLost, QStringLiteral("与%1的连接已中断（%2）。本次操作未做任何修改，请稍后再试。").arg(where(place), detail)};
      return {Kind::ConnectionLost,
              QStringLiteral("与%1的连接已中断（%2）。无法确定刚才的保存是否已完成，请查看显示的记录，需要时再做一次。").arg(where(place), detail)};
    // Link::connect gives this fault for any failed login to a server that still answers a ping,
    // so the detail carries the actual reason.
    case ServerFault::LoginRefused:
      return {Kind::LoginRefused, QStringLiteral("数据库服务器 %1 拒绝了用户 %2 登录数据库 %3（%4）。请检查口令文件（~/.pgpass 或 PGPASSFILE "
                                                 "指定的文件）或服务器的登录设置。")
                                      .arg(place.host, place.user, place.database, detail)};
    case ServerFault::Unreachable:
      return {Kind::ServerUnreachable, QStringLiteral("无法连接%1（%2）。请检查网络以及数据库服务器是否已启动。").arg(where(place), detail)};
    case ServerFault::NoDatabase:
      return {Kind::CannotOpen, QStringLiteral("数据库服务器 %1 上没有数据库 %2。").arg(place.host, place.database)};
    case ServerFault::Constraint:
      // As a rule a key another workstation has just saved.
      return {Kind::Other, QStringLiteral("要保存的记录与已有的记录冲突（%1），例如编号已被其他工作站使用。本次操作未做任何修改。").arg(detail)};
    case ServerFault::Other:
    // None has no sentence of its own: passed here by mistake, it reads as a general failure.
    case ServerFault::None:
      break;
  }
  return {Kind::Other, QStringLiteral("数据库操作失败：%1。本次操作未做任何修改。").arg(detail)};
}

// Takes only the path of the settings file, so the connection string and its password cannot get
// into the message.
StoreError passwordRefused(const QString& iniFile) {
  return {StoreError::Kind::CannotOpen,
          QStringLiteral("“%1”中的连接设置含有口令（password），程序不使用它：口令不能放在程序文件夹中。"
                         "请删去口令，改用口令文件（~/.pgpass 或 PGPASSFILE 指定的文件）、本机或证书认证。")
              .arg(QDir::toNativeSeparators(iniFile))};
}

}  // namespace quorvane::postgres
