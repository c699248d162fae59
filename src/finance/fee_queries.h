#pragma once
// The five fee queries: one query panel per charge table, searched by owner name, house number
// (and, for other fees, the fee item) and by the billing end date.
#include "forms/query_panel/query_panel.h"

namespace quorvane {

QueryScreenConfig waterChargeQuery();
QueryScreenConfig electricityChargeQuery();
QueryScreenConfig gasChargeQuery();
QueryScreenConfig heatingChargeQuery();
QueryScreenConfig otherChargeQuery();

}  // namespace quorvane
