/*
 * Sets up four code-list screens that share one editor and differ only in their configuration.
 * Three pass the result of plainList straight to the base class; the ownership types first extend
 * it with tick columns.
 */
#include "estate/code_tables.h"

#include "registers/code_values.h"
#include "core/screen_registry.h"

namespace quorvane {
namespace {

// The entry label is derived from the column name, so a field called 房屋朝向 is labelled 房屋朝向：.
// Renaming the column changes the label with it.
CodeListConfig plainList(const char* title, const QString& table, const QString& field, const char* entryFrame,
                         const char* listFrame) {
  // The values are positional and must keep the member order of CodeListConfig; the last two
  // members start out empty.
  return {QString::fromUtf8(title), table, field, QString::fromUtf8(entryFrame), field + QStringLiteral("："),
          QString::fromUtf8(listFrame), {}, {}};
}

// Each tick uses one text twice in its entry, so the flag names here must not be reworded like
// ordinary captions.
CodeListConfig ownershipTypes() {
  CodeListConfig c = plainList("权属类型设定", codes::kOwnershipTable, codes::kOwnership, "类型信息：", "类型列表：");
  // Which kinds of area an ownership type counts; each tick is written at once as 1 or 0.
  for (const char* flag : {"建筑面积", "使用面积", "公有面积", "私有面积"})
    c.extras.push_back({CodeListExtra::Kind::Tick, QString::fromUtf8(flag), QString::fromUtf8(flag)});
  return c;
}

}  // namespace

// The configuration comes from a free function, so it can be built before the base class is
// constructed.
OrientationCodes::OrientationCodes(AppContext& ctx)
    : CodeListEditor(ctx, plainList("房屋朝向设定", codes::kOrientationTable, codes::kOrientation, "朝向信息：", "房屋朝向列表：")) {}

OwnershipTypeCodes::OwnershipTypeCodes(AppContext& ctx) : CodeListEditor(ctx, ownershipTypes()) {}

DepartmentCodes::DepartmentCodes(AppContext& ctx)
    : CodeListEditor(ctx, plainList("小区部门设定", codes::kDepartmentTable, codes::kDepartment, "部门信息：", "小区部门列表：")) {}

StaffCategoryCodes::StaffCategoryCodes(AppContext& ctx)
    : CodeListEditor(ctx, plainList("员工种类设定", codes::kStaffCategoryTable, codes::kStaffCategory, "员工种类信息：",
                                    "员工种类列表：")) {}

QUORVANE_SCREEN(screen::kOrientationCodes, OrientationCodes);
QUORVANE_SCREEN(screen::kOwnershipTypeCodes, OwnershipTypeCodes);
QUORVANE_SCREEN(screen::kDepartmentCodes, DepartmentCodes);
QUORVANE_SCREEN(screen::kStaffCategoryCodes, StaffCategoryCodes);

}  // namespace quorvane
