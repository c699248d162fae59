// The duty roster query; unlike the other query screens its window can be maximised.
#include "registers/roster.h"
#include "forms/query_panel/query_panel.h"
#include "core/screen_registry.h"

namespace quorvane {
namespace {

QueryScreenConfig rosterQuery() {
  return {.caption = "保安排班查询", .table = roster::kTable, .style = QueryStyle::Keyed,
          .fields = {"执勤人", "执勤岗位", "巡逻路线"}, .key = roster::kNumber, .listLabel = "保安排班信息列表：",
          .dateField = roster::kDate, .dateCaption = "按日期查询：", .maximisable = true};
}

}  // namespace

QUORVANE_SCREEN(screen::kRosterQuery, QueryScreen<rosterQuery>);

}  // namespace quorvane
