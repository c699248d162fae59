#include "finance/fee_queries.h"

#include "shell/core/screen_registry.h"

namespace quorvane {
namespace {

// Every fee query searches by owner name and house number and by the billing end date
// between "计费终止日期从" and "至".
QueryScreenSpec feeQuery(QueryScreenSpec s) {
  if (s.fields.isEmpty()) s.fields = QStringList{"户主姓名", "房间编号"};
  s.dateField = "计费终止日期";
  s.dateCaption = "按计费终止日期查询：";
  s.startLabel = "计费终止日期从";
  s.endLabel = "至";
  return s;
}

}  // namespace

QueryScreenSpec waterChargeQuery() {
  return feeQuery({.caption = "水费查询管理", .table = "tabsmoney", .style = QueryStyle::Plain,
                   .key = "水表编号", .listLabel = "水费信息列表："});
}

QueryScreenSpec electricityChargeQuery() {
  return feeQuery({.caption = "电费查询管理", .table = "tabdianmoney", .style = QueryStyle::Keyed,
                   .key = "电表编号", .listLabel = "电费信息列表："});
}

QueryScreenSpec gasChargeQuery() {
  return feeQuery({.caption = "煤气费查询管理", .table = "tabmqmoney", .style = QueryStyle::Keyed,
                   .key = "煤气表编号", .listLabel = "煤气费信息列表："});
}

QueryScreenSpec heatingChargeQuery() {
  return feeQuery({.caption = "采暖费查询管理", .table = "tabcnmoney", .style = QueryStyle::Keyed,
                   .key = "采暖费编号", .listLabel = "采暖费信息列表："});
}

QueryScreenSpec otherChargeQuery() {
  return feeQuery({.caption = "其它费用查询管理", .table = "tabothermoney", .style = QueryStyle::Keyed,
                   .fields = {"户主姓名", "房间编号", "科目名称"}, .key = "收费编号",
                   .listLabel = "其它费用信息列表："});
}

QUORVANE_SCREEN(screen::kWaterChargeQuery, QueryScreen<waterChargeQuery>);
QUORVANE_SCREEN(screen::kElectricityChargeQuery, QueryScreen<electricityChargeQuery>);
QUORVANE_SCREEN(screen::kGasChargeQuery, QueryScreen<gasChargeQuery>);
QUORVANE_SCREEN(screen::kHeatingChargeQuery, QueryScreen<heatingChargeQuery>);
QUORVANE_SCREEN(screen::kOtherChargeQuery, QueryScreen<otherChargeQuery>);

}  // namespace quorvane
