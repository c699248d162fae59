// The text order as bytes: the sort key orders as the comparator does, alone and on the server,
// where an index on the key serves the ordered pages.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>

#include "data/text_order.h"
#include "support/pg_cluster.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

// bytea's order: bytes compared, the shorter first when it begins the longer.
int compareKeys(const QByteArray& a, const QByteArray& b) {
  const int c = std::memcmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
  return c != 0 ? sign(c) : sign(int(a.size() - b.size()));
}

// One code point as UTF-16 without a decoder (which would drop a U+FEFF as a byte order mark).
QString fromCodePoint(char32_t cp) {
  if (cp < 0x10000) return QString(QChar(char16_t(cp)));
  const QChar pair[2] = {QChar(QChar::highSurrogate(cp)), QChar(QChar::lowSurrogate(cp))};
  return QString(pair, 2);
}

// Characters that meet every rule: blanks, punctuation, digits and letters of ASCII and beyond,
// Chinese characters with equal and differing stroke counts, outside the BMP, without a count.
QStringList alphabet() {
  QStringList a{" ", "*", "!", "~", "\u3000", "0", "9", "\u0661", "A", "Z", "a", "z", "\u00e9", "\u03a9",
                "丁", "王", "张", "陈", "范", "黄", "蔡", "潘", "一", "乙", "龘"};
  for (char32_t cp : {U'\U00020000', U'\U00030F54', U'\U0002A6D6', U'\U0001F600'}) a << fromCodePoint(cp);
  return a;
}

QString randomText(std::mt19937& rng, const QStringList& chars) {
  const int length = std::uniform_int_distribution<int>(0, 5)(rng);
  QString s;
  for (int i = 0; i < length; ++i) {
    if (rng() % 8 == 0)  // now and then any code point, lone surrogates included
      s += fromCodePoint(char32_t(std::uniform_int_distribution<uint32_t>(1, 0x10FFFF)(rng)));
    else
      s += chars[int(rng() % uint32_t(chars.size()))];
  }
  return s;
}

}  // namespace

TEST(SortKey, StandsAsTheComparatorOnCases) {
  struct Case {
    QString a, b;
    int order;  // compareText's sign
  };
  const QVector<Case> cases{
      {"", " ", 0},         {"", "*", -1},         {" ", "*", -1},        {"*", "!", -1},
      {"!", "0", -1},       {"9", "A", -1},        {"Z", "a", -1},        {"z", "丁", -1},
      {"蔡", "潘", -1},     {"丁一", "王", -1},    {"张三", "张三  ", 0}, {"张三", "张三丰", -1},
      {"B", "B*", -1},      {"B*", "BC", -1},      {"B", "B C", -1},      {"B  ", "B C", -1},
      {"B C", "B*", -1},    {" B", "B", -1},       {"a\u00e9", "az", 1},  {"\u0661", "A", -1},
      {"王", "\U00020000", 1}, {"龘", "\U00030F54", -1}, {"\U0001F600", "0", -1}, {"乙", "丁", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.a + " | " + c.b).toStdString());
    EXPECT_EQ(sign(compareText(c.a, c.b)), c.order);
    EXPECT_EQ(compareKeys(sortKey(c.a), sortKey(c.b)), c.order);
  }
}

TEST(SortKey, AgreesWithTheComparatorOnEveryCharacter) {
  // Sorted by key, every neighbour must come strictly later by the comparator: both orders are
  // total, so they are then one order over all code points.
  // The planes with characters (0 to 3, 14); the unassigned and private planes take the same
  // path as plane 14's unassigned code points.
  std::vector<std::pair<QByteArray, char32_t>> all;
  for (char32_t cp = 1; cp <= 0xEFFFF; cp = cp == 0x3FFFF ? 0xE0000 : cp + 1) all.emplace_back(sortKey(fromCodePoint(cp)), cp);
  std::sort(all.begin(), all.end(), [](const auto& x, const auto& y) { return compareKeys(x.first, y.first) < 0; });
  int disagreements = 0;
  for (size_t i = 1; i < all.size(); ++i)
    if (compareText(fromCodePoint(all[i - 1].second), fromCodePoint(all[i].second)) >= 0 && ++disagreements <= 5)
      ADD_FAILURE() << std::hex << "U+" << uint(all[i - 1].second) << " and U+" << uint(all[i].second);
  EXPECT_EQ(disagreements, 0);
}

TEST(SortKey, AgreesWithTheComparatorOnRandomPairs) {
  std::mt19937 rng(20261226);
  const QStringList chars = alphabet();
  int disagreements = 0;
  for (int i = 0; i < 100000; ++i) {
    QString a = randomText(rng, chars), b = rng() % 4 == 0 ? a + randomText(rng, chars) : randomText(rng, chars);
    if (rng() % 8 == 0) b = a + QString(int(rng() % 3), QLatin1Char(' '));  // equal apart from trailing blanks
    if (sign(compareText(a, b)) != compareKeys(sortKey(a), sortKey(b)) && ++disagreements <= 5)
      ADD_FAILURE() << '"' << a.toStdString() << "\" / \"" << b.toStdString() << '"';
  }
  EXPECT_EQ(disagreements, 0);
}

namespace {

// A table of names with their key, filled through COPY; the key indexed with the row number
// as the store orders pages (text order, then row).
void fillNames(PgConnection& c, const QStringList& names) {
  ASSERT_EQ(c.run("CREATE TABLE names (name text NOT NULL, id bigint GENERATED ALWAYS AS IDENTITY, "
                  "name__order bytea NOT NULL); CREATE INDEX names_order ON names (name__order, id)"),
            "");
  PgResult begin = c.exec("COPY names (name, name__order) FROM STDIN");
  ASSERT_EQ(PQresultStatus(begin.get()), PGRES_COPY_IN) << c.error().toStdString();
  QByteArray data;
  for (const QString& n : names) data += n.toUtf8() + "\t\\\\x" + sortKey(n).toHex() + '\n';
  ASSERT_EQ(PQputCopyData(c.get(), data.constData(), int(data.size())), 1);
  ASSERT_EQ(PQputCopyEnd(c.get(), nullptr), 1);
  PgResult end(PQgetResult(c.get()), &PQclear);
  ASSERT_TRUE(succeeded(end.get())) << c.error().toStdString();
  ASSERT_EQ(c.run("ANALYZE names"), "");
}

QStringList column(const QVector<QStringList>& rows) {
  QStringList out;
  for (const QStringList& r : rows) out << r.value(0);
  return out;
}

}  // namespace

using SortKeyOnServer = PgTest;

TEST_F(SortKeyOnServer, OrdersAsOnTheFilesThroughAnIndex) {
  PgConnection& c = db();

  // The stroke-order cases of the files, then random names enough for the planner to want the index.
  const QStringList expected{"*", "3", "B", "B*", "BC", "丁", "邓", "陈", "范", "黄", "蔡", "潘"};
  QStringList names = expected;
  std::reverse(names.begin(), names.end());
  std::mt19937 rng(7);
  const QStringList chars = alphabet();
  while (names.size() < 30000) {
    QString n = randomText(rng, chars);
    if (!n.contains(QLatin1Char('\\')) && !n.contains(QLatin1Char('\t')) && !n.contains(QLatin1Char('\n')) &&
        !n.contains(QLatin1Char('\r')) && !n.contains(QChar(0)) && QString::fromUtf8(n.toUtf8()) == n)  // COPY's text format: no escapes, valid UTF-8 only
      names << n;
  }
  fillNames(c, names);

  EXPECT_EQ(column(c.rows("SELECT name FROM names WHERE id <= 12 ORDER BY name__order, id")), expected);

  // The whole table: the comparator's order, ties (trailing blanks) in row order.
  QVector<int> rows(names.size());
  std::iota(rows.begin(), rows.end(), 0);
  std::stable_sort(rows.begin(), rows.end(), [&](int x, int y) { return compareText(names[x], names[y]) < 0; });
  QStringList want;
  for (int r : rows) want << names[r];
  EXPECT_EQ(column(c.rows("SELECT name FROM names ORDER BY name__order, id")), want);

  // A page and the page after a row walk the index; nothing is sorted.
  for (const char* page : {"SELECT name FROM names ORDER BY name__order, id LIMIT 50",
                           "SELECT name FROM names WHERE (name__order, id) > ($1, 100) ORDER BY name__order, id LIMIT 50",
                           "SELECT name FROM names ORDER BY name__order DESC, id DESC LIMIT 50"}) {
    const QString sql = QStringLiteral("EXPLAIN ") + page;
    const QString plan = column(c.rows(sql, sql.contains('$') ? QVector<QByteArray>{"\\x07"} : QVector<QByteArray>{})).join('\n');
    EXPECT_TRUE(plan.contains("Index Scan") && plan.contains("names_order") && !plan.contains("Sort")) << plan.toStdString();
  }
}
