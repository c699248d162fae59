// The renovation permit query and the repair query.
#include "registers/renovation.h"
#include "registers/repairs.h"
#include "forms/query_panel/query_panel.h"
#include "core/screen_registry.h"

namespace quorvane {
namespace {

// The Keyed style goes with a permit number that serves as key and is left out of the five fields.
QueryScreenConfig permitQuery() {
  return {.caption = "装修信息查询", .table = renovation::kPermits, .style = QueryStyle::Keyed,
          .fields = {"客户", "申请人", renovation::kPermitTeam, "经办人", "验收"}, .key = renovation::kPermitNumber,
          .listLabel = "装修信息列表：", .dateField = renovation::kPermitDate, .dateCaption = "按申请日期查询："};
}

// Under the Plain style the key, the repair number, is also listed first among the fields.
QueryScreenConfig repairQuery() {
  return {.caption = "维修信息查询", .table = repairs::kTable, .style = QueryStyle::Plain,
          .fields = {repairs::kNumber, "居住位置", "维修项目", "维修人员", "维修方式", "维修用料"}, .key = repairs::kNumber,
          .listLabel = "维修信息列表：", .dateField = repairs::kStart, .dateCaption = "按开工时间查询："};
}

}  // namespace

// Each config function is a template argument, so the two queries are distinct screen types
// without classes of their own.
QUORVANE_SCREEN(screen::kRenovationQuery, QueryScreen<permitQuery>);
QUORVANE_SCREEN(screen::kRepairQuery, QueryScreen<repairQuery>);

}  // namespace quorvane
