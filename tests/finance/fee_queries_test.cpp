// The fee queries over their charge tables: the water query in the plain style, the others in
// the keyed style.
#include <gtest/gtest.h>

#include <QTest>

#include "forms/query_panel/query_panel.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;


namespace {

struct Charge {
  QString number, house, owner;
  QDate ends;
  QString item = {};  // fee item of other charges
};

// The key column differs from table to table and is taken from the table's definition. The fee
// item is written only when the charge has one, so the metered tables are never given that column.
void store(Store& s, const QString& table, const QVector<Charge>& charges) {
  const TableDef& t = tableDef(table);
  for (const Charge& c : charges) {
    Record r{{t.key, c.number}, {"房间编号", c.house}, {"户主姓名", c.owner}, {"计费终止日期", c.ends}};
    if (!c.item.isEmpty()) r.insert("科目名称", c.item);
    ASSERT_TRUE(s.insert(table, r).ok());
  }
}

// Opens a query screen by its title and works its inputs. The pointer is null if the screen is not
// a QueryPanel. condition() and dates() only fill in the search and may be combined; the test
// clicks "查询" itself to run it.
struct FeeQuery {
  explicit FeeQuery(TestContext& t, const QString& screen)
      : w(qobject_cast<QueryPanel*>(t.ctx().screens().open(screen))) {}

  void condition(const QString& field, const QString& op, const QString& value) {
    QTest::mouseClick(button(w, "请选择查询条件："), Qt::LeftButton);
    typeInto(w->conditionInputs()->fieldList(), field);
    typeInto(w->conditionInputs()->operatorList(), op);
    typeInto(w->conditionInputs()->valueBox(), value);
  }
  // Dates are typed as month, day and year with two digits each: "110126" is 1 November 2026.
  void dates(const QString& from, const QString& to) {
    QTest::mouseClick(button(w, "按计费终止日期查询："), Qt::LeftButton);
    typeInto(input(w, "计费终止日期从"), from);
    typeInto(input(w, "至"), to);
  }
  // The charge numbers shown, in the grid's order.
  QStringList numbers() {
    // The model loads its rows in portions and rowCount() counts only those loaded, so everything
    // is fetched before the numbers are read.
    GridModel* m = w->results();
    while (m->canFetchMore()) m->fetchMore();
    QStringList list;
    for (int r = 0; r < m->rowCount(); ++r) list << m->index(r, tableDef(w->config().table).indexOf(w->config().key)).data().toString();
    return list;
  }

  QueryPanel* w;
};

const QDate nov30(2026, 11, 30);

// Four houses of two buildings; numbers run against the stored order.
QVector<Charge> metered(const QString& prefix) {
  // House 101 of building 1 is charged twice, and 1011 begins with the same characters. A search
  // by exact value and one by beginning therefore find different charges.
  return {{prefix + "00004", "花园小区1号楼101", "张三", nov30},
          {prefix + "00002", "花园小区2号楼101", "李四", nov30},
          {prefix + "00003", "花园小区1号楼102", "王五", nov30},
          {prefix + "00001", "花园小区1号楼101", "张三", QDate(2026, 11, 15)},
          {prefix + "00005", "花园小区1号楼1011", "赵六", nov30}};
}

TEST(FeeQueries, WaterEqualFindsEveryHouseBeginningWithTheValueInStoredOrder) {
  TestContext t;
  store(t.store(), "tabsmoney", metered("SB"));
  FeeQuery q(t, "水费查询管理");
  ASSERT_TRUE(q.w);
  EXPECT_EQ(q.numbers(), QStringList({"SB00004", "SB00002", "SB00003", "SB00001", "SB00005"}));
  // The value names a building and no house. Four of the five charges begin with it; SB00002
  // belongs to building 2 and is left out.
  q.condition("房间编号", "=", "花园小区1号楼");
  click(q.w, "查询");
  // The house charged twice in one month is listed twice.
  EXPECT_EQ(q.numbers(), QStringList({"SB00004", "SB00003", "SB00001", "SB00005"}));
}

TEST(FeeQueries, ElectricityEqualFindsOnlyTheHouseItselfByNumber) {
  TestContext t;
  store(t.store(), "tabdianmoney", metered("DB"));
  FeeQuery q(t, "电费查询管理");
  q.condition("房间编号", "=", "花园小区1号楼101");
  click(q.w, "查询");
  // The charge of house 1011 is not found, so "=" compares the whole value here. DB00004 was
  // stored before DB00001, which shows that the result is sorted by number.
  EXPECT_EQ(q.numbers(), QStringList({"DB00001", "DB00004"}));
  // Only the value is typed again; field and operator stay as they were. The building's name,
  // which found four charges in the water query, matches no house here.
  typeInto(q.w->conditionInputs()->valueBox(), "花园小区1号楼");
  t.dialogs().expect(Box::Exclamation, "信息窗口", "无此记录！");
  click(q.w, "查询");
  EXPECT_TRUE(q.numbers().isEmpty());
}

TEST(FeeQueries, OtherFeesLikeOnTheFeeItem) {
  TestContext t;
  store(t.store(), "tabothermoney",
        {{"QTF00001", "花园小区1号楼101", "张三", nov30, "卫生管理费"},
         {"QTF00002", "花园小区1号楼102", "王五", nov30, "车位费"},
         {"QTF00003", "花园小区2号楼101", "李四", nov30, "电梯管理费"}});
  FeeQuery q(t, "其它费用查询管理");
  q.condition("科目名称", "like", "管理");
  click(q.w, "查询");
  // "管理" stands in the middle of both names found, so "like" matches anywhere in the value and not
  // only at its beginning.
  EXPECT_EQ(q.numbers(), QStringList({"QTF00001", "QTF00003"}));
}

TEST(FeeQueries, AMonthsRangeFindsEveryChargeEndingInThatMonth) {
  struct Case {
    const char* screen;
    const char* table;
    const char* prefix;
    QStringList found;
  };
  const Case cases[] = {
      {"水费查询管理", "tabsmoney", "SB", {"SB00004", "SB00001", "SB00005"}},  // stored order
      {"煤气费查询管理", "tabmqmoney", "MQB", {"MQB00001", "MQB00004", "MQB00005"}},  // by number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    TestContext t;
    QVector<Charge> charges = metered(c.prefix);
    // The dates sit on both sides of the range's limits. 31 October and 1 December fall just
    // outside, while 1 November and 30 November are the limits themselves and must be found.
    charges[1].ends = QDate(2026, 10, 31);
    charges[2].ends = QDate(2026, 12, 1);
    charges[4].ends = QDate(2026, 11, 1);
    store(t.store(), c.table, charges);
    FeeQuery q(t, c.screen);
    q.dates("110126", "113026");
    click(q.w, "查询");
    EXPECT_EQ(q.numbers(), c.found);
  }
}

TEST(FeeQueries, HeatingChargesSearchedByOwnerAndPeriodTogether) {
  TestContext t;
  store(t.store(), "tabcnmoney",
        {{"CNF00002", "花园小区1号楼101", "张三", nov30},
         {"CNF00001", "花园小区1号楼102", "张三丰", nov30},
         {"CNF00003", "花园小区1号楼103", "张三", QDate(2026, 12, 31)}});
  FeeQuery q(t, "采暖费查询管理");
  q.condition("户主姓名", "like", "张三");
  q.dates("110126", "113026");
  click(q.w, "查询");
  // Both conditions must hold. "张三丰" contains the name searched for and ends in November, so it is
  // found; CNF00003 has the right owner but ends in December.
  EXPECT_EQ(q.numbers(), QStringList({"CNF00001", "CNF00002"}));
}

}  // namespace
