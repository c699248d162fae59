// The duty roster query; unlike the other query screens its window can be maximised.
#include "forms/common/query_panel.h"
#include "shell/core/screen_registry.h"

namespace quorvane {
namespace {

QueryScreenSpec rosterQuery() {
  return {.caption = "保安排班查询", .table = "tabpb", .style = QueryStyle::Keyed,
          .fields = {"执勤人", "执勤岗位", "巡逻路线"}, .key = "编号", .listLabel = "保安排班信息列表：",
          .dateField = "日期", .dateCaption = "按日期查询：", .maximisable = true};
}

}  // namespace

QUORVANE_SCREEN(screen::kRosterQuery, QueryScreen<rosterQuery>);

}  // namespace quorvane
