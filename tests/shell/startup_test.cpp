// Start-up and the welcome screen: the main window with its menu bar and the process-wide
// values at their start values; the welcome screen hands over to the login exactly once.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QStatusBar>
#include <QTest>

#include "shell_run.h"

namespace quorvane::test {
namespace {

int visibleLogins() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == QStringLiteral("系统登录")) ++n;
  return n;
}

TEST(StartUp, MainWindowMenuBarAndStartValues) {
  ShellRun run;
  run.processValues().rights = Rights::all();  // left over from anything before: start resets it
  run.processValues().compareMode = CompareMode::Prefix;
  run.shell->start();

  MainWindow& w = run.shell->mainWindow();
  EXPECT_EQ(w.windowTitle(), "Quorvane");
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(w.findChild<QStatusBar*>(), nullptr);
  EXPECT_EQ(w.menuBar()->actions().size(), 8);
  const ProcessValues& s = run.processValues();
  EXPECT_EQ(s.rights, Rights());
  EXPECT_EQ(s.purview, 5);
  EXPECT_TRUE(s.ppath.isEmpty());
  EXPECT_FALSE(s.rpicture);
  EXPECT_EQ(s.compareMode, CompareMode::Exact);

  WelcomeScreen* welcome = run.shell->welcome();
  ASSERT_NE(welcome, nullptr);
  EXPECT_TRUE(welcome->isVisible());
  EXPECT_TRUE(welcome->isWindow());
  EXPECT_EQ(welcome->windowTitle(), "欢迎使用Quorvane");
  EXPECT_EQ(welcome->timer().interval(), 5000);
  EXPECT_TRUE(welcome->timer().isActive());
  EXPECT_EQ(run.shell->login(), nullptr);
  EXPECT_EQ(run.shell->desktop(), nullptr);
}

TEST(StartUp, KeyPressOpensTheLoginOnceAndTheTimerNoMore) {
  ShellRun run(30);
  run.shell->start();
  WelcomeScreen* welcome = run.shell->welcome();
  QTest::keyClick(welcome, Qt::Key_A);
  EXPECT_FALSE(welcome->isVisible());
  EXPECT_FALSE(welcome->timer().isActive());
  ASSERT_NE(run.shell->login(), nullptr);
  QTest::keyClick(welcome, Qt::Key_B);  // a second key reaches a closed screen
  QTest::qWait(80);                     // well past the timer
  EXPECT_EQ(run.shell->loginsOpened(), 1);
  EXPECT_EQ(visibleLogins(), 1);
}

TEST(StartUp, MouseClickDoesNothingAndTheTimerOpensTheLogin) {
  ShellRun run(40);
  run.shell->start();
  WelcomeScreen* welcome = run.shell->welcome();
  QTest::mouseClick(welcome, Qt::LeftButton);
  EXPECT_TRUE(welcome->isVisible());
  EXPECT_EQ(run.shell->login(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return run.shell->login() != nullptr; }, 2000));
  EXPECT_TRUE(run.shell->login()->isVisible());
  QTest::qWait(60);
  EXPECT_EQ(run.shell->loginsOpened(), 1);
}

TEST(StartUp, ClosingTheWelcomeScreenStillOpensTheLogin) {
  ShellRun run;
  run.shell->start();
  run.shell->welcome()->close();
  ASSERT_NE(run.shell->login(), nullptr);
  EXPECT_EQ(run.shell->loginsOpened(), 1);
}

}  // namespace
}  // namespace quorvane::test
