#include "shell/departments.h"

namespace quorvane {

const QVector<Department>& departments() {
  static const QVector<Department> table = {
      {QStringLiteral("经营部"), QStringLiteral("be draw.ico"), Right::Jyb,
       {QStringLiteral("小区信息生成"), QStringLiteral("大楼信息生成"), QStringLiteral("房屋信息生成"),
        QStringLiteral("小区信息登记"), QStringLiteral("大楼信息登记"), QStringLiteral("房屋信息登记"),
        QStringLiteral("系统数据设定")},
       1},
      {QStringLiteral("管理部"), QStringLiteral("browser.ico"), Right::Glb,
       {QStringLiteral("业主信息登记"), QStringLiteral("人口信息查询"), QStringLiteral("小区投诉登记"),
        QStringLiteral("小区投诉查询"), QStringLiteral("小区员工管理"), QStringLiteral("系统数据设定")},
       2},
      {QStringLiteral("工程部"), QStringLiteral("config.ico"), Right::Gcb,
       {QStringLiteral("装修队登记"), QStringLiteral("维修信息登记"), QStringLiteral("维修信息查询"),
        QStringLiteral("装修信息登记"), QStringLiteral("装修信息查询")},
       3},
      {QStringLiteral("财务部"), QStringLiteral("money ba.ico"), Right::Cwb,
       {QStringLiteral("收费登记管理"), QStringLiteral("水费查询管理"), QStringLiteral("电费查询管理"),
        QStringLiteral("煤气费查询管理"), QStringLiteral("采暖费查询管理"), QStringLiteral("其它费用查询管理")},
       4},
      {QStringLiteral("保安部"), QStringLiteral("bebox wa.ico"), Right::Bab,
       {QStringLiteral("保安排班管理"), QStringLiteral("保安排班查询")},
       5},
      {QStringLiteral("经理室"), QStringLiteral("monitor.ico"), Right::Jls,
       {QStringLiteral("小区资源统计"), QStringLiteral("业主信息查询"), QStringLiteral("人口信息查询"),
        QStringLiteral("小区投诉查询"), QStringLiteral("小区员工查询"), QStringLiteral("装修信息查询"),
        QStringLiteral("维修信息查询"), QStringLiteral("保安排班查询")},
       6},
      {QStringLiteral("系统管理"), QStringLiteral("ico02 035.ico"), Right::Sysgl,
       {QStringLiteral("操作员管理"), QStringLiteral("权限设置")},
       7},
      {QStringLiteral("帮助"), QStringLiteral("be bulb.ico"), Right::Always,
       {QStringLiteral("帮助"), QStringLiteral("关于本软件")},
       8},
  };
  return table;
}

QString listIconFile(int number) { return QStringLiteral("list%1.ico").arg(number); }

}  // namespace quorvane
