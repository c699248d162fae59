// The catalogue of screens and departments: every name the menu bar, a department's list or
// the system data hub offers can be opened or is known to be still to come; an unknown name is
// reported; each right belongs to one department and lives in a column of the operator table.
#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <utility>
#include <vector>

#include "data/table_def.h"
#include "estate/system_data_hub.h"
#include "core/screen_names.h"
#include "core/screen_registry.h"
#include "shell/departments.h"
#include "shell/menu_table.h"
#include "support/test_context.h"

namespace quorvane::test {
namespace {

bool listed(std::initializer_list<QStringView> list, const QString& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}
bool registered(const QString& name) { return ScreenCatalogue::entries().contains(name); }

// Each name offered to the user, with where it is offered.
std::vector<std::pair<QString, QString>> offeredNames() {
  std::vector<std::pair<QString, QString>> offered;
  for (const MenuPad& pad : menuPads())
    for (const MenuBarItem& item : pad.bars)
      if (item.kind == MenuBarItem::Kind::OpenScreen) offered.emplace_back("menu " + pad.caption, item.screen);
  for (const Department& d : departments())
    for (const QString& name : d.screens) offered.emplace_back("list " + d.caption, name);
  for (QStringView name : SystemDataHub::kLists) offered.emplace_back(QStringLiteral("hub"), name.toString());
  return offered;
}

TEST(Catalogue, EveryOfferedScreenIsRegisteredOrStillToCome) {
  const auto offered = offeredNames();
  ASSERT_FALSE(offered.empty());
  QSet<QString> offeredSet;
  for (const auto& [where, name] : offered) {
    offeredSet << name;
    EXPECT_TRUE(registered(name) || listed(screen::kScreensNotYetBuilt, name))
        << where.toStdString() << ": " << name.toStdString();
  }
  // A screen leaves the list of those still to come when it is registered, and the list holds
  // only what the user is offered.
  for (QStringView name : screen::kScreensNotYetBuilt) {
    EXPECT_FALSE(registered(name.toString())) << name.toString().toStdString() << " is built";
    EXPECT_TRUE(offeredSet.contains(name.toString())) << name.toString().toStdString() << " is offered nowhere";
  }
}

TEST(Catalogue, EveryScreenHasOneNameInTheList) {
  QSet<QString> all;
  for (QStringView name : screen::kAll) {
    EXPECT_FALSE(all.contains(name.toString())) << name.toString().toStdString() << " twice";
    all << name.toString();
  }
  for (const QString& name : ScreenCatalogue::entries().keys()) EXPECT_TRUE(all.contains(name)) << name.toStdString();
  for (QStringView name : screen::kScreensNotYetBuilt) EXPECT_TRUE(all.contains(name.toString()));
}

TEST(Catalogue, AnUnknownNameIsReportedAndOpensNothing) {
  TestContext t;
  const QString unknown = QStringLiteral("不存在的功能");
  EXPECT_FALSE(t.ctx().screens().knows(unknown));
  t.dialogs().expect(Box::Stop, "系统提示", "“不存在的功能”功能尚未提供，无法打开。");
  EXPECT_EQ(t.ctx().screens().open(unknown), nullptr);
  EXPECT_TRUE(t.dialogs().allShown());
  EXPECT_TRUE(t.ctx().screens().openScreens().isEmpty());
}

TEST(Catalogue, EachRightHasOneDepartmentAndALogicalColumnOfTheOperatorTable) {
  const TableDef& operatorTable = tableDef(QStringLiteral("tabpurview"));
  QSet<QString> rightNames;
  for (int i = 0; i < kRightCount; ++i) {
    const Right right = static_cast<Right>(i);
    const auto holders = std::count_if(departments().begin(), departments().end(),
                                       [right](const Department& d) { return d.right == right; });
    ASSERT_EQ(holders, 1) << "right " << i;
    const Department& d = departmentOf(right);
    SCOPED_TRACE(d.caption.toStdString());
    // The operator table names each right's field after its department.
    EXPECT_EQ(operators::rightField(right), d.caption);
    const FieldDef* field = operatorTable.field(operators::rightField(right));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->kind, FieldKind::Logical);
    rightNames << d.rightName;
  }
  EXPECT_EQ(rightNames.size(), kRightCount);
  const auto logical = std::count_if(operatorTable.fields.begin(), operatorTable.fields.end(),
                                     [](const FieldDef& f) { return f.kind == FieldKind::Logical; });
  EXPECT_EQ(logical, kRightCount);  // no right column without its department
}

}  // namespace
}  // namespace quorvane::test
