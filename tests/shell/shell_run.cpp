/*
 * Runs the shell for the tests by the keys, clicks and menu signals a user would cause. The way to
 * the desktop has a fixed order: start, a key on the welcome screen, the login screen, then the
 * desktop. Menu helpers all go through openPad, so they see the bars as refreshed for the current
 * rights. A pad or bar that is not found is recorded as a test failure and comes back as null.
 */
#include "shell_run.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>

#include "shell/menu_table.h"
#include "support/widgets.h"

namespace quorvane::test {

ShellRun::ShellRun(int welcomeMs) {
  QImage bg(16, 10, QImage::Format_RGB32);
  bg.fill(Qt::darkCyan);
  // Written before the shell is constructed, so the background picture is already in place.
  bg.save(ctx().imagePath(QStringLiteral("mainbg.jpg")), "JPG");
  // The end of the program only raises a counter, which lets a test go on and check it.
  shell = std::make_unique<Shell>(ctx(), Shell::Options{welcomeMs, [this] { ++ended; }});
}

ShellRun::~ShellRun() {
  // The shell goes first, while the context it was given still exists.
  shell.reset();
  settle();
}

void ShellRun::addScreens(const QStringList& names) {
  // The factory copies the name, because it runs after this loop's reference is gone.
  for (const QString& name : names)
    ctx().screens().add(name, [name](AppContext&) -> QWidget* {
      auto* w = new QWidget;
      w->setWindowTitle(name);
      return w;
    });
}

// Returns the first unregistered screen in menu order, or an empty string when all are registered.
QString ShellRun::unbuiltScreen() {
  for (const MenuPad& pad : menuPads())
    for (const MenuBarItem& item : pad.bars)
      if (item.kind == MenuBarItem::Kind::OpenScreen && !ctx().screens().knows(item.screen)) return item.screen;
  return QString();
}

QStringList ShellRun::openScreenNames() {
  settle();
  QStringList names;
  for (QWidget* w : ctx().screens().openScreens())
    if (w->isVisible()) names << w->objectName();
  return names;
}

LoginScreen* ShellRun::toLogin() {
  shell->start();
  QTest::keyClick(shell->welcome(), Qt::Key_Space);
  EXPECT_NE(shell->login(), nullptr);
  return shell->login();
}

Desktop* ShellRun::logIn(const QString& name, const QString& password) {
  toLogin();
  // An empty name keeps the preselected operator.
  if (!name.isEmpty()) chooseOperator(name);
  typeInto(input(shell->login(), QStringLiteral("密码：")), password);
  pressLogin();
  settle();
  EXPECT_NE(shell->desktop(), nullptr);
  return shell->desktop();
}

// Returns void because ASSERT needs it; a failed one leaves only this function, not the test.
void ShellRun::chooseOperator(const QString& name) {
  auto* list = qobject_cast<QListWidget*>(input(shell->login(), QStringLiteral("在下面选择用来登陆的身份：")));
  ASSERT_NE(list, nullptr);
  const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << name.toStdString();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

QMenu* ShellRun::openPad(const QString& caption) {
  for (QAction* a : shell->mainWindow().menuBar()->actions()) {
    if (a->text() != caption || !a->menu()) continue;
    // Sends the signal without popping the menu up, so the enabling by rights runs and no open
    // menu blocks the test.
    emit a->menu()->aboutToShow();
    return a->menu();
  }
  ADD_FAILURE() << "no pad " << caption.toStdString();
  return nullptr;
}

QAction* ShellRun::bar(const QString& pad, const QString& prompt) {
  QMenu* menu = openPad(pad);
  if (!menu) return nullptr;
  for (QAction* a : menu->actions())
    if (a->objectName() == prompt) return a;
  ADD_FAILURE() << "no bar " << prompt.toStdString();
  return nullptr;
}

// A missing pad gives an empty list in addition to the failure from openPad.
QStringList ShellRun::enabledBars(const QString& pad) {
  QStringList names;
  if (QMenu* menu = openPad(pad))
    for (QAction* a : menu->actions())
      if (!a->isSeparator() && a->isEnabled()) names << a->objectName();
  return names;
}

QString ShellRun::writePicture(const QString& file, QColor colour) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(colour);
  const QString path = t.folder() + QLatin1Char('/') + file;
  EXPECT_TRUE(image.save(path));
  return path;
}

}  // namespace quorvane::test
