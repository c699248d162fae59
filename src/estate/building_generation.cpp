/*
 * Generates a numbered range of buildings for one estate from details typed once. The constructor
 * builds the estate choice, the number range and four text boxes; generate reads them back, asks
 * for confirmation, turns them into records and hands those over for insertion. The window closes
 * only when the insertion reports success.
 */
#include "estate/building_generation.h"

#include "forms/inputs/inputs.h"
#include "forms/inputs/value_lists.h"
#include "registers/buildings.h"
#include "core/app_context.h"

namespace quorvane {

BuildingGeneration::BuildingGeneration(AppContext& ctx)
    : GenerationWindow(ctx, QStringLiteral("大楼信息生成器"), QStringLiteral("大楼信息生成")) {
  // The text boxes are made from the table's own field definitions. Each result of field() is
  // dereferenced directly, so the four columns named below must exist in that definition.
  const TableDef& t = tableDef(buildings::kTable);
  QGridLayout* choose = addGroup(QStringLiteral("选择小区："));
  // The choice reaches no further than the estate; with the Parts layout this window places the
  // estate list itself.
  estate_ = new HouseChoice(ctx, {.rules = {.reach = HouseChoiceReach::Estate}, .layout = HouseChoiceConfig::Layout::Parts}, this);
  addLabelled(choose, 0, 0, QStringLiteral("小区名称："), estate_->estateList());
  numbers_ = addRange(choose, 1, QStringLiteral("大楼编号："), 1, 4, 99999);

  QGridLayout* basics = addGroup(QStringLiteral("基础信息："));
  name_ = makeTextBox(*t.field(buildings::kName), this);
  description_ = makeTextBox(*t.field(buildings::kDescription), this);
  location_ = makeTextBox(*t.field(buildings::kLocation), this);
  manager_ = makeTextBox(*t.field(buildings::kHead), this);
  addLabelled(basics, 0, 0, QStringLiteral("大楼名称："), name_);
  addLabelled(basics, 1, 0, QStringLiteral("大楼说明："), description_);
  addLabelled(basics, 2, 0, QStringLiteral("大楼位置："), location_);
  addLabelled(basics, 3, 0, QStringLiteral("负责人："), manager_);
}

void BuildingGeneration::generate() {
  // Both ends are read once, so the range named in the question is the range generated: 3 and 5
  // ask about buildings 3 to 5 and pass on the same numbers.
  const int first = numbers_.first->value(), last = numbers_.last->value();
  if (!confirm(QStringLiteral("确认生成编号为 %1至 %2的大楼信息吗？").arg(first).arg(last), numbers_.first)) return;
  const buildings::Generation g{.estate = shownText(estate_->estateList()),
                                .stem = name_->text().trimmed(),
                                .description = description_->text().trimmed(),
                                .location = location_->text().trimmed(),
                                .head = manager_->text().trimmed(),
                                .emptyImage = ctx_.imagePath(QStringLiteral("emptyimage.bmp")),
                                .first = first,
                                .last = last};
  // On a false result the window stays open with the typed details still in it.
  if (insertMissing(buildings::kTable, buildings::generated(g))) close();
}

QUORVANE_SCREEN(screen::kBuildingGeneration, BuildingGeneration);

}  // namespace quorvane
