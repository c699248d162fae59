/*
 * Pins down how dates and numbers are written as text, how typed dates are read back, and how two
 * texts compare exactly or by prefix.
 */
#include <gtest/gtest.h>

#include "data/formats.h"
#include "core/session.h"

using namespace quorvane;

TEST(Dates, ShownAsMonthDayTwoDigitYear) {
  EXPECT_EQ(formatDate(QDate(2003, 1, 5)), "01.05.03");
  EXPECT_EQ(formatDate(QDate(2003, 3, 22)), "03.22.03");
  EXPECT_EQ(formatDate(QDate()), "");
}

TEST(Dates, TypedDatesWithTheCenturyRule) {
  struct {
    const char* typed;
    QDate expected;
  } cases[] = {
      {"01.05.03", QDate(2003, 1, 5)},   {"12.31.36", QDate(2036, 12, 31)}, {"01.01.37", QDate(1937, 1, 1)},
      {"03.22.99", QDate(1999, 3, 22)},  {"3.2.26", QDate(2026, 3, 2)},     {"02.29.2024", QDate(2024, 2, 29)},
      {"  .  .  ", QDate()},             {"", QDate()},
  };
  // With 2026 passed in, year 36 reads as 2036 but 37 as 1937. Blank input succeeds with a null
  // date, unlike malformed input, which gives no value.
  for (const auto& c : cases) {
    auto d = parseDate(c.typed, 2026);
    ASSERT_TRUE(d.has_value()) << c.typed;
    EXPECT_EQ(*d, c.expected) << c.typed;
  }
  for (const char* bad : {"02.30.03", "13.01.03", "1.2", "ab.cd.ef"}) EXPECT_FALSE(parseDate(bad, 2026).has_value()) << bad;
}

TEST(Numbers, TwoDecimalsWithPoint) {
  EXPECT_EQ(formatNumber(1234.5), "1234.50");
  EXPECT_EQ(formatNumber(1234.5, 2, true), "1,234.50");
  // 0.125 and -2.5 are exact in binary, so these are true ties: they round away from zero, not to
  // even.
  EXPECT_EQ(formatNumber(0.125), "0.13");
  EXPECT_EQ(formatNumber(-2.5, 0), "-3");
}

TEST(CompareMode, ExactAndPrefix) {
  // Trailing blanks don't count in an exact match.
  EXPECT_TRUE(textEquals("张三  ", "张三", CompareMode::Exact));
  EXPECT_FALSE(textEquals("张三丰", "张三", CompareMode::Exact));
  EXPECT_TRUE(textEquals("张三丰", "张三", CompareMode::Prefix));
  EXPECT_TRUE(textEquals("任何", "", CompareMode::Prefix));
  // The second text is the prefix, so swapping the arguments changes the result.
  EXPECT_FALSE(textEquals("张", "张三", CompareMode::Prefix));
}
