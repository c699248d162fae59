#include <gtest/gtest.h>

#include <QTableView>

#include "data/grid_model.h"
#include "data/store.h"
#include "forms/common/record_grid.h"
#include "support/test_context.h"

using namespace quorvane;
using namespace quorvane::test;

// A grid whose page cannot be read, because another workstation holds the database for its
// sole use past the timeout, says so in one box and shows no rows instead of failing silently.
TEST(RecordGrid, APageThatCannotBeReadIsReported) {
  TestContext t;
  ASSERT_TRUE(t.store().insert("tabbminfo", {{"部门名称", "财务"}}).ok());
  auto other = t.openSecondStore();
  ASSERT_TRUE(other->exec(Database::Main, "BEGIN EXCLUSIVE").ok());

  GridModel model(t.ctx().sharedStore());
  std::unique_ptr<QTableView> grid(makeRecordGrid(t.ctx(), &model, "部门列表", nullptr));
  t.dialogs().expect(Box::Error, "操作失败", "数据表正被其他用户使用，请稍后再试。本次操作未做任何修改。");
  model.setSelection(Select("tabbminfo"));
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_TRUE(t.dialogs().allShown());

  ASSERT_TRUE(other->exec(Database::Main, "COMMIT").ok());
  model.refresh();
  EXPECT_EQ(model.rowCount(), 1);
}
