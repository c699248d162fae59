// The main menu bar: pads, bars, separators and hot keys; each bar enabled by its right when
// its pop-up opens; bars open their screens by name.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <utility>

#include "shell/departments.h"
#include "shell/menu_table.h"
#include "shell_run.h"

namespace quorvane::test {
namespace {

// Each pad's bars as shown ("-" for a separator).
QStringList shownBars(QMenu* menu) {
  QStringList texts;
  for (QAction* a : menu->actions()) texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

// Compares the full shown texts, hot key included. The letters run on across separators, so a bar
// inserted in the middle shifts those after it; 退出 has its own letter and a key text after the
// tab, and 背景设置 has no letter.
TEST(MainMenu, PadsBarsSeparatorsAndHotKeys) {
  ShellRun run;
  run.shell->start();
  QStringList pads;
  for (QAction* a : run.shell->mainWindow().menuBar()->actions()) pads << a->text();
  EXPECT_EQ(pads, (QStringList{"经营部", "管理部", "工程部", "财务部", "保安部", "经理室", "系统管理", "帮助"}));

  const std::pair<const char*, QStringList> expected[] = {
      {"经营部",
       {"小区信息生成(&A)", "大楼信息生成(&B)", "房屋信息生成(&C)", "-", "小区信息登记(&D)", "大楼信息登记(&E)",
        "房屋信息登记(&F)", "-", "系统数据设定(&G)", "-", "退出(&W)\tALT+F4"}},
      {"管理部",
       {"业主信息登记(&A)", "-", "人口信息查询(&B)", "-", "小区投诉登记(&C)", "小区投诉查询(&D)", "-",
        "小区员工管理(&E)", "-", "系统数据设定(&F)"}},
      {"工程部", {"装修队登记(&A)", "-", "维修信息登记(&B)", "维修信息查询(&C)", "-", "装修信息登记(&D)", "装修信息查询(&E)"}},
      {"财务部",
       {"收费登记管理(&A)", "-", "水费查询管理(&B)", "电费查询管理(&C)", "煤气费查询管理(&D)", "采暖费查询管理(&E)",
        "其它费用查询管理(&F)"}},
      {"保安部", {"保安排班管理(&A)", "-", "保安排班查询(&B)"}},
      {"经理室",
       {"小区资源统计(&A)", "-", "业主信息查询(&B)", "人口信息查询(&C)", "小区投诉查询(&D)", "小区员工查询(&E)",
        "装修信息查询(&F)", "维修信息查询(&G)", "保安排班查询(&H)"}},
      {"系统管理", {"设置本单位信息(&A)", "-", "操作员管理(&B)", "-", "权限设置(&C)", "-", "背景设置"}},
      {"帮助", {"帮助(&A)", "-", "关于本软件...(&B)"}},
  };
  for (const auto& [pad, bars] : expected) EXPECT_EQ(shownBars(run.openPad(QString::fromUtf8(pad))), bars) << pad;
}

// With no rights set, what stays enabled is exactly the bars that ask for none: 退出, 背景设置 and the
// two of 帮助.
TEST(MainMenu, BeforeAnyLoginOnlyTheBarsWithoutARight) {
  ShellRun run;
  run.shell->start();
  EXPECT_EQ(run.enabledBars("经营部"), QStringList{"退出"});
  for (const char* pad : {"管理部", "工程部", "财务部", "保安部", "经理室"})
    EXPECT_TRUE(run.enabledBars(QString::fromUtf8(pad)).isEmpty()) << pad;
  EXPECT_EQ(run.enabledBars("系统管理"), QStringList{"背景设置"});
  EXPECT_EQ(run.enabledBars("帮助"), (QStringList{"帮助", "关于本软件..."}));
}

TEST(MainMenu, EachRightEnablesItsPadWhenThePopUpOpens) {
  ShellRun run;
  run.shell->start();
  for (const Department& holder : departments()) {
    // A department without a right of its own has nothing to switch on.
    if (!holder.right) continue;
    // Changed after the menus were built; enabledBars announces the pop-up each time, and that is
    // when the bars take up the new rights.
    run.processValues().rights = Rights::only(*holder.right);
    for (const MenuPad& pad : menuPads()) {
      // Worked out from the menu table: bars without a right on every pad, and all bars on the pad
      // of the department holding the right. With the right of 财务部 alone, that pad gives its six
      // bars and 经营部 only 退出.
      QStringList expected;
      for (const MenuBarItem& item : pad.bars)
        if (item.kind != MenuBarItem::Kind::Separator && (!item.right || pad.caption == holder.caption))
          expected << item.prompt;
      EXPECT_EQ(run.enabledBars(pad.caption), expected) << holder.caption.toStdString() << " / " << pad.caption.toStdString();
    }
  }
}

TEST(MainMenu, BarsOpenTheirScreensByName) {
  ShellRun run;
  run.addScreens({"设置本单位信息", "关于本软件", "小区信息登记"});
  run.shell->start();
  run.processValues().rights = Rights::all();
  run.bar("系统管理", "设置本单位信息")->trigger();
  run.bar("帮助", "关于本软件...")->trigger();
  run.bar("经营部", "小区信息登记")->trigger();
  EXPECT_EQ(run.openScreenNames(), (QStringList{"设置本单位信息", "关于本软件", "小区信息登记"}));

  // Runs only while the menu table names a screen that is not registered; otherwise the block is
  // skipped.
  if (const QString unbuilt = run.unbuiltScreen(); !unbuilt.isEmpty()) {
    run.dialogs().expect(Box::Stop, "系统提示", "");  // not built yet: says so, opens nothing
    bool triggered = false;
    // The same screen can stand on several pads, but only one box is expected. exchange sets the
    // flag at the first match, so later matches trigger nothing.
    for (const MenuPad& pad : menuPads())
      for (const MenuBarItem& item : pad.bars)
        if (item.screen == unbuilt && !std::exchange(triggered, true)) run.bar(pad.caption, item.prompt)->trigger();
    EXPECT_TRUE(run.dialogs().allShown());
    EXPECT_EQ(run.openScreenNames().size(), 3);
  }

  // bar opens the pad again, so the bar is disabled under the emptied rights before it is
  // triggered.
  run.processValues().rights = Rights();
  run.bar("经营部", "大楼信息登记")->trigger();  // dimmed: nothing happens
  EXPECT_EQ(run.openScreenNames().size(), 3);
}

TEST(MainMenu, BackgroundSettingCancelledChangesNothing) {
  ShellRun run;
  run.shell->start();
  // No rights are set in this run; 背景设置 asks for none, so the file dialog is reached without a
  // login.
  run.dialogs().expectOpenFile("");
  run.bar("系统管理", "背景设置")->trigger();
  EXPECT_TRUE(run.processValues().ppath.isEmpty());
  EXPECT_FALSE(run.processValues().rpicture);
}

}  // namespace
}  // namespace quorvane::test
