// The shutdown: every way of quitting closes every open screen and ends the program once.
#include <gtest/gtest.h>

#include <QShortcut>

#include "shell_run.h"

namespace quorvane::test {
namespace {

TEST(Shutdown, EveryWayClosesAllScreensAndEndsOnce) {
  const std::pair<const char*, std::function<void(ShellRun&)>> ways[] = {
      {"desktop 退出", [](ShellRun& r) { click(r.shell->desktop(), "退出"); }},
      {"bar 退出", [](ShellRun& r) { r.bar("经营部", "退出")->trigger(); }},
      {"ALT+F4",
       [](ShellRun& r) {
         for (QShortcut* s : r.shell->mainWindow().findChildren<QShortcut*>())
           if (s->key() == QKeySequence(Qt::ALT | Qt::Key_F4)) emit s->activated();
       }},
      {"main window closed", [](ShellRun& r) { r.shell->mainWindow().close(); }},
  };
  for (const auto& [way, quit] : ways) {
    SCOPED_TRACE(way);
    ShellRun run;
    const QStringList three{"小区信息登记", "业主信息登记", "保安排班查询"};
    run.addScreens(three);
    run.logIn("", "");  // first start
    for (const QString& name : three) run.ctx().screens().open(name);
    ASSERT_EQ(run.openScreenNames(), three);
    quit(run);
    EXPECT_TRUE(run.openScreenNames().isEmpty());
    EXPECT_EQ(run.ended, 1);
    run.shell->quit();  // a second request after the end does nothing more
    EXPECT_EQ(run.ended, 1);
  }
}

TEST(Shutdown, QuittingDuringTheLoginClosesIt) {
  ShellRun run;
  run.toLogin();
  run.bar("经营部", "退出")->trigger();
  settle();
  EXPECT_EQ(run.shell->login(), nullptr);
  EXPECT_EQ(run.ended, 1);
}

}  // namespace
}  // namespace quorvane::test
