#include <gtest/gtest.h>

#include "data/query.h"
#include "support/test_context.h"

using namespace quorvane;

namespace {

struct Case {
  const char* name;
  QueryOp op;
  QueryStyle style;
  const char* value;
  QStringList expected;  // in stored order
};

class QueryOperators : public ::testing::TestWithParam<Case> {
 protected:
  static QStringList run(test::TestContext& t, const Case& c) {
    auto rows = t.store().select(Select("tabyginfo").where(queryCondition("姓名", c.op, c.style, c.value)));
    EXPECT_TRUE(rows.ok());
    QStringList names;
    for (const Record& r : rows.value()) names << r.value("姓名").toString();
    return names;
  }
};

const QStringList kStored{"张三", "张三丰", "B", "BC", "A1", "C", "O'Brien", "50%", "5000", "a_b", "axb", "李三"};

TEST_P(QueryOperators, FindsExactlyTheExpectedRecords) {
  test::TestContext t;
  int n = 0;
  for (const QString& s : kStored)
    ASSERT_TRUE(t.store().insert("tabyginfo", {{"员工编号", QString("YG%1").arg(++n, 5, 10, QChar('0'))}, {"姓名", s}}).ok());
  EXPECT_EQ(run(t, GetParam()), GetParam().expected);
}

using enum QueryOp;
constexpr QueryStyle K = QueryStyle::Keyed;
constexpr QueryStyle P = QueryStyle::Plain;

INSTANTIATE_TEST_SUITE_P(
    BothStyles, QueryOperators,
    ::testing::Values(
        Case{"all", All, K, "", kStored},
        Case{"keyed_equal_is_whole_value", Equal, K, "张三", {"张三"}},
        Case{"plain_equal_is_beginning", Equal, P, "张三", {"张三", "张三丰"}},
        Case{"keyed_equal_ignores_trailing_blanks", Equal, K, "张三  ", {"张三"}},
        Case{"keyed_less_includes_B_not_BC", Less, K, "B", {"B", "A1", "50%", "5000"}},
        Case{"keyed_greater_has_BC_not_B", Greater, K, "B", {"张三", "张三丰", "BC", "C", "O'Brien", "a_b", "axb", "李三"}},
        Case{"plain_less_excludes_B", Less, P, "B", {"A1", "50%", "5000"}},
        Case{"plain_greater_includes_BC", Greater, P, "B", {"张三", "张三丰", "BC", "C", "O'Brien", "a_b", "axb", "李三"}},
        Case{"like_contains", Like, P, "三", {"张三", "张三丰", "李三"}},
        Case{"quote_is_a_character", Like, K, "'", {"O'Brien"}},
        Case{"percent_is_a_character", Like, P, "%", {"50%"}},
        Case{"underscore_is_a_character", Like, K, "_", {"a_b"}},
        Case{"plain_equal_percent", Equal, P, "50%", {"50%"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST(QueryOps, ParsesTheListEntries) {
  EXPECT_EQ(parseQueryOp("All"), QueryOp::All);
  EXPECT_EQ(parseQueryOp("like"), QueryOp::Like);
  EXPECT_EQ(parseQueryOp("="), QueryOp::Equal);
  EXPECT_EQ(parseQueryOp("<"), QueryOp::Less);
  EXPECT_EQ(parseQueryOp(">"), QueryOp::Greater);
  EXPECT_FALSE(parseQueryOp("LIKE").has_value());
}

TEST(QueryOps, DateRangeIsInclusive) {
  test::TestContext t;
  int n = 0;
  for (QDate d : {QDate(2026, 11, 30), QDate(2026, 12, 1), QDate(2026, 12, 31), QDate(2027, 1, 1)})
    ASSERT_TRUE(t.store().insert("tabpb", {{"编号", QString("PB%1").arg(++n, 5, 10, QChar('0'))}, {"日期", d}}).ok());
  auto rows = t.store().select(Select("tabpb").where(dateBetween("日期", QDate(2026, 12, 1), QDate(2026, 12, 31))));
  ASSERT_TRUE(rows.ok());
  ASSERT_EQ(rows.value().size(), 2);
  EXPECT_EQ(rows.value()[0].value("日期").toDate(), QDate(2026, 12, 1));
  auto none = t.store().count(Select("tabpb").where(dateBetween("日期", QDate(2026, 12, 31), QDate(2026, 12, 1))));
  EXPECT_EQ(none.value(), 0);  // start after end finds nothing
}

// A selection over chosen names: each name is a value (quotes and "%" included), trailing
// blanks do not count, and choosing nothing selects nothing (not everything).
TEST(QueryOps, EqualsAnyOfTheChosenNames) {
  test::TestContext t;
  int n = 0;
  for (const QString& s : kStored)
    ASSERT_TRUE(t.store().insert("tabyginfo", {{"员工编号", QString("YG%1").arg(++n, 5, 10, QChar('0'))}, {"姓名", s}}).ok());
  auto names = [&](const QStringList& chosen) {
    QStringList out;
    for (const Record& r : t.store().select(Select("tabyginfo").where(equalsAny("姓名", chosen))).value()) out << r.value("姓名").toString();
    return out;
  };
  EXPECT_EQ(names({"O'Brien", "张三  ", "50%"}), (QStringList{"张三", "O'Brien", "50%"}));
  EXPECT_TRUE(names({}).isEmpty());
}

// The equality apart from trailing blanks must be served by the field's index, one lookup per
// chosen value (a range over everything between the smallest and largest name would read the
// houses of every building in between), whether one value or a whole estate's buildings.
TEST(QueryOps, EqualityApartFromBlanksLooksUpTheIndex) {
  test::TestContext t;
  QStringList many;
  for (int b = 1; b <= 100; ++b) many << QString("%1号楼").arg(b);
  const struct {
    const char* name;
    Condition where;
    const char* lookup;
  } cases[] = {
      {"one value", equals("大楼名称", "1号楼"), "大楼名称>? AND 大楼名称<?"},
      {"a hundred values", equalsAny("大楼名称", many), "大楼名称=?"},
  };
  for (const auto& c : cases) {
    auto q = t.store().exec(Database::Main, "EXPLAIN QUERY PLAN " + Select("tabfwinfo").where(c.where).countSql(), c.where.binds);
    ASSERT_TRUE(q.ok()) << c.name;
    QStringList plan;
    while (q.value().next()) plan << q.value().value(3).toString();
    const QString text = plan.join(" | ");
    EXPECT_TRUE(text.contains(c.lookup)) << c.name << ": " << text.toStdString();
    EXPECT_FALSE(text.contains("SCAN")) << c.name << ": " << text.toStdString();
  }
}
