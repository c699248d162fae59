#include "estate/building_registration.h"

#include "forms/common/record_cursor.h"
#include "registers/buildings.h"
#include "registers/code_values.h"
#include "registers/estates.h"
#include "shell/core/app_context.h"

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
  entry_->show();
  entry_->raise();
  entry_->activateWindow();
}

RecordEditorConfig BuildingEntry::config() {
  RecordEditorConfig c;
  c.table = kTable;
  c.title = QStringLiteral("大楼信息登记");
  c.browseTitle = QStringLiteral("大楼信息浏览");
  c.exitCaption = QStringLiteral("退出大楼登记");
  c.spacedCaptions = true;
  c.keptAbove = true;  // above its chooser window, which stays on top as well
  c.frameCaption = QStringLiteral("大楼信息栏：");
  c.key = KeyProduction::Typed;
  c.firstInput = kNumber;
  c.firstModifyInput = QStringLiteral("大楼名称");
  c.navigateWhileAdding = false;
  // From the remarks, PageDown and leaving the box both go on to "追加图片".
  c.pageDownTarget = QStringLiteral("照片");
  c.leaveMemoToTarget = true;
  // Left column: the describing texts, dates and figures; right column: the estate, the
  // orientation, the remarks and the picture.
  c.inputs = {
      {QStringLiteral("大楼编号："), kNumber},
      {QStringLiteral("大楼名称："), QStringLiteral("大楼名称")},
      {QStringLiteral("负责人："), QStringLiteral("负责人")},
      {QStringLiteral("大楼说明："), QStringLiteral("大楼说明")},
      {QStringLiteral("交工日期："), QStringLiteral("交工日期")},
      {QStringLiteral("竣工日期："), QStringLiteral("竣工日期")},
      {QStringLiteral("大楼位置："), QStringLiteral("大楼位置")},
      {QStringLiteral("建筑面积："), QStringLiteral("建筑面积")},
      {QStringLiteral("单元数："), QStringLiteral("单元数")},
      {QStringLiteral("大楼结构："), QStringLiteral("大楼结构")},
      {QStringLiteral("房屋数量："), QStringLiteral("房屋数量")},
      {QStringLiteral("总户数："), QStringLiteral("总户数")},
      {QStringLiteral("所属区域："), QStringLiteral("所属区域"), 1, InputKind::EditableList},
      {QStringLiteral("朝    向："), QStringLiteral("朝向"), 1, InputKind::EditableList},
      {QStringLiteral("备    注："), QStringLiteral("备注"), 1, InputKind::Auto, {}, 3},
      {QStringLiteral("概貌图："), QStringLiteral("照片"), 1, InputKind::Picture, {}, 5},
  };
  return c;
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
  if (auto moved = tableCursor().moveToRowid(selection()->currentRowid()); !moved) ctx_.reportError(this, moved.error());
  return true;
}

// "退出大楼登记": the entry window goes (an unfinished entry with it) and the chooser, with its
// chosen estates, is in front again.
void BuildingEntry::leave() {
  if (editing()) cancel();
  close();
  if (QWidget* chooser = parentWidget()) {
    chooser->show();
    chooser->raise();
    chooser->activateWindow();
  }
}

QUORVANE_SCREEN("大楼信息登记", BuildingRegistration);

}  // namespace quorvane
