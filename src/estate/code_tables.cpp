#include "estate/code_tables.h"

#include "shell/core/screen_registry.h"

namespace quorvane {
namespace {

CodeListConfig plainList(const char* title, const char* table, const char* field, const char* entryFrame,
                         const char* listFrame) {
  const QString value = QString::fromUtf8(field);
  return {QString::fromUtf8(title), QString::fromUtf8(table), value, QString::fromUtf8(entryFrame),
          value + QStringLiteral("："), QString::fromUtf8(listFrame), {}, {}};
}

CodeListConfig ownershipTypes() {
  CodeListConfig c = plainList("权属类型设定", "tabqstype", "权属类型", "类型信息：", "类型列表：");
  // Which kinds of area an ownership type counts; each tick is written at once as 1 or 0.
  for (const char* flag : {"建筑面积", "使用面积", "公有面积", "私有面积"})
    c.extras.push_back({CodeListExtra::Kind::Tick, QString::fromUtf8(flag), QString::fromUtf8(flag)});
  return c;
}

}  // namespace

OrientationCodes::OrientationCodes(AppContext& ctx)
    : CodeListEditor(ctx, plainList("房屋朝向设定", "tabfrontage", "房屋朝向", "朝向信息：", "房屋朝向列表：")) {}

OwnershipTypeCodes::OwnershipTypeCodes(AppContext& ctx) : CodeListEditor(ctx, ownershipTypes()) {}

DepartmentCodes::DepartmentCodes(AppContext& ctx)
    : CodeListEditor(ctx, plainList("小区部门设定", "tabbminfo", "部门名称", "部门信息：", "小区部门列表：")) {}

StaffCategoryCodes::StaffCategoryCodes(AppContext& ctx)
    : CodeListEditor(ctx, plainList("员工种类设定", "tabgzinfo", "员工种类", "员工种类信息：", "员工种类列表：")) {}

QUORVANE_SCREEN(screen::kOrientationCodes, OrientationCodes);
QUORVANE_SCREEN(screen::kOwnershipTypeCodes, OwnershipTypeCodes);
QUORVANE_SCREEN(screen::kDepartmentCodes, DepartmentCodes);
QUORVANE_SCREEN(screen::kStaffCategoryCodes, StaffCategoryCodes);

}  // namespace quorvane
