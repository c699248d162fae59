// The plans SQLite chooses for the store's statements: each lookup, order and page the program
// repeats is served by the index made for it, never by a scan or a sort. Engine-specific: the
// plans of another engine are checked in its own way.
#include <gtest/gtest.h>

#include "data/store.h"
#include "support/server_pass.h"
#include "support/sqlite_access.h"
#include "support/test_context.h"

using namespace quorvane;

namespace {
QString planOf(test::TestContext& t, const Select& s) {
  const QString plan = test::explainPlan(t.store(), Database::Main, s.sql(), s.binds());
  EXPECT_FALSE(plan.startsWith("(no plan"));
  return plan;
}
}  // namespace

// The equality apart from trailing blanks must be served by the field's index, one lookup per
// chosen value (a range over everything between the smallest and largest name would read the
// houses of every building in between), whether one value or a whole estate's buildings.
TEST(SqlitePlan, EqualityApartFromBlanksLooksUpTheIndex) {
  FILES_ONLY("SQLite's query plans");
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
    const QString text = test::explainPlan(t.store(), Database::Main, Select("tabfwinfo").where(c.where).countSql(), c.where.binds);
    ASSERT_FALSE(text.startsWith("(no plan")) << c.name;
    EXPECT_TRUE(text.contains(c.lookup)) << c.name << ": " << text.toStdString();
    EXPECT_FALSE(text.contains("SCAN")) << c.name << ": " << text.toStdString();
  }
}

// Every typed key is served by its text-order index, a generated number by its number index:
// the selection and its pages both ways.
TEST(SqlitePlan, KeysGoAlongTheirIndexes) {
  FILES_ONLY("SQLite's query plans");
  test::TestContext t;
  for (const TableDef& table : allTables()) {
    if (!table.keyInTextOrder()) continue;
    SCOPED_TRACE(table.name.toStdString());
    Select s = Select(table).orderByKey(table.key);
    Select page = s;
    page.afterRow("明珠", 7);
    Select back = s.reversed();
    back.afterRow("明珠", 7);
    for (const Select& sel : {s, page, back}) {
      const QString plan = planOf(t, sel);
      EXPECT_TRUE(plan.contains("INDEX " + table.textOrderIndexName())) << plan.toStdString();
      EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
    }
  }
  const QString numberPlan = planOf(t, Select("tabsmoney").orderByKey("水表编号"));
  EXPECT_TRUE(numberPlan.contains("tabsmoney_number")) << numberPlan.toStdString();
  EXPECT_FALSE(numberPlan.contains("TEMP B-TREE")) << numberPlan.toStdString();
}

// The largest number walks the number index from its end: no scan of the table, no sorting.
TEST(SqlitePlan, LargestNumberWalksTheNumberIndex) {
  FILES_ONLY("SQLite's query plans");
  test::TestContext t;
  const QStringList statements =
      test::statementsRunBy(t.store(), Database::Main, [&] { ASSERT_TRUE(t.store().nextNumber(tableDef("tabsmoney"), "SB").ok()); });
  ASSERT_EQ(statements.size(), 1);
  const QString text = test::explainPlan(t.store(), Database::Main, statements[0]);
  EXPECT_TRUE(text.contains("USING COVERING INDEX tabsmoney_number")) << text.toStdString();
  EXPECT_FALSE(text.contains("TEMP B-TREE")) << text.toStdString();
  EXPECT_FALSE(text.contains("SCAN")) << text.toStdString();
}

// A deletion by key must search the key's index, not scan the table: its cost has to follow
// the deleted records, not the size of years of charges.
TEST(SqlitePlan, DeletionByKeySearchesTheKeyIndex) {
  FILES_ONLY("SQLite's query plans");
  test::TestContext t;
  const Condition where = equals("水表编号", "SB00001") || isBlank("水表编号");
  const QString plan = test::explainPlan(t.store(), Database::Main, "DELETE FROM tabsmoney WHERE " + where.sql, where.binds);
  EXPECT_TRUE(plan.contains("USING INDEX") || plan.contains("USING COVERING INDEX")) << plan.toStdString();
  EXPECT_FALSE(plan.contains("SCAN")) << plan.toStdString();
}
