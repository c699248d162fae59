#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <functional>
#include <memory>

#include "estate/house_generation.h"
#include "forms/code_list/code_list_editor.h"
#include "forms/generation/generation_window.h"
#include "forms/query_panel/query_panel.h"
#include "forms/record_editor/record_editor.h"

#include "core/screen_registry.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

// Every screen the program carries opens by its name on a fresh database without a message and
// closes again with the shutdown's closeAll, leaving no window of it behind.
TEST(EveryScreen, OpensOnAnEmptyDatabaseAndClosesWithTheShutdown) {
  for (auto it = ScreenCatalogue::entries().cbegin(); it != ScreenCatalogue::entries().cend(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    TestContext t;
    QPointer<QWidget> w = t.ctx().screens().open(it.key());
    ASSERT_TRUE(w);
    settle();
    EXPECT_TRUE(w->isVisible());
    t.ctx().screens().closeAll();
    settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(t.ctx().screens().openScreens().isEmpty());
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_FALSE(top->isVisible()) << top->windowTitle().toStdString();
  }
}

// A screen whose configuration names a field its table does not have opens without a crash and
// says so at once, naming the table and the field: record inputs, query fields, code-list fields.
TEST(EveryScreen, AMisspelledFieldInAConfigurationIsReportedAtOpening) {
  struct Case {
    const char* kind;
    const char* table;
    const char* field;
    std::function<QWidget*(AppContext&)> open;
  };
  const std::vector<Case> cases{
      {"record inputs", "tabtsinfo", "投拆人",
       [](AppContext& ctx) -> QWidget* {
         RecordEditorConfig c;
         c.table = "tabtsinfo";
         c.title = "投诉登记";
         c.key = KeyProduction::Generated;
         c.prefix = "TS";
         c.inputs = {{"投诉编号：", "投诉编号"}, {"投诉人：", "投拆人"}};
         return new RecordEditor(ctx, c);
       }},
      {"query fields", "tabsmoney", "计费终至日期",
       [](AppContext& ctx) -> QWidget* {
         QueryScreenConfig config;
         config.caption = "水费查询管理";
         config.table = "tabsmoney";
         config.fields = {"水表编号", "户主姓名"};
         config.key = "水表编号";
         config.dateField = "计费终至日期";
         return new QueryPanel(ctx, config);
       }},
      {"code-list fields", "tabkmsd", "费用标注",
       [](AppContext& ctx) -> QWidget* {
         CodeListConfig c;
         c.title = "收费科目设置";
         c.table = "tabkmsd";
         c.valueField = "科目名称";
         c.extras = {{CodeListExtra::Kind::Number, "费用标注", "收费标准："}};
         return new CodeListEditor(ctx, c);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    TestContext t;
    t.dialogs().expect(Box::Error, "操作失败", "");
    std::unique_ptr<QWidget> w(c.open(t.ctx()));
    w->show();
    settle();
    ASSERT_TRUE(t.dialogs().allShown());
    const QString message = t.dialogs().shown().front().text;
    EXPECT_TRUE(message.contains(c.table) && message.contains(c.field)) << message.toStdString();
  }
}

// Every generation screen writes only fields of its table: a small generation of each, from its
// opening values, is saved without a failure.
TEST(EveryScreen, EveryGenerationWritesOnlyFieldsOfItsTable) {
  int generations = 0;
  TestContext t;
  ASSERT_TRUE(t.store().insert("tabxqinfo", {{"小区编号", "1"}, {"小区名称", "东苑"}}).ok());
  ASSERT_TRUE(t.store().insert("tabdlinfo", {{"大楼编号", "东苑1"}, {"大楼名称", "B"}, {"所属区域", "东苑"}}).ok());
  for (auto it = ScreenCatalogue::entries().cbegin(); it != ScreenCatalogue::entries().cend(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    QPointer<QWidget> w = t.ctx().screens().open(it.key());
    ASSERT_TRUE(w);
    if (!qobject_cast<GenerationWindow*>(w.data())) {
      t.ctx().screens().closeAll();
      settle();
      continue;
    }
    ++generations;
    settle();
    for (QComboBox* list : w->findChildren<QComboBox*>())
      if (list->count() > 0) list->setCurrentIndex(0);
    if (auto* houses = qobject_cast<HouseGeneration*>(w.data())) houses->chooseBuilding("B");
    t.dialogs().expect(Box::Question, "", "").expect(Box::Exclamation, "", "数据保存成功！");
    click(w, "开始生成");
    settle();
    EXPECT_TRUE(t.dialogs().allShown());
    t.ctx().screens().closeAll();
    settle();
  }
  EXPECT_GE(generations, 3);
}
