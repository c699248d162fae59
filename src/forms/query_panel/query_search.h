#pragma once
// What one press of "查询" on a query screen does: either a refusal (message and the input
// that gets the focus) or the selection to show. Pure rules, no widgets, so both styles and the
// condition-only form share them.
#include <QDate>
#include <QString>
#include <optional>
#include <variant>

#include "data/query.h"

namespace quorvane {

// The inputs of the query screen at the moment of the search. A date box whose text is no
// date counts as blank: the search asks for the date again.
struct QueryInputs {
  bool conditionOn = false;
  QString field;
  std::optional<QueryOp> op;  // nullopt: no operator chosen
  QString value;              // as typed; blanks around it are dropped before use
  bool dateOn = false;
  std::optional<QDate> start, end;  // nullopt or a null date: blank
};

// Where the focus goes after a refusal.
enum class QueryFocus { OperatorList, ValueBox, StartDate, EndDate, ConditionBox };

struct QueryRefusal {
  QString text;  // shown under the title "操作失败！"
  QueryFocus focus;
};

struct QueryPlan {
  Condition where;
  bool byKey = false;          // sorted by the key, otherwise in stored order
  bool quietWhenEmpty = false;  // an empty result shows no "无此记录！"
};

struct QueryRules {
  QueryStyle style = QueryStyle::Keyed;
  QString dateField;          // empty: the screen has no date range
  bool quietSearchForAll = false;  // "All" shows an empty result without a message
};

using QueryOutcome = std::variant<QueryRefusal, QueryPlan>;

QueryOutcome planQuery(const QueryRules& rules, const QueryInputs& in);

inline const QString kQueryRefusalTitle = QStringLiteral("操作失败！");
inline const QString kQueryEmptyTitle = QStringLiteral("信息窗口");
inline const QString kQueryEmptyText = QStringLiteral("无此记录！");

}  // namespace quorvane
