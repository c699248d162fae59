/*
 * Describes the five fee queries as configurations of the shared query screen. Each public
 * function names only what is particular to its kind of charge, and feeQuery() adds the table, the
 * key, the search fields and the date range before the screen is registered.
 */
#include "finance/fee_queries.h"

#include "registers/charges.h"
#include "core/screen_registry.h"

namespace quorvane {
namespace {

// Every fee query searches by owner name and house number and by the billing end date
// between "计费终止日期从" and "至"; its table and its number (the result order) are the
// charge register's.
QueryScreenConfig feeQuery(charges::Kind kind, QueryScreenConfig s) {
  // Table and key are overwritten whatever the caller passed, so they follow the charge register
  // alone.
  s.table = charges::kind(kind).table;
  s.key = charges::kind(kind).key;
  // Only a caller that left the fields empty gets the usual two; the query for other fees brings
  // its own three and keeps them.
  if (s.fields.isEmpty()) s.fields = QStringList{charges::kOwnerName, charges::kHouse};
  s.dateField = charges::kEnd;
  s.dateCaption = "按计费终止日期查询：";
  s.startLabel = "计费终止日期从";
  s.endLabel = "至";
  return s;
}

}  // namespace

QueryScreenConfig waterChargeQuery() {
  return feeQuery(charges::Kind::Water, {.caption = "水费查询管理", .style = QueryStyle::Plain,
                   .listLabel = "水费信息列表："});
}

QueryScreenConfig electricityChargeQuery() {
  return feeQuery(charges::Kind::Electricity, {.caption = "电费查询管理", .style = QueryStyle::Keyed,
                   .listLabel = "电费信息列表："});
}

QueryScreenConfig gasChargeQuery() {
  return feeQuery(charges::Kind::Gas, {.caption = "煤气费查询管理", .style = QueryStyle::Keyed,
                   .listLabel = "煤气费信息列表："});
}

QueryScreenConfig heatingChargeQuery() {
  return feeQuery(charges::Kind::Heating, {.caption = "采暖费查询管理", .style = QueryStyle::Keyed,
                   .listLabel = "采暖费信息列表："});
}

QueryScreenConfig otherChargeQuery() {
  // Designated initializers must follow the order in which QueryScreenConfig declares its members,
  // so a new one cannot be put just anywhere.
  return feeQuery(charges::Kind::Other, {.caption = "其它费用查询管理", .style = QueryStyle::Keyed,
                   .fields = {charges::kOwnerName, charges::kHouse, charges::kItem},
                   .listLabel = "其它费用信息列表："});
}

// The function itself is the template argument, which makes each query screen a type of its own.
QUORVANE_SCREEN(screen::kWaterChargeQuery, QueryScreen<waterChargeQuery>);
QUORVANE_SCREEN(screen::kElectricityChargeQuery, QueryScreen<electricityChargeQuery>);
QUORVANE_SCREEN(screen::kGasChargeQuery, QueryScreen<gasChargeQuery>);
QUORVANE_SCREEN(screen::kHeatingChargeQuery, QueryScreen<heatingChargeQuery>);
QUORVANE_SCREEN(screen::kOtherChargeQuery, QueryScreen<otherChargeQuery>);

}  // namespace quorvane
