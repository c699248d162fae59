#include "shell/menu_table.h"

namespace quorvane {
namespace {
using Kind = MenuBarItem::Kind;

MenuBarItem screen(const char* prompt, char key, Right right) {
  const QString name = QString::fromUtf8(prompt);
  return {Kind::OpenScreen, name, QChar::fromLatin1(key), right, name};
}
MenuBarItem separator() { return {}; }
}  // namespace

QString MenuBarItem::menuText() const {
  QString text = prompt;
  if (!hotKey.isNull()) text += QStringLiteral("(&%1)").arg(hotKey);
  // The part after the tab is shown right-aligned as the bar's shortcut.
  if (kind == Kind::Quit) text += QStringLiteral("\tALT+F4");
  return text;
}

const QVector<MenuPad>& menuPads() {
  static const QVector<MenuPad> pads = {
      {QStringLiteral("经营部"),
       {screen("小区信息生成", 'A', Right::Jyb), screen("大楼信息生成", 'B', Right::Jyb),
        screen("房屋信息生成", 'C', Right::Jyb), separator(), screen("小区信息登记", 'D', Right::Jyb),
        screen("大楼信息登记", 'E', Right::Jyb), screen("房屋信息登记", 'F', Right::Jyb), separator(),
        screen("系统数据设定", 'G', Right::Jyb), separator(),
        {Kind::Quit, QStringLiteral("退出"), QLatin1Char('W'), Right::Always, {}}}},
      {QStringLiteral("管理部"),
       {screen("业主信息登记", 'A', Right::Glb), separator(), screen("人口信息查询", 'B', Right::Glb), separator(),
        screen("小区投诉登记", 'C', Right::Glb), screen("小区投诉查询", 'D', Right::Glb), separator(),
        screen("小区员工管理", 'E', Right::Glb), separator(), screen("系统数据设定", 'F', Right::Glb)}},
      {QStringLiteral("工程部"),
       {screen("装修队登记", 'A', Right::Gcb), separator(), screen("维修信息登记", 'B', Right::Gcb),
        screen("维修信息查询", 'C', Right::Gcb), separator(), screen("装修信息登记", 'D', Right::Gcb),
        screen("装修信息查询", 'E', Right::Gcb)}},
      {QStringLiteral("财务部"),
       {screen("收费登记管理", 'A', Right::Cwb), separator(), screen("水费查询管理", 'B', Right::Cwb),
        screen("电费查询管理", 'C', Right::Cwb), screen("煤气费查询管理", 'D', Right::Cwb),
        screen("采暖费查询管理", 'E', Right::Cwb), screen("其它费用查询管理", 'F', Right::Cwb)}},
      {QStringLiteral("保安部"),
       {screen("保安排班管理", 'A', Right::Bab), separator(), screen("保安排班查询", 'B', Right::Bab)}},
      {QStringLiteral("经理室"),
       {screen("小区资源统计", 'A', Right::Jls), separator(), screen("业主信息查询", 'B', Right::Jls),
        screen("人口信息查询", 'C', Right::Jls), screen("小区投诉查询", 'D', Right::Jls),
        screen("小区员工查询", 'E', Right::Jls), screen("装修信息查询", 'F', Right::Jls),
        screen("维修信息查询", 'G', Right::Jls), screen("保安排班查询", 'H', Right::Jls)}},
      {QStringLiteral("系统管理"),
       {screen("设置本单位信息", 'A', Right::Sysgl), separator(), screen("操作员管理", 'B', Right::Sysgl), separator(),
        screen("权限设置", 'C', Right::Sysgl), separator(),
        {Kind::Background, QStringLiteral("背景设置"), QChar(), Right::Always, {}}}},
      {QStringLiteral("帮助"),
       {screen("帮助", 'A', Right::Always), separator(),
        {Kind::OpenScreen, QStringLiteral("关于本软件..."), QLatin1Char('B'), Right::Always, QStringLiteral("关于本软件")}}},
  };
  return pads;
}

}  // namespace quorvane
