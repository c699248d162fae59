#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "data/grid_model.h"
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
  const qint64 rowid = model.rowidAt(0);
  EXPECT_EQ(model.recordAt(0).value("水表编号").toString(), "SB00003");

  auto other = t.openSecondStore();
  ASSERT_TRUE(other->removeWithBlanks("tabsmoney", "水表编号", "SB00003").ok());
  model.refresh();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.rowOfRowid(rowid), -1);
}

TEST(GridModel, AnOpenGridDoesNotKeepOtherWorkstationsFromWriting) {
  test::TestContext t;
  fillCharges(t.store(), 1000);
  GridModel model(t.ctx().sharedStore());
  model.setSelection(Select("tabsmoney"));
  auto other = t.openSecondStore(100);
  EXPECT_TRUE(other->insertNumbered("tabsmoney", {}, "SB").ok());
}
