#include "finance/amount_in_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/table_def.h"
#include "support/test_context.h"

using namespace quorvane;

namespace {

struct Case {
  double yuan;
  const char* words;
  const char* figures;
};

}  // namespace

TEST(AmountInWords, TableOfAmounts) {
  const Case cases[] = {
      {0, "零元整", "0.00"},
      {200, "贰佰元整", "200.00"},
      {123.45, "壹佰贰拾叁元肆角伍分", "123.45"},
      {87.5, "捌拾柒元伍角", "87.50"},                         // jiao without fen
      {3.06, "叁元零陆分", "3.06"},                            // fen without jiao
      {0.5, "伍角", "0.50"},                                   // no yuan at all
      {0.06, "陆分", "0.06"},
      {1005.06, "壹仟零伍元零陆分", "1005.06"},                // zeros inside
      {10010, "壹万零壹拾元整", "10010.00"},
      {100000.5, "壹拾万元伍角", "100000.50"},
      {1100, "壹仟壹佰元整", "1100.00"},
      {20000000, "贰仟万元整", "20000000.00"},
      {100000001, "壹亿零壹元整", "100000001.00"},
      {1000010000, "壹拾亿零壹万元整", "1000010000.00"},
      {99999.99, "玖万玖仟玖佰玖拾玖元玖角玖分", "99999.99"},  // the largest amount paid
      {1e12, "壹万亿元整", "1000000000000.00"},
      {1000100000000, "壹万零壹亿元整", "1000100000000.00"},
      {1000000010000, "壹万亿零壹万元整", "1000000010000.00"},
      {99999999999999.98, "玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角捌分", "99999999999999.98"},
      // Rounding at the fen, half up on the decimal value (1.005 lies just below in binary).
      {1.005, "壹元零壹分", "1.01"},
      {2.675, "贰元陆角捌分", "2.68"},
      {0.004999, "零元整", "0.00"},
      {9.995, "壹拾元整", "10.00"},
      {87.49999, "捌拾柒元伍角", "87.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.figures);
    const std::optional<QString> words = money::inWords(c.yuan);
    ASSERT_TRUE(words);
    EXPECT_EQ(*words, QString::fromUtf8(c.words));
    EXPECT_EQ(money::figures(*money::toFen(c.yuan)), QString::fromUtf8(c.figures));
  }
}

// Amounts that cannot be written are refused, never written wrong.
TEST(AmountInWords, RefusesWhatCannotBeWritten) {
  for (double yuan : {-0.01, -0.001, -200.0, 1e14, 1e15, 1e300, std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(yuan);
    EXPECT_FALSE(money::inWords(yuan));
  }
  EXPECT_EQ(money::inWords(-0.0), QStringLiteral("零元整"));
  // Figures of a negative amount due (a reading below the previous one) keep their sign.
  EXPECT_EQ(money::figures(*money::toFen(-12.505)), QStringLiteral("-12.51"));
  EXPECT_EQ(money::inWords(money::kLargestFen),
            QStringLiteral("玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"));
}

// The words reach as far as every money field of the charges holds.
TEST(AmountInWords, ReachesTheLargestMoneyField) {
  int widest = 0;
  for (const char* table : {"tabsmoney", "tabdianmoney", "tabmqmoney", "tabcnmoney", "tabothermoney"})
    for (const char* field : {"应收金额", "实收金额"})
      widest = std::max(widest, tableDef(QString::fromUtf8(table)).field(QString::fromUtf8(field))->digits);
  EXPECT_EQ(widest, money::kYuanDigits);
  EXPECT_EQ(money::kLargestFen + 1, static_cast<qint64>(std::pow(10.0, money::kYuanDigits + 2)));
}
