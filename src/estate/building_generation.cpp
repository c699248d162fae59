#include "estate/building_generation.h"

#include "estate/estate_lookups.h"
#include "forms/common/inputs.h"
#include "forms/common/value_lists.h"
#include "shell/core/app_context.h"

namespace quorvane {

BuildingGeneration::BuildingGeneration(AppContext& ctx)
    : GenerationWindow(ctx, QStringLiteral("大楼信息生成器"), QStringLiteral("大楼信息生成")) {
  const TableDef& t = tableDef("tabdlinfo");
  QGridLayout* choose = addGroup(QStringLiteral("选择小区："));
  estate_ = new QComboBox(this);
  addLabelled(choose, 0, 0, QStringLiteral("小区名称："), estate_);
  numbers_ = addRange(choose, 1, QStringLiteral("大楼编号："), 1, 4, 99999);

  QGridLayout* basics = addGroup(QStringLiteral("基础信息："));
  name_ = makeTextBox(*t.field("大楼名称"), this);
  description_ = makeTextBox(*t.field("大楼说明"), this);
  location_ = makeTextBox(*t.field("大楼位置"), this);
  manager_ = makeTextBox(*t.field("负责人"), this);
  addLabelled(basics, 0, 0, QStringLiteral("大楼名称："), name_);
  addLabelled(basics, 1, 0, QStringLiteral("大楼说明："), description_);
  addLabelled(basics, 2, 0, QStringLiteral("大楼位置："), location_);
  addLabelled(basics, 3, 0, QStringLiteral("负责人："), manager_);

  setListValues(estate_, estateNames(ctx.store()), ctx);
}

void BuildingGeneration::generate() {
  const int first = numbers_.first->value(), last = numbers_.last->value();
  if (!confirm(QStringLiteral("确认生成编号为 %1至 %2的大楼信息吗？").arg(first).arg(last), numbers_.first)) return;
  const QString estate = shownText(estate_), stem = name_->text().trimmed();
  QVector<Record> buildings;
  for (int i = first; i <= last; ++i) {
    buildings << Record{{"大楼编号", estate + QString::number(i)},
                        {"大楼名称", stem + QString::number(i)},
                        {"大楼说明", description_->text().trimmed()},
                        {"大楼位置", location_->text().trimmed()},
                        {"负责人", manager_->text().trimmed()},
                        {"所属区域", estate},
                        {"照片", ctx_.imagePath(QStringLiteral("emptyimage.bmp"))}};
  }
  if (insertMissing(QStringLiteral("tabdlinfo"), buildings)) close();
}

QUORVANE_SCREEN(screen::kBuildingGeneration, BuildingGeneration);

}  // namespace quorvane
