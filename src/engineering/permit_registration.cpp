#include "engineering/permit_registration.h"

#include "registers/renovation.h"
#include "core/screen_registry.h"
#include "core/screen_names.h"

namespace quorvane {

RecordEditorConfig permitRegistration() {
  return {
      .table = renovation::kPermits,
      .title = "装修信息登记",
      .browseTitle = "装修信息浏览",
      .frameCaption = "装修信息登记栏：",
      // Left column: who and when; right column: the amounts and the inspection.
      .inputs = {
          {.label = "编    号：", .field = renovation::kPermitNumber},
          {.label = "装修队：", .field = renovation::kPermitTeam, .kind = InputKind::EditableList},
          {.label = "客    户：", .field = "客户"},
          {.label = "申请人：", .field = "申请人"},
          {.label = "经办人：", .field = "经办人"},
          {.label = "申请日期：", .field = renovation::kPermitDate},
          {.label = "完工日期：", .field = "完工日期"},
          {.label = "退押金日期：", .field = "退押金时间", .column = 1},
          {.label = "预    算：", .field = "预算", .column = 1},
          {.label = "装修押金：", .field = "装修押金", .column = 1},
          {.label = "装修管理费：", .field = "装修管理费", .column = 1},
          {.label = "罚    金：", .field = "罚金", .column = 1},
          {.label = "验    收：", .field = "验收", .column = 1},
          {.label = "装修内容：", .field = "装修内容", .column = 1, .rows = 3},
      },
      // The registered teams, read again whenever the window is back in front; a name not
      // among them may still be typed.
      .listFeeds = {{.input = renovation::kPermitTeam, .table = renovation::kTeams, .field = renovation::kTeamName}},
      .key = KeyProduction::Generated,
      .prefix = renovation::kPermitPrefix,
      .required = {renovation::kPermitTeam, "客户"},
      .firstInput = renovation::kPermitTeam,
      .firstModifyInput = renovation::kPermitTeam,
  };
}

QUORVANE_SCREEN(screen::kRenovationRegistration, RecordEditorScreen<permitRegistration>);

}  // namespace quorvane
