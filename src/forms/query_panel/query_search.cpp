/*
 * Turns the state of the query inputs into either a plan to run or a refusal with its message and
 * the input to focus. Checks run in a fixed order and the first failure is returned, the condition
 * before the dates. Filters are built once their inputs have passed.
 */
#include "forms/query_panel/query_search.h"

namespace quorvane {
namespace {

const QString kChooseCondition = QStringLiteral("请选择查询条件！");
const QString kEnterCondition = QStringLiteral("请输入查询条件！");
const QString kEnterStart = QStringLiteral("请输入起始时间！");
const QString kEnterEnd = QStringLiteral("请输入结束时间！");
const QString kEnterTimes = QStringLiteral("请输入时间！");
const QString kEnterTimesDateOnly = QStringLiteral("请输查询入时间！");

bool blank(const std::optional<QDate>& d) { return !d || d->isNull(); }

// The first refusal of the date range, if any.
std::optional<QueryRefusal> checkDates(QueryStyle style, const QueryInputs& in, const QString& plainText) {
  // The keyed style names the missing date; otherwise one text serves both and the focus goes to
  // the start date, even when just the end is blank.
  if (style == QueryStyle::Keyed) {
    if (blank(in.start)) return QueryRefusal{kEnterStart, QueryFocus::StartDate};
    if (blank(in.end)) return QueryRefusal{kEnterEnd, QueryFocus::EndDate};
    return std::nullopt;
  }
  if (blank(in.start) || blank(in.end)) return QueryRefusal{plainText, QueryFocus::StartDate};
  return std::nullopt;
}

}  // namespace

QueryOutcome planQuery(const QueryRules& rules, const QueryInputs& in) {
  const bool keyed = rules.style == QueryStyle::Keyed;
  const QString value = in.value.trimmed();
  // A ticked date box counts for nothing on a screen without a date field.
  const bool dateOn = in.dateOn && !rules.dateField.isEmpty();
  // Both lambdas dereference optionals, so call them after the operator or date checks.
  const auto condition = [&] { return queryCondition(in.field, *in.op, rules.style, value); };
  const auto range = [&] { return dateBetween(rules.dateField, *in.start, *in.end); };

  if (in.conditionOn && dateOn) {
    if (!in.op) return QueryRefusal{kChooseCondition, QueryFocus::OperatorList};
    // "All" has no case of its own here: its emptied value box ends in this refusal.
    if (value.isEmpty())
      return keyed ? QueryRefusal{kEnterCondition, QueryFocus::ValueBox}
                   : QueryRefusal{kChooseCondition, QueryFocus::OperatorList};
    if (auto refusal = checkDates(rules.style, in, kEnterTimes)) return *refusal;
    return QueryPlan{condition() && range(), keyed, false};
  }
  if (in.conditionOn) {
    if (!in.op) return QueryRefusal{kEnterCondition, QueryFocus::OperatorList};
    // Must precede the value check, since "All" comes with an empty value. It filters nothing and
    // sorts by key in either style.
    if (*in.op == QueryOp::All) return QueryPlan{{}, true, rules.quietSearchForAll};
    if (value.isEmpty()) return QueryRefusal{kEnterCondition, QueryFocus::ValueBox};
    return QueryPlan{condition(), keyed, false};
  }
  if (dateOn) {
    if (auto refusal = checkDates(rules.style, in, kEnterTimesDateOnly)) return *refusal;
    return QueryPlan{range(), keyed, false};
  }
  return QueryRefusal{kChooseCondition, QueryFocus::ConditionBox};
}

}  // namespace quorvane
