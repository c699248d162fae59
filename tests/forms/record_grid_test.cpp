#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStringListModel>
#include <QTableView>

#include "data/grid_model.h"
#include "data/store.h"
#include "forms/widgets/record_grid.h"
#include "support/server_pass.h"
#include "support/sqlite_access.h"
#include "support/test_context.h"

using namespace quorvane;
using namespace quorvane::test;

// A grid whose page cannot be read, because another workstation holds the database for its
// sole use past the timeout, says so in one box and shows no rows instead of failing silently.
TEST(RecordGrid, APageThatCannotBeReadIsReported) {
  FILES_ONLY("another workstation holds SQLite's exclusive lock on the file");
  TestContext t;
  ASSERT_TRUE(t.store().insert("tabbminfo", {{"部门名称", "财务"}}).ok());
  auto other = t.openSecondStore();
  ASSERT_TRUE(test::rawExec(*other, Database::Main, "BEGIN EXCLUSIVE").ok());

  GridModel model(t.ctx().sharedStore());
  std::unique_ptr<QTableView> grid(makeRecordGrid(t.ctx(), &model, "部门列表", nullptr));
  t.dialogs().expect(Box::Error, "操作失败", "数据表正被其他用户使用，请稍后再试。本次操作未做任何修改。");
  model.setSelection(Select("tabbminfo"));
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_TRUE(t.dialogs().allShown());

  ASSERT_TRUE(test::rawExec(*other, Database::Main, "COMMIT").ok());
  model.refresh();
  EXPECT_EQ(model.rowCount(), 1);
}

// A page that cannot be read while the user scrolls is reported once, however often the grid is
// painted; scrolling again reads it.
TEST(RecordGrid, AFailedPageIsReportedOnceAndScrollingReadsItAgain) {
  FILES_ONLY("another workstation holds SQLite's exclusive lock on the file");
  TestContext t;
  {
    auto tx = t.store().transaction(Database::Main);
    for (int i = 1; i <= 600; ++i)
      ASSERT_TRUE(t.store().insert("tabsmoney", {{"水表编号", QString("SB%1").arg(i, 5, 10, QChar('0'))}}).ok());
    ASSERT_TRUE(tx.value().commit().ok());
  }
  GridModel model(t.ctx().sharedStore());
  std::unique_ptr<QTableView> grid(makeRecordGrid(t.ctx(), &model, "水费列表", nullptr));
  grid->resize(400, 300);
  grid->show();
  model.setSelection(Select("tabsmoney"));
  QCoreApplication::processEvents();
  ASSERT_EQ(model.rowCount(), 600);

  auto other = t.openSecondStore();
  ASSERT_TRUE(test::rawExec(*other, Database::Main, "BEGIN EXCLUSIVE").ok());
  t.dialogs().expect(Box::Error, "操作失败", "数据表正被其他用户使用，请稍后再试。本次操作未做任何修改。");
  grid->scrollToBottom();
  for (int i = 0; i < 3; ++i) {
    grid->viewport()->repaint();
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(t.dialogs().allShown());
  EXPECT_EQ(t.dialogs().shown().size(), 1u);
  EXPECT_EQ(model.index(599, 0).data().toString(), "");

  ASSERT_TRUE(test::rawExec(*other, Database::Main, "COMMIT").ok());
  grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() - 1);
  grid->viewport()->repaint();
  EXPECT_EQ(model.index(599, 0).data().toString(), "SB00600");
  EXPECT_EQ(model.rowCount(), 600);
}

// A column fitted to its texts holds its widest text whole: the widest in the font, not the one of
// most characters, characters beyond the first plane included; the texts measured as the grid
// holds them give the same width as the shown texts do.
TEST(RecordGrid, AColumnFittedToItsTextsHoldsTheWidestWhole) {
  TestContext t;
  const QStringList keys{"iiiiiiiiiiii", "WWWWWWWW", "𠀀𠀁𪚥楼1"};
  for (const QString& key : keys) ASSERT_TRUE(t.store().insert("tabfwinfo", {{"房间编号", key}, {"大楼名称", "B"}}).ok());
  GridModel model(t.ctx().sharedStore());
  std::unique_ptr<QTableView> grid(makeRecordGrid(t.ctx(), &model, "房屋列表", nullptr));
  fitColumnToTexts(grid.get(), 0);
  model.setSelection(Select("tabfwinfo"), {"房间编号"}, {"编号"});
  const int fitted = grid->columnWidth(0);
  for (const QString& key : keys) EXPECT_GE(fitted, grid->fontMetrics().horizontalAdvance(key)) << key.toStdString();

  // The same texts through a plain model of shown texts.
  QStringListModel plain;
  QTableView other;
  other.setModel(&plain);
  fitColumnToTexts(&other, 0);
  plain.setStringList(keys);
  EXPECT_EQ(other.columnWidth(0), fitted);
}
