/*
 * Holds the one table that ties each department to its right, pictures and screens, and looks
 * departments up by right. The table is built on the first call and then stays unchanged, so
 * callers may keep references into it. Its order matters: the desktop lays out its buttons by it
 * and opens with the first entry.
 */
#include "shell/departments.h"

#include "core/screen_names.h"

namespace quorvane {
namespace {

// Copies each view into a string of its own, so the table doesn't depend on the screen name
// constants.
QStringList names(std::initializer_list<QStringView> screens) {
  QStringList list;
  for (QStringView s : screens) list << s.toString();
  return list;
}

// The right's name needs its one-letter prefix, since the help browser cuts the first character to
// get its topic key: "pjyb" gives "jyb".
Department withRight(const char* caption, Right right, const char* rightName, const char* icon, int listIcon,
                     std::initializer_list<QStringView> screens) {
  return {QString::fromUtf8(caption), right, QString::fromUtf8(rightName), QString::fromUtf8(icon), listIcon,
          names(screens)};
}

}  // namespace

const QVector<Department>& departments() {
  using namespace screen;
  static const QVector<Department> table = {
      withRight("经营部", Right::Jyb, "pjyb", "be draw.ico", 1,
                {kEstateGeneration, kBuildingGeneration, kHouseGeneration, kEstateRegistration, kBuildingRegistration,
                 kHouseRegistration, kSystemData}),
      withRight("管理部", Right::Glb, "pglb", "browser.ico", 2,
                {kOwnerRegistration, kResidentQuery, kComplaintRegistration, kComplaintQuery, kStaffManagement,
                 kSystemData}),
      withRight("工程部", Right::Gcb, "pgcb", "config.ico", 3,
                {kRenovationTeams, kRepairRegistration, kRepairQuery, kRenovationRegistration, kRenovationQuery}),
      withRight("财务部", Right::Cwb, "pcwb", "money ba.ico", 4,
                {kChargeRegistration, kWaterChargeQuery, kElectricityChargeQuery, kGasChargeQuery, kHeatingChargeQuery,
                 kOtherChargeQuery}),
      withRight("保安部", Right::Bab, "pbab", "bebox wa.ico", 5, {kRosterManagement, kRosterQuery}),
      withRight("经理室", Right::Jls, "pjls", "monitor.ico", 6,
                {kEstateStatistics, kOwnerQuery, kResidentQuery, kComplaintQuery, kStaffQuery, kRenovationQuery,
                 kRepairQuery, kRosterQuery}),
      withRight("系统管理", Right::Sysgl, "psysgl", "ico02 035.ico", 7, {kOperators, kPermissions}),
      {QStringLiteral("帮助"), std::nullopt, {}, QStringLiteral("be bulb.ico"), 8, names({kHelp, kAbout})},
  };
  return table;
}

// An entry without a right never matches, so 帮助 can't be returned. A right missing from the table
// ends the program through qFatal.
const Department& departmentOf(Right right) {
  for (const Department& d : departments())
    if (d.right == right) return d;
  qFatal("no department holds right %d", static_cast<int>(right));
}

// For example, 5 gives "list5.ico".
QString listIconFile(int number) { return QStringLiteral("list%1.ico").arg(number); }

}  // namespace quorvane
