/*
 * Describes the duty roster's entry screen as plain data and registers it: the generic record
 * editor calls rosterRegistration() for its table, inputs and key rule, so no editing logic stands
 * here.
 */
#include "security/roster_registration.h"

#include "registers/roster.h"
#include "core/screen_registry.h"
#include "core/screen_names.h"

namespace quorvane {

// The lists below refer to inputs by field name, so a renamed field must change in each of them.
// Labels may differ: "事故处理：" edits 事故处理情况. Three inputs may stay empty: 事故处理情况, 巡逻路线 and 当发生事.
RecordEditorConfig rosterRegistration() {
  return {
      .table = roster::kTable,
      .title = "保安排班信息登记",
      .browseTitle = "保安排班信息浏览",
      .browseExitCaption = "退出排班信息浏览",
      .navigationCaptions = NavigationGroup::Captions::Symbols,
      .frameCaption = "排班信息栏：",
      .inputs = {
          {.label = "排班编号：", .field = roster::kNumber},
          {.label = "执勤人：", .field = "执勤人"},
          {.label = "执勤目的：", .field = "执勤目的"},
          {.label = "执勤岗位：", .field = "执勤岗位"},
          {.label = "事故处理：", .field = "事故处理情况"},
          {.label = "巡逻路线：", .field = "巡逻路线"},
          {.label = "日期：", .field = roster::kDate},
          {.label = "当发生事：", .field = "当发生事", .rows = 3},
      },
      .key = KeyProduction::Generated,
      .prefix = roster::kPrefix,
      .required = {roster::kNumber, "执勤人", "执勤目的", "执勤岗位", roster::kDate},
      .presetToday = {roster::kDate},
      .firstInput = "执勤人",
      .firstModifyInput = "执勤人",
  };
}

QUORVANE_SCREEN(screen::kRosterManagement, RecordEditorScreen<rosterRegistration>);

}  // namespace quorvane
