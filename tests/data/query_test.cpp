#include <gtest/gtest.h>

#include <algorithm>

#include "data/query.h"
#include "data/store.h"
#include "data/text_order.h"
#include "support/sqlite_access.h"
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
    EXPECT_TRUE(rows.ok()) << (rows.ok() ? "" : rows.error().message.toStdString());
    if (!rows.ok()) return {};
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

namespace {
QStringList keysOf(test::TestContext& t, const Select& s) {
  QStringList keys;
  for (const Record& r : t.store().select(s).value()) keys << r.value(s.order().field).toString();
  return keys;
}
}  // namespace

// A typed key goes in the program's text order (阳 has 6 strokes, 明 8: the byte order is the
// other way round), forwards, backwards and page by page from any row; a generated number by
// its number, a date by its value. The order is read along the key's text-order index, never
// sorted apart, however the selection is paged.
TEST(QueryOps, KeysGoInTheTextOrderAlongTheirIndex) {
  test::TestContext t;
  const QStringList houses{"明珠1号楼1101", "阳光1号楼1101", "阳光1号楼1102", "明珠1号楼0101", "Z2", "10号", "A 1", "A"};
  for (const QString& k : houses) ASSERT_TRUE(t.store().insert("tabfwinfo", {{"房间编号", k}, {"大楼名称", "1号楼"}}).ok());
  QStringList expected = houses;
  std::stable_sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) { return compareText(a, b) < 0; });
  ASSERT_EQ(expected.indexOf("阳光1号楼1101") + 1, expected.indexOf("阳光1号楼1102"));
  ASSERT_LT(expected.indexOf("阳光1号楼1102"), expected.indexOf("明珠1号楼0101"));

  const Select byKey = Select("tabfwinfo").orderByKey("房间编号");
  EXPECT_EQ(keysOf(t, byKey), expected);
  QStringList backwards = expected;
  std::reverse(backwards.begin(), backwards.end());
  EXPECT_EQ(keysOf(t, byKey.reversed()), backwards);
  // Paging on from each row, as the grid does, gives the rest of the order.
  const QVector<Record> rows = t.store().select(byKey).value();
  for (int i = 0; i < rows.size(); ++i) {
    Select rest = byKey;
    rest.afterRow(rows[i].value("房间编号"), rows[i].value(kRowKey).toLongLong());
    EXPECT_EQ(keysOf(t, rest), expected.mid(i + 1)) << i;
  }


  // A generated number by its number, a date by its value (their indexes: sqlite_plans_test.cpp).
  for (const auto& [n, month] : {std::pair{"SB100000", 2}, {"SB99999", 3}, {"SB00002", 1}})
    ASSERT_TRUE(t.store().insert("tabsmoney", {{"水表编号", n}, {"计费终止日期", QDate(2003, month, 1)}}).ok());
  EXPECT_EQ(keysOf(t, Select("tabsmoney").orderByKey("水表编号")), (QStringList{"SB00002", "SB99999", "SB100000"}));
  QStringList byDate;
  for (const Record& r : t.store().select(Select("tabsmoney").orderByKey("计费终止日期")).value()) byDate << r.value("水表编号").toString();
  EXPECT_EQ(byDate, (QStringList{"SB00002", "SB100000", "SB99999"}));
}
