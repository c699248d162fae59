// The complaint query and the staff query.
#include "registers/complaints.h"
#include "forms/query_panel/query_panel.h"
#include "registers/staff.h"
#include "core/screen_registry.h"

namespace quorvane {
namespace {

// The condition fields are column names written out as text, so they must match the table's own
// spelling.
QueryScreenConfig complaintQuery() {
  return {.caption = "投诉信息查询", .table = complaints::kTable, .style = QueryStyle::Keyed,
          .fields = {"投诉人", "投诉性质", "被投诉方", "接待员"}, .key = complaints::kNumber,
          .listLabel = "投诉信息列表：", .dateField = complaints::kTime, .dateCaption = "按投诉时间查询："};
}

QueryScreenConfig staffQuery() {
  using namespace staff;
  // The unqualified names are those of the staff register, through the using directive above.
  return {.caption = "小区员工信息查询", .table = kTable, .style = QueryStyle::Plain,
          .fields = {kName, kSex, kCategory, kDepartment}, .key = kNumber,
          .listLabel = "员工信息列表：", .dateField = kBirth, .dateCaption = "按出生日期查询："};
}

}  // namespace

// The configuration function is itself the template argument, so it must remain a function without
// parameters; no separate screen class is needed.
QUORVANE_SCREEN(screen::kComplaintQuery, QueryScreen<complaintQuery>);
QUORVANE_SCREEN(screen::kStaffQuery, QueryScreen<staffQuery>);

}  // namespace quorvane
