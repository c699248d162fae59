#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QTest>

#include "data/grid_model.h"
#include "support/another_tool.h"
#include "support/server_pass.h"
#include "support/sqlite_access.h"
#include "support/test_context.h"

using namespace quorvane;

namespace {
void fillCharges(Store& s, int n) {
  auto tx = s.transaction(Database::Main);
  for (int i = 1; i <= n; ++i)
    ASSERT_TRUE(s.insert("tabsmoney", {{"水表编号", QString("SB%1").arg(i, 5, 10, QChar('0'))},
                                       {"户主姓名", QString("户主%1").arg(i)},
                                       {"计费终止日期", QDate(2003, 1, 5)},
                                       {"实收金额", 12.5}})
                    .ok());
  ASSERT_TRUE(tx.value().commit().ok());
}
}  // namespace

TEST(GridModel, FetchesPageByPageInStoredOrder) {
  test::TestContext t;
  fillCharges(t.store(), 600);
  GridModel model(t.ctx().sharedStore());
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setSelection(Select("tabsmoney"));
  EXPECT_EQ(model.rowCount(), GridModel::kPageSize);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "水表编号");
  EXPECT_EQ(model.columnCount(), tableDef("tabsmoney").fields.size());
  EXPECT_TRUE(model.canFetchMore());
  while (model.canFetchMore()) model.fetchMore();
  ASSERT_EQ(model.rowCount(), 600);
  EXPECT_EQ(model.index(599, 0).data().toString(), "SB00600");
  EXPECT_EQ(model.index(0, tableDef("tabsmoney").indexOf("计费终止日期")).data().toString(), "01.05.03");
  EXPECT_EQ(model.index(0, tableDef("tabsmoney").indexOf("实收金额")).data().toString(), "12.50");
}

TEST(GridModel, SelectionAndNextReadingShowDeletions) {
  test::TestContext t;
  fillCharges(t.store(), 10);
  GridModel model(t.ctx().sharedStore());
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.setSelection(Select("tabsmoney").where(equals("户主姓名", "户主3")), {"户主姓名"}, {"姓名"});
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "姓名");
  const qint64 rowKey = model.rowKeyAt(0);
  EXPECT_EQ(model.recordAt(0).value("水表编号").toString(), "SB00003");

  auto other = t.openSecondStore();
  ASSERT_TRUE(other->removeWithBlanks("tabsmoney", "水表编号", "SB00003").ok());
  model.refresh();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.rowOfRowKey(rowKey), -1);
}

TEST(GridModel, AnOpenGridDoesNotKeepOtherWorkstationsFromWriting) {
  test::TestContext t;
  fillCharges(t.store(), 1000);
  GridModel model(t.ctx().sharedStore());
  model.setSelection(Select("tabsmoney"));
  auto other = t.openSecondStore(100);
  EXPECT_TRUE(other->insertNumbered("tabsmoney", {}, "SB").ok());
}

namespace {
// Every row the grid shows, read from the last row to the first as a user scrolling up does;
// rows not read (yet) show nothing and are left out.
QStringList shownUpwards(GridModel& model) {
  QStringList keys;
  for (int r = model.rowCount() - 1; r >= 0; --r)
    if (const QString k = model.index(r, 0).data().toString(); !k.isEmpty()) keys.prepend(k);
  return keys;
}

QStringList shownDownwards(GridModel& model) {
  QStringList keys;
  for (int r = 0; r < model.rowCount(); ++r)
    if (const QString k = model.index(r, 0).data().toString(); !k.isEmpty()) keys << k;
  return keys;
}

QStringList stored(Store& s, const Select& selection) {
  QStringList keys;
  for (const Record& r : s.select(selection).value()) keys << r.value("水表编号").toString();
  return keys;
}
}  // namespace

// The grid reports the whole result once counted, reads the last rows by the reversed order
// when the user jumps there, and keeps only the pages around where the user looks.
TEST(GridModel, ReportsTheWholeResultAndJumpsToTheEnd) {
  test::TestContext t;
  fillCharges(t.store(), 6000);
  GridModel model(t.ctx().sharedStore());
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "by key" : "stored order");
    Select s("tabsmoney");
    if (byKey) s.orderByKey("水表编号", true);
    model.setSelection(s);
    EXPECT_EQ(model.rowCount(), GridModel::kPageSize);  // the first rows before the count
    QCoreApplication::processEvents();
    ASSERT_EQ(model.rowCount(), 6000);
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(model.index(5999, 0).data().toString(), byKey ? "SB00001" : "SB06000");
    EXPECT_EQ(model.index(3000, 0).data().toString(), byKey ? "SB03000" : "SB03001");  // a jump into the middle
    EXPECT_EQ(model.index(3001 + GridModel::kPageSize, 0).data().toString(),
              byKey ? QString("SB%1").arg(6000 - 3001 - GridModel::kPageSize, 5, 10, QChar('0'))
                    : QString("SB%1").arg(3002 + GridModel::kPageSize, 5, 10, QChar('0')));
    EXPECT_EQ(shownDownwards(model), stored(t.store(), s));
    const int pos = model.rowOfRowKey(model.rowKeyAt(4321));
    EXPECT_EQ(pos, 4321);
  }
}

// A jump reads its page into the rows of the window the last jump let go, whatever fields and
// texts those rows held: a narrower grid after a wide one, and a wide one after it, show every
// value of the new page and nothing of the old.
TEST(GridModel, AJumpReusesTheRowsOfTheWindowItLetGoWhateverTheirShape) {
  test::TestContext t;
  fillCharges(t.store(), 1000);
  GridModel model(t.ctx().sharedStore());
  const auto jumpToEndAndBack = [&](int column, const QString& last, const QString& first) {
    EXPECT_EQ(model.index(999, column).data().toString(), last);
    EXPECT_EQ(model.index(0, column).data().toString(), first);
    EXPECT_EQ(model.index(999, column).data().toString(), last);
  };
  ASSERT_TRUE(model.setSelection(Select("tabsmoney")));
  QCoreApplication::processEvents();
  ASSERT_EQ(model.rowCount(), 1000);
  jumpToEndAndBack(0, "SB01000", "SB00001");
  ASSERT_TRUE(model.setSelection(Select("tabsmoney").orderByKey("水表编号", true), {"户主姓名"}));
  QCoreApplication::processEvents();
  jumpToEndAndBack(0, "户主1", "户主1000");
  EXPECT_EQ(model.valueAt(999, "户主姓名").toString(), "户主1");
  ASSERT_TRUE(model.setSelection(Select("tabsmoney"), {"水表编号", "计费终止日期", "实收金额", "户主姓名"}));
  QCoreApplication::processEvents();
  jumpToEndAndBack(3, "户主1000", "户主1");
  EXPECT_EQ(model.valueAt(999, "计费终止日期").toDate(), QDate(2003, 1, 5));
  EXPECT_EQ(model.valueAt(999, "实收金额").toDouble(), 12.5);
  EXPECT_EQ(model.valueAt(998, "水表编号").toString(), "SB00999");
}

// Records added or deleted on another workstation after the count: the grid corrects its rows
// when it reaches the first or last record, and never shows a record twice or a wrong one.
TEST(GridModel, CorrectsTheCountWithoutDoublingOrSkippingARecord) {
  const auto key = [](int i) { return QString("SB%1").arg(i, 5, 10, QChar('0')); };
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "by key" : "stored order");
    test::TestContext t;
    fillCharges(t.store(), 6000);
    GridModel model(t.ctx().sharedStore());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto other = t.openSecondStore();
    Select s("tabsmoney");
    if (byKey) s.orderByKey("水表编号");
    model.setSelection(s);
    QCoreApplication::processEvents();
    ASSERT_EQ(model.rowCount(), 6000);

    // Deleted past the first page, found scrolling down: the last rows go.
    for (int i = 301; i <= 310; ++i) ASSERT_TRUE(other->remove("tabsmoney", equals("水表编号", key(i))).ok());
    EXPECT_EQ(shownDownwards(model), stored(t.store(), s));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 5990);

    // Deleted at the start while the user is at the end, found scrolling up: the first rows go.
    model.index(model.rowCount() - 1, 0).data();
    for (int i = 1; i <= 10; ++i) ASSERT_TRUE(other->remove("tabsmoney", equals("水表编号", key(i))).ok());
    EXPECT_EQ(shownUpwards(model), stored(t.store(), s));
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 5980);
    EXPECT_EQ(shownUpwards(model), stored(t.store(), s));

    // Added at the end after the count, found scrolling down: rows come.
    model.refresh();
    QCoreApplication::processEvents();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(other->insert("tabsmoney", {{"水表编号", QString("SB9%1").arg(i, 4, 10, QChar('0'))}}).ok());
    const QStringList all = stored(t.store(), s);
    EXPECT_EQ(shownDownwards(model), all.mid(0, 5980));
    QCoreApplication::processEvents();
    while (model.canFetchMore()) model.fetchMore();
    EXPECT_EQ(model.rowCount(), all.size());
    EXPECT_EQ(shownDownwards(model), all);
  }
}

// Generated numbers past five digits sort by their number, in every page and from either end:
// SB99999 comes before SB100000, which byte order alone would put first.
TEST(GridModel, NumbersPastFiveDigitsSortByTheirNumberAcrossPages) {
  test::TestContext t;
  QStringList numbers;
  for (int n = 99700; n <= 100300; ++n) numbers << QString("SB%1").arg(n);
  QStringList stored = numbers;
  std::reverse(stored.begin(), stored.end());  // entered out of order
  {
    auto tx = t.store().transaction(Database::Main);
    for (const QString& number : stored) ASSERT_TRUE(t.store().insert("tabsmoney", {{"水表编号", number}}).ok());
    ASSERT_TRUE(tx.value().commit().ok());
  }
  GridModel model(t.ctx().sharedStore());
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_TRUE(model.setSelection(Select("tabsmoney").orderByKey("水表编号")));
  while (model.canFetchMore()) model.fetchMore();
  QCoreApplication::processEvents();  // the count
  ASSERT_EQ(model.rowCount(), numbers.size());
  QStringList shown;
  for (int row = 0; row < model.rowCount(); ++row) shown << model.index(row, 0).data().toString();
  EXPECT_EQ(shown, numbers);
  auto descending = t.store().select(Select("tabsmoney").orderByKey("水表编号", true).limit(2));
  ASSERT_TRUE(descending.ok());
  EXPECT_EQ(descending.value().front().value("水表编号").toString(), "SB100300");
}

// A grid holds what it reads in its own form: every field of every kind must come back as the
// store gives it, whether the grid shows all fields or only some (then the rest is read by row key).
TEST(GridModel, RecordsComeBackAsTheStoreGivesThemWhicheverFieldsAreShown) {
  test::TestContext t;
  fillCharges(t.store(), 3);
  const QVector<Record> stored = t.store().select(Select("tabsmoney").orderByRowKey()).value();
  const TableDef& table = tableDef("tabsmoney");
  for (const QStringList& shown : {QStringList{}, QStringList{"户主姓名"}}) {
    SCOPED_TRACE(shown.join(",").toStdString());
    GridModel model(t.ctx().sharedStore());
    ASSERT_TRUE(model.setSelection(Select("tabsmoney"), shown));
    ASSERT_EQ(model.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
      const Record r = model.recordAt(row);
      for (const FieldDef& f : table.fields) EXPECT_EQ(r.value(f.name), stored[row].value(f.name)) << f.name.toStdString();
    }
  }
}

// A value the grid read with its row is given without a statement; a field it does not show is
// read from the record. One grid refilled with other fields, another order or other values of the
// same condition reads each time the columns and rows of the new selection.
TEST(GridModel, ValuesHeldWithTheRowAndRefillsOfOtherShapes) {
  FILES_ONLY("counts the statements through SQLite's trace");
  test::TestContext t;
  fillCharges(t.store(), 3);
  GridModel model(t.ctx().sharedStore());
  ASSERT_TRUE(model.setSelection(Select("tabsmoney"), {"户主姓名"}));
  QVariant held, read;
  EXPECT_TRUE(test::statementsRunBy(t.store(), Database::Main, [&] { held = model.valueAt(1, "户主姓名"); }).isEmpty());
  EXPECT_EQ(held.toString(), "户主2");
  EXPECT_EQ(test::statementsRunBy(t.store(), Database::Main, [&] { read = model.valueAt(1, "水表编号"); }).size(), 1);
  EXPECT_EQ(read.toString(), "SB00002");
  EXPECT_FALSE(model.valueAt(3, "户主姓名").isValid());

  struct Refill {
    Select selection;
    QStringList fields;
    QStringList firstColumn;
  };
  const Refill refills[] = {
      {Select("tabsmoney"), {"水表编号"}, {"SB00001", "SB00002", "SB00003"}},
      {Select("tabsmoney").orderByRowKey(true), {"水表编号"}, {"SB00003", "SB00002", "SB00001"}},
      {Select("tabsmoney").orderByRowKey(true), {"户主姓名", "水表编号"}, {"户主3", "户主2", "户主1"}},
      {Select("tabsmoney").where(equals("户主姓名", "户主2")), {"水表编号"}, {"SB00002"}},
      {Select("tabsmoney").where(equals("户主姓名", "户主3")), {"水表编号"}, {"SB00003"}},
      {Select("tabsmoney").where(equals("户主姓名", "户主3")), {}, {"SB00003"}},
  };
  for (const Refill& r : refills) {
    SCOPED_TRACE(r.selection.sql().toStdString());
    ASSERT_TRUE(model.setSelection(r.selection, r.fields));
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row) shown << model.index(row, 0).data().toString();
    EXPECT_EQ(shown, r.firstColumn);
    EXPECT_EQ(model.columnCount(), r.fields.isEmpty() ? tableDef("tabsmoney").fields.size() : r.fields.size());
  }
}

// A grid sorted by a field it does not show still pages by that field: no record skipped or
// doubled across the pages, in the sort order.
TEST(GridModel, PagesByASortFieldItDoesNotShow) {
  test::TestContext t;
  fillCharges(t.store(), 700);
  GridModel model(t.ctx().sharedStore());
  ASSERT_TRUE(model.setSelection(Select("tabsmoney").orderByKey("水表编号", true), {"户主姓名"}));
  while (model.canFetchMore()) model.fetchMore();
  ASSERT_EQ(model.rowCount(), 700);
  for (int row = 0; row < 700; ++row) ASSERT_EQ(model.index(row, 0).data().toString(), QString("户主%1").arg(700 - row));
}

// A result too large to count at once is counted on the grid's own connection away from the
// window: the first rows are there at once, the count comes from the events (a whole table and a
// condition alike), and a new reading meanwhile makes the old count void.
TEST(GridModel, ALargeResultIsCountedWithoutHoldingTheWindow) {
  test::TestContext t;
  constexpr int kRows = 300000;
  // Written by another tool in one statement: 李四 every third number, 张三 otherwise.
  const auto filled = test::anotherTool(
      t.store(), Database::Main,
      (test::onServerPass() ? QStringLiteral("INSERT INTO tabsmoney (水表编号, 户主姓名) SELECT 'SB' || lpad(i::text, 6, '0'), "
                                             "CASE WHEN i % 3 = 0 THEN '李四' ELSE '张三' END FROM generate_series(1, %1) i")
                            : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                             "INSERT INTO tabsmoney (水表编号, 户主姓名) SELECT printf('SB%06d', i), "
                                             "CASE WHEN i % 3 = 0 THEN '李四' ELSE '张三' END FROM n"))
          .arg(kRows));
  ASSERT_TRUE(filled.ok()) << filled.error().message.toStdString();

  GridModel model(t.ctx().sharedStore());
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const Select cases[] = {Select("tabsmoney"), Select("tabsmoney").where(queryCondition("户主姓名", QueryOp::Like, QueryStyle::Plain, "李"))};
  for (const Select& s : cases) {
    SCOPED_TRACE(s.countSql().toStdString());
    const qint64 expected = t.store().count(s).value();
    // A reading whose count is overtaken by a new one never reports it.
    ASSERT_TRUE(model.setSelection(s));
    QCoreApplication::processEvents();
    ASSERT_TRUE(model.setSelection(s));
    EXPECT_EQ(model.rowCount(), GridModel::kPageSize);
    QTRY_VERIFY_WITH_TIMEOUT(model.counted(), 20000);
    EXPECT_EQ(model.rowCount(), expected);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), expected);
    EXPECT_EQ(model.index(model.rowCount() - 1, 0).data().toString(), "SB300000");  // 300000 is a multiple of 3: 李四
  }
}
