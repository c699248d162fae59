#include "estate/estate_registration.h"

#include "shell/core/app_context.h"

namespace quorvane {

RecordEditorConfig EstateRegistration::config() {
  RecordEditorConfig c;
  c.table = QStringLiteral("tabxqinfo");
  c.title = QStringLiteral("小区信息登记");
  c.browseTitle = QStringLiteral("小区信息浏览");
  c.exitCaption = QStringLiteral("退出小区登记");
  c.spacedCaptions = true;
  c.frameCaption = QStringLiteral("小区信息栏：");
  c.key = KeyProduction::Typed;
  c.firstInput = QStringLiteral("小区编号");
  // From the remarks, PageDown and leaving the box both go on to the areas.
  c.pageDownTarget = QStringLiteral("占地面积");
  c.leaveMemoToTarget = true;
  // Left column: the describing texts and dates; right column: the figures and the picture.
  c.inputs = {
      {QStringLiteral("小区编号："), QStringLiteral("小区编号")},
      {QStringLiteral("小区名称："), QStringLiteral("小区名称")},
      {QStringLiteral("负责人："), QStringLiteral("负责人")},
      {QStringLiteral("小区说明："), QStringLiteral("小区说明")},
      {QStringLiteral("交工日期："), QStringLiteral("交工日期")},
      {QStringLiteral("竣工日期："), QStringLiteral("竣工日期")},
      {QStringLiteral("地    址："), QStringLiteral("地址")},
      {QStringLiteral("备    注："), QStringLiteral("备注"), 0, InputKind::Auto, {}, 3},
      {QStringLiteral("占地面积："), QStringLiteral("占地面积"), 1},
      {QStringLiteral("建筑面积："), QStringLiteral("建筑面积"), 1},
      {QStringLiteral("绿化面积："), QStringLiteral("绿化面积"), 1},
      {QStringLiteral("居住面积："), QStringLiteral("居住面积"), 1},
      {QStringLiteral("楼栋数："), QStringLiteral("楼栋数"), 1},
      {QStringLiteral("总户数："), QStringLiteral("总户数"), 1},
      {QStringLiteral("概貌图："), QStringLiteral("照片"), 1, InputKind::Picture, {}, 4},
  };
  return c;
}

EstateRegistration::EstateRegistration(AppContext& ctx) : RecordEditor(ctx, config()) {}

QUORVANE_SCREEN(screen::kEstateRegistration, EstateRegistration);

}  // namespace quorvane
