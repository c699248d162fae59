/*
 * Checks that compareText and the database's text ordering agree on one order: blank, symbol,
 * digits, capitals, small letters, then Chinese characters by stroke count. The comparator is
 * tested through a sort and on single pairs, the collation through a query on stored rows.
 */
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <algorithm>

#include "data/text_order.h"
#include "support/test_context.h"

using namespace quorvane;

namespace {
QStringList sorted(QStringList list) {
  std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) { return compareText(a, b) < 0; });
  return list;
}
}  // namespace

TEST(TextOrder, GroupsThenStrokeCount) {
  const QStringList expected{" ", "*", "1", "9", "A", "Z", "a", "丁", "邓", "陈", "范", "黄", "蔡", "潘"};
  QStringList shuffled = expected;
  // Reversing and rotating by 5 leaves only 邓 and 陈 as neighbours in the right order. The sort is
  // stable, so a wrong tie between any other two neighbours would keep them swapped and fail.
  std::reverse(shuffled.begin(), shuffled.end());
  std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
  EXPECT_EQ(sorted(shuffled), expected);
}

TEST(TextOrder, CharacterByCharacterWithBlankPadding) {
  EXPECT_LT(compareText(u"B", u"B*"), 0);
  EXPECT_LT(compareText(u"B*", u"BC"), 0);
  EXPECT_EQ(compareText(u"张三", u"张三  "), 0);  // trailing blanks do not count
  EXPECT_LT(compareText(u"张三", u"张三丰"), 0);
  EXPECT_LT(compareText(u"丁一", u"王"), 0);      // first character decides: 丁 (2) before 王 (4)
  EXPECT_GT(compareText(u"潘", u"蔡"), 0);        // 15 strokes after 14 (mainland count)
}

TEST(TextOrder, SqliteCollationAgreesWithComparator) {
  test::TestContext t;
  const QStringList names{"潘", "蔡", "黄", "范", "陈", "邓", "丁", "BC", "B*", "B", "3", "*"};
  // Inserted in exactly the reverse of the expected order, so rows returned as stored cannot pass.
  for (const QString& n : names) ASSERT_TRUE(t.store().insert("tabbminfo", {{"部门名称", n}}).ok());
  auto rows = t.store().select(Select("tabbminfo").orderByText("部门名称"));
  ASSERT_TRUE(rows.ok());
  QStringList got;
  for (const Record& r : rows.value()) got << r.value("部门名称").toString();
  EXPECT_EQ(got, (QStringList{"*", "3", "B", "B*", "BC", "丁", "邓", "陈", "范", "黄", "蔡", "潘"}));
}
