#include "shell/menu_table.h"

#include "core/screen_names.h"
#include "shell/departments.h"

namespace quorvane {
namespace {
using Kind = MenuBarItem::Kind;

// A bar that opens a screen; its prompt is the screen's name unless given.
MenuBarItem bar(QStringView screen, char key, const char* prompt = nullptr) {
  const QString name = screen.toString();
  return {Kind::OpenScreen, prompt ? QString::fromUtf8(prompt) : name, QChar::fromLatin1(key), std::nullopt, name};
}
MenuBarItem separator() { return {}; }

// The department's pad: its caption, and the department's right on each bar that opens a screen.
MenuPad pad(const Department& dept, QVector<MenuBarItem> bars) {
  for (MenuBarItem& b : bars)
    if (b.kind == Kind::OpenScreen) b.right = dept.right;
  return {dept.caption, std::move(bars)};
}
}  // namespace

QString MenuBarItem::menuText() const {
  QString text = prompt;
  if (!hotKey.isNull()) text += QStringLiteral("(&%1)").arg(hotKey);
  // The part after the tab is shown right-aligned as the bar's shortcut.
  if (kind == Kind::Quit) text += QStringLiteral("\tALT+F4");
  return text;
}

const QVector<MenuPad>& menuPads() {
  using namespace screen;
  // The bars of each department's pad, in the order of the department table.
  static const QVector<QVector<MenuBarItem>> bars = {
      {bar(kEstateGeneration, 'A'), bar(kBuildingGeneration, 'B'), bar(kHouseGeneration, 'C'), separator(),
       bar(kEstateRegistration, 'D'), bar(kBuildingRegistration, 'E'), bar(kHouseRegistration, 'F'), separator(),
       bar(kSystemData, 'G'), separator(), {Kind::Quit, QStringLiteral("退出"), QLatin1Char('W'), std::nullopt, {}}},
      {bar(kOwnerRegistration, 'A'), separator(), bar(kResidentQuery, 'B'), separator(), bar(kComplaintRegistration, 'C'),
       bar(kComplaintQuery, 'D'), separator(), bar(kStaffManagement, 'E'), separator(), bar(kSystemData, 'F')},
      {bar(kRenovationTeams, 'A'), separator(), bar(kRepairRegistration, 'B'), bar(kRepairQuery, 'C'), separator(),
       bar(kRenovationRegistration, 'D'), bar(kRenovationQuery, 'E')},
      {bar(kChargeRegistration, 'A'), separator(), bar(kWaterChargeQuery, 'B'), bar(kElectricityChargeQuery, 'C'),
       bar(kGasChargeQuery, 'D'), bar(kHeatingChargeQuery, 'E'), bar(kOtherChargeQuery, 'F')},
      {bar(kRosterManagement, 'A'), separator(), bar(kRosterQuery, 'B')},
      {bar(kEstateStatistics, 'A'), separator(), bar(kOwnerQuery, 'B'), bar(kResidentQuery, 'C'),
       bar(kComplaintQuery, 'D'), bar(kStaffQuery, 'E'), bar(kRenovationQuery, 'F'), bar(kRepairQuery, 'G'),
       bar(kRosterQuery, 'H')},
      {bar(kOwnOrganisation, 'A'), separator(), bar(kOperators, 'B'), separator(), bar(kPermissions, 'C'), separator(),
       {Kind::Background, QStringLiteral("背景设置"), QChar(), std::nullopt, {}}},
      {bar(kHelp, 'A'), separator(), bar(kAbout, 'B', "关于本软件...")},
  };
  static const QVector<MenuPad> pads = [] {
    Q_ASSERT(bars.size() == departments().size());
    QVector<MenuPad> list;
    for (int i = 0; i < departments().size(); ++i) list << pad(departments()[i], bars.value(i));
    return list;
  }();
  return pads;
}

}  // namespace quorvane
