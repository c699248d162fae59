/*
 * Defines the estate register as a record editor whose whole behaviour comes from its
 * configuration. The static config function names the table, the captions, the inputs in two
 * columns and the movement between them; the constructor passes the result to the base class and
 * adds nothing.
 */
#include "estate/estate_registration.h"

#include "registers/estates.h"
#include "core/app_context.h"

namespace quorvane {

RecordEditorConfig EstateRegistration::config() {
  // The estate number is typed, not generated, so it is also where entry begins. The PageDown
  // target is given by field name and has to match the field of one of the inputs above it; rename
  // both together.
  return {
      .table = estates::kTable,
      .title = "小区信息登记",
      .browseTitle = "小区信息浏览",
      .exitCaption = "退出小区登记",
      .spacedCaptions = true,
      .frameCaption = "小区信息栏：",
      // Left column: the describing texts and dates; right column: the figures and the picture.
      .inputs = {
          {.label = "小区编号：", .field = estates::kNumber},
          {.label = "小区名称：", .field = estates::kName},
          {.label = "负责人：", .field = estates::kHead},
          {.label = "小区说明：", .field = "小区说明"},
          {.label = "交工日期：", .field = "交工日期"},
          {.label = "竣工日期：", .field = "竣工日期"},
          {.label = "地    址：", .field = "地址"},
          {.label = "备    注：", .field = "备注", .rows = 3},
          {.label = "占地面积：", .field = "占地面积", .column = 1},
          {.label = "建筑面积：", .field = "建筑面积", .column = 1},
          {.label = "绿化面积：", .field = "绿化面积", .column = 1},
          {.label = "居住面积：", .field = "居住面积", .column = 1},
          {.label = "楼栋数：", .field = "楼栋数", .column = 1},
          {.label = "总户数：", .field = "总户数", .column = 1},
          {.label = "概貌图：", .field = estates::kPicture, .column = 1, .kind = InputKind::Picture, .rows = 4},
      },
      .key = KeyProduction::Typed,
      .firstInput = estates::kNumber,
      // From the remarks, PageDown and leaving the box both go on to the areas.
      .pageDownTarget = "占地面积",
      .leaveMemoToTarget = true,
  };
}

// config() is static because it runs before the base class exists and so cannot use the object.
EstateRegistration::EstateRegistration(AppContext& ctx) : RecordEditor(ctx, config()) {}

QUORVANE_SCREEN(screen::kEstateRegistration, EstateRegistration);

}  // namespace quorvane
