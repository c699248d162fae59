// The renovation permit query and the repair query.
#include "forms/common/query_panel.h"
#include "shell/core/screen_registry.h"

namespace quorvane {
namespace {

QueryScreenSpec permitQuery() {
  return {.caption = "装修信息查询", .table = "tabzxinfo", .style = QueryStyle::Keyed,
          .fields = {"客户", "申请人", "装修队", "经办人", "验收"}, .key = "编号",
          .listLabel = "装修信息列表：", .dateField = "申请日期", .dateCaption = "按申请日期查询："};
}

QueryScreenSpec repairQuery() {
  return {.caption = "维修信息查询", .table = "tabwxinfo", .style = QueryStyle::Plain,
          .fields = {"维修编号", "居住位置", "维修项目", "维修人员", "维修方式", "维修用料"}, .key = "维修编号",
          .listLabel = "维修信息列表：", .dateField = "开工时间", .dateCaption = "按开工时间查询："};
}

}  // namespace

QUORVANE_SCREEN(screen::kRenovationQuery, QueryScreen<permitQuery>);
QUORVANE_SCREEN(screen::kRepairQuery, QueryScreen<repairQuery>);

}  // namespace quorvane
