/*
 * Drives the chooser window over four stored estates by its buttons, and reads the outcome from
 * the chosen names and from the confirm callback. Every test gets its own store and window: rows
 * are selected in the candidate grid, moved to the chosen list, and confirmed from there.
 */
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>

#include "data/store.h"
#include "forms/house_choice/chooser_window.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

namespace {

class ChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"东苑", "西苑", "南苑", "北苑"})
      ASSERT_TRUE(t.store().insert("tabxqinfo", {{"小区编号", name}, {"小区名称", name}, {"负责人", "李"}}).ok());
    chooser = new ChooserWindow(t.ctx(), {"现有小区列表：", "选择小区信息：", "被选中小区：", "小区名称", {"小区名称", "负责人"}, "请选择大楼名称！"});
    chooser->showCandidates(Select("tabxqinfo"));
    chooser->onConfirm([this](const QStringList& names) { confirmed = names; });
    grid = chooser->findChild<QTableView*>();
  }
  // The window goes before the fixture's members do, so its callback into confirmed and its use of
  // t end while both still exist.
  void TearDown() override { delete chooser; }

  void select(std::initializer_list<int> rows) {
    grid->clearSelection();
    // Select without Clear adds each row to those before it, hence the clearing above.
    for (int r : rows) grid->selectionModel()->select(grid->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  TestContext t;
  ChooserWindow* chooser = nullptr;
  QTableView* grid = nullptr;
  QStringList confirmed;
};

TEST_F(ChooserTest, AddingStopsAtTheFirstNameChosenAlready) {
  EXPECT_EQ(grid->model()->columnCount(), 2);
  select({1});
  click(chooser, "加 入");
  select({0, 1, 2, 3});  // 西苑 is chosen already: 东苑 goes in, 南苑 and 北苑 do not
  click(chooser, "加 入");
  EXPECT_EQ(chooser->chosenNames(), (QStringList{"西苑", "东苑"}));
}

TEST_F(ChooserTest, ConfirmNeedsAChosenNameAndRemoveTakesTheSelectedOne) {
  t.dialogs().expect(Box::Exclamation, "操作失败", "请选择大楼名称！");
  click(chooser, "确 定");
  EXPECT_TRUE(confirmed.isEmpty());

  select({0, 2});
  click(chooser, "加 入");
  auto* list = chooser->findChild<QListWidget*>();
  // Row 0 is 东苑, so 南苑 is left to confirm.
  list->setCurrentRow(0);
  click(chooser, "去 除");
  click(chooser, "确 定");
  EXPECT_EQ(confirmed, QStringList{"南苑"});
}

}  // namespace
