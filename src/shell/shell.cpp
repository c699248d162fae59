#include "shell/shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QMenuBar>
#include <QShortcut>

#include "admin/backup.h"
#include "admin/folder_lock.h"
#include "data/store.h"
#include "forms/widgets/screen_window.h"
#include "core/app_context.h"
#include "shell/desktop.h"
#include "shell/login_screen.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "shell/welcome_screen.h"

namespace quorvane {

Shell::Shell(AppContext& ctx) : Shell(ctx, Options()) {}

Shell::Shell(AppContext& ctx, Options options) : ctx_(ctx), options_(std::move(options)) {
  if (!options_.endProcess) options_.endProcess = [] { QCoreApplication::exit(0); };
  QString why;
  folderLock_ = FolderLock::take(ctx_.store().folder(), FolderLock::Mode::Shared, &why);
  if (!folderLock_) qWarning("%s", qUtf8Printable(why));
}

Shell::~Shell() {
  // Screens are owned by the main window; they go with it.
  quitting_ = true;
  delete welcome_;
  delete login_;
}

WelcomeScreen* Shell::welcome() const { return welcome_; }
LoginScreen* Shell::login() const { return login_; }
Desktop* Shell::desktop() const { return desktop_; }

void Shell::start() {
  window_ = std::make_unique<MainWindow>([this] { quit(); });
  ctx_.screens().setOwner(window_.get());
  // The native window exists before it is shown, so the welcome screen opens above it.
  window_->winId();

  welcome_ = new WelcomeScreen(ctx_, window_.get(), options_.welcomeMs);
  connect(welcome_, &WelcomeScreen::handedOver, this, &Shell::openLogin);
  welcome_->adjustSize();
  centreOver(welcome_, nullptr);
  welcome_->show();

  ctx_.processValues() = ProcessValues();  // the process-wide values at their start values
  new MainMenu(ctx_, window_->menuBar(), window_.get(), [this] { quit(); });
  auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), window_.get());
  altF4->setContext(Qt::ApplicationShortcut);
  connect(altF4, &QShortcut::activated, this, &Shell::quit);
  window_->showMaximized();
  welcome_->raise();
  welcome_->activateWindow();

  // Ending the desktop session of the operating system ends the program the same way.
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    connect(app, &QGuiApplication::commitDataRequest, this, &Shell::quitBySystem);
}

void Shell::openLogin() {
  if (welcome_) welcome_->deleteLater();
  if (quitting_ || login_ || loginsOpened_ > 0) return;
  ++loginsOpened_;
  login_ = new LoginScreen(ctx_, window_.get());
  login_->setAttribute(Qt::WA_DeleteOnClose);
  connect(login_, &LoginScreen::loggedIn, this, &Shell::openDesktop);
  connect(login_, &LoginScreen::quitRequested, this, &Shell::quit);
  login_->adjustSize();
  centreOver(login_, nullptr);
  login_->show();
  login_->activateWindow();
}

void Shell::openDesktop() {
  desktop_ = new Desktop(ctx_, [this] { quit(); });
  window_->setCentralWidget(desktop_);  // the main window takes it over
}

void Shell::quit() { end(true); }

void Shell::quitBySystem() { end(false); }

void Shell::end(bool boxAllowed) {
  if (quitting_) return;
  quitting_ = true;
  // Every screen open at this moment, in the order they were opened.
  const QList<QWidget*> open = ctx_.screens().openScreens();
  for (QWidget* w : open) w->close();
  if (login_) login_->close();
  if (welcome_) welcome_->close();
  // The daily copy is of the two files; a database server's backups are its administrator's.
  if (options_.dailyBackup && !ctx_.store().onServer()) takeDailyBackup(boxAllowed);
  options_.endProcess();
}

void Shell::takeDailyBackup(bool boxAllowed) {
  const QString folder = ctx_.store().folder();
  // A large office's copy takes some seconds: the busy cursor says the program is at work.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  auto taken = admin::dailyBackUp(folder, ctx_.clock().now());
  QGuiApplication::restoreOverrideCursor();
  if (taken) return;
  const QString text = QStringLiteral("今天的数据库备份没有完成：%1\n程序照常退出，数据库本身没有受影响；请通知系统管理员。")
                           .arg(taken.error().message);
  if (boxAllowed) {
    ctx_.dialogs().exclamation(nullptr, QStringLiteral("数据备份"), text);
    return;
  }
  qWarning("%s", qUtf8Printable(text));
  QDir().mkpath(admin::backupRoot(folder));
  QFile note(QDir(admin::backupRoot(folder)).filePath(QStringLiteral("备份失败.txt")));
  if (note.open(QIODevice::Append | QIODevice::Text))
    note.write((ctx_.clock().now().toString(Qt::ISODate) + QLatin1Char(' ') + text + QLatin1Char('\n')).toUtf8());
}

}  // namespace quorvane
