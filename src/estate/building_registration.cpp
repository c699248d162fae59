#include "estate/building_registration.h"

#include "forms/record_editor/record_cursor.h"
#include "registers/buildings.h"
#include "registers/code_values.h"
#include "registers/estates.h"
#include "core/app_context.h"

namespace quorvane {
namespace {
const QString& kTable = buildings::kTable;
const QString& kNumber = buildings::kNumber;
}  // namespace

BuildingRegistration::BuildingRegistration(AppContext& ctx)
    : ChooserWindow(ctx, {QStringLiteral("现有小区列表："), QStringLiteral("选择小区信息："), QStringLiteral("被选中小区："),
                          estates::kName, {estates::kName, estates::kHead},
                          QStringLiteral("请选择大楼名称！")}) {
  showCandidates(estates::all());
  // The entry window belongs to the chooser: it stays above it and goes when the chooser closes.
  entry_ = new BuildingEntry(ctx, this);
  onConfirm([this](const QStringList& estates) { showBuildings(estates); });
}

// The chooser stays open behind the entry window, which is kept above it.
void BuildingRegistration::showBuildings(const QStringList& estates) {
  if (!entry_->showEstates(estates)) return;
  entry_->bringForward();
}

RecordEditorConfig BuildingEntry::config() {
  return {
      .table = kTable,
      .title = "大楼信息登记",
      .browseTitle = "大楼信息浏览",
      .exitCaption = "退出大楼登记",
      .spacedCaptions = true,
      .frameCaption = "大楼信息栏：",
      // Left column: the describing texts, dates and figures; right column: the estate, the
      // orientation, the remarks and the picture.
      .inputs = {
          {.label = "大楼编号：", .field = kNumber},
          {.label = "大楼名称：", .field = buildings::kName},
          {.label = "负责人：", .field = buildings::kHead},
          {.label = "大楼说明：", .field = buildings::kDescription},
          {.label = "交工日期：", .field = "交工日期"},
          {.label = "竣工日期：", .field = "竣工日期"},
          {.label = "大楼位置：", .field = buildings::kLocation},
          {.label = "建筑面积：", .field = "建筑面积"},
          {.label = "单元数：", .field = "单元数"},
          {.label = "大楼结构：", .field = "大楼结构"},
          {.label = "房屋数量：", .field = "房屋数量"},
          {.label = "总户数：", .field = "总户数"},
          {.label = "所属区域：", .field = buildings::kEstate, .column = 1, .kind = InputKind::EditableList},
          {.label = "朝    向：", .field = buildings::kOrientation, .column = 1, .kind = InputKind::EditableList},
          {.label = "备    注：", .field = "备注", .column = 1, .rows = 3},
          {.label = "概貌图：", .field = buildings::kPicture, .column = 1, .kind = InputKind::Picture, .rows = 5},
      },
      .key = KeyProduction::Typed,
      .firstInput = kNumber,
      .firstModifyInput = buildings::kName,
      // From the remarks, PageDown and leaving the box both go on to "追加图片".
      .pageDownTarget = buildings::kPicture,
      .leaveMemoToTarget = true,
      .navigateWhileAdding = false,
  };
}

BuildingEntry::BuildingEntry(AppContext& ctx, QWidget* chooser) : RecordEditor(ctx, config(), chooser) {
  if (auto names = estates::names(ctx.store())) inputs()->setListValues(buildings::kEstate, names.value());
  else ctx.reportError(this, names.error());
  if (auto values = codes::orientations(ctx.store())) inputs()->setListValues(buildings::kOrientation, values.value());
  else ctx.reportError(this, values.error());
}

bool BuildingEntry::showEstates(const QStringList& estates) {
  // 所属区域 equal to one of the names; each name travels as a bound value.
  auto shown = showSelection(buildings::ofEstates(estates), kNumber);
  if (!shown) return ctx_.reportError(this, shown.error()), false;
  if (!shown.value()) {
    ctx_.dialogs().exclamation(parentWidget(), QStringLiteral("操作失败"), QStringLiteral("请先生成大楼信息！"));
    return false;
  }
  // The first building of the selection is the table's current record too.
  if (auto moved = tableCursor().moveToRowKey(selection()->currentRowKey()); !moved) ctx_.reportError(this, moved.error());
  return true;
}

// "退出大楼登记": the entry window goes (an unfinished entry with it) and the chooser, with its
// chosen estates, is in front again.
void BuildingEntry::leave() {
  if (editing()) cancel();
  close();
  if (auto* chooser = qobject_cast<ScreenWindow*>(parentWidget())) chooser->bringForward();
}

QUORVANE_SCREEN(screen::kBuildingRegistration, BuildingRegistration);

}  // namespace quorvane
