// The shutdown: every way of quitting closes every open screen and ends the program once.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSessionManager>
#include <QShortcut>
#include <QTableView>
#include <QTest>
#include <csignal>

#include "data/store.h"
#include "shell/shutdown_signals.h"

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

// The system's and the desktop session's requests to end the program run the same shutdown as
// closing the main window: on the fee-item screen the rate typed (not yet confirmed with Enter)
// is saved and the item added without a name is removed.
TEST(Shutdown, SignalsAndTheSessionEndAsClosingTheMainWindowDoes) {
  const std::pair<const char*, std::function<void(ShellRun&)>> ways[] = {
      {"main window closed", [](ShellRun& r) { r.shell->mainWindow().close(); }},
      {"SIGTERM", [](ShellRun&) { std::raise(SIGTERM); }},
      {"SIGINT", [](ShellRun&) { std::raise(SIGINT); }},
      {"SIGHUP", [](ShellRun&) { std::raise(SIGHUP); }},
      {"Quit event",  // how the end of the desktop session reaches the application
       [](ShellRun&) {
         QEvent quit(QEvent::Quit);
         QCoreApplication::sendEvent(qApp, &quit);
       }},
      {"session manager",
       [](ShellRun&) {
         // The application's own session manager, as the desktop session's shutdown gives it.
         auto* manager = qApp->findChild<QSessionManager*>();
         ASSERT_NE(manager, nullptr);
         emit qApp->commitDataRequest(*manager);
       }},
  };
  for (const auto& [way, end] : ways) {
    SCOPED_TRACE(way);
    ShellRun run;
    ShutdownSignals endRequests([&run] { run.shell->quit(); });
    ASSERT_TRUE(endRequests.installed());
    run.logIn("", "");
    auto items = [&run] { return run.ctx().store().select(Select("tabkmsd")).value(); };
    const int before = items().size();
    QWidget* screen = run.ctx().screens().open("费用科目及费用标准设定");
    ASSERT_NE(screen, nullptr);
    click(screen, "添 加");
    click(screen, "保 存");  // an item without a name stays in the list
    ASSERT_EQ(items().size(), before + 1);
    auto* grid = screen->findChild<QTableView*>();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    typeInto(input(screen, "收费标准："), "2.5");

    end(run);
    EXPECT_TRUE(QTest::qWaitFor([&run] { return run.ended > 0; }, 2000));
    EXPECT_EQ(run.ended, 1);
    EXPECT_TRUE(run.openScreenNames().isEmpty());
    const QVector<Record> left = items();
    EXPECT_EQ(left.size(), before);
    for (const Record& r : left) EXPECT_FALSE(r.value("科目名称").toString().trimmed().isEmpty());
    ASSERT_FALSE(left.isEmpty());
    EXPECT_EQ(left.front().value("科目名称").toString(), "水费");
    EXPECT_DOUBLE_EQ(left.front().value("费用标准").toDouble(), 2.5);
  }
}

}  // namespace
}  // namespace quorvane::test
