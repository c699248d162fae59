#pragma once
// A running shell on a test context: the main window, the welcome screen and the login, with
// the end of the process recorded instead of performed. Screens named by the test open as
// plain windows titled by their names.
#include <QAction>
#include <QMenu>
#include <QStringList>
#include <memory>

#include "shell/desktop.h"
#include "shell/login_screen.h"
#include "shell/main_window.h"
#include "shell/shell.h"
#include "shell/welcome_screen.h"
#include "support/test_context.h"
#include "support/widgets.h"

namespace quorvane::test {

class ShellRun {
 public:
  explicit ShellRun(int welcomeMs = 5000);
  ~ShellRun();

  AppContext& ctx() { return t.ctx(); }
  RecordingDialogs& dialogs() { return t.dialogs(); }
  ProcessValues& processValues() { return t.ctx().processValues(); }

  // Screens that open as plain windows (the real ones are built elsewhere).
  void addScreens(const QStringList& names);
  // A screen of the desktop or the menu that is not built yet ("" when every one is).
  QString unbuiltScreen();
  // The names of the screens open at this moment, in the order they opened.
  QStringList openScreenNames();

  // Start-up, then a key press on the welcome screen: the login is open.
  LoginScreen* toLogin();
  // Up to the desktop with this operator's password (the level-1 operator is preselected).
  Desktop* logIn(const QString& name, const QString& password);
  // Picks the operator in the list as a user clicks it.
  void chooseOperator(const QString& name);
  void pressLogin() { click(shell->login(), QStringLiteral("登 陆")); }

  // The pop-up of a pad, refreshed as when the user opens it.
  QMenu* openPad(const QString& caption);
  QAction* bar(const QString& pad, const QString& prompt);
  // Prompts of the bars of a pad that can be chosen now.
  QStringList enabledBars(const QString& pad);

  // A small picture file in the test folder.
  QString writePicture(const QString& file, QColor colour);

  TestContext t;
  std::unique_ptr<Shell> shell;
  int ended = 0;  // times the process would have ended
};

}  // namespace quorvane::test
