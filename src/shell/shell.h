#pragma once
// Start-up and shutdown of the running program: the main window with its menu bar, the
// process-wide values, the welcome screen, the login and the desktop; quitting closes every
// open screen and ends the program.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace quorvane {

class AppContext;
class FolderLock;
class Desktop;
class LoginScreen;
class MainMenu;
class MainWindow;
class WelcomeScreen;

class Shell : public QObject {
  Q_OBJECT
 public:
  struct Options {
    int welcomeMs = 5000;
    // Ends the process once every screen is closed (the program's event loop by default).
    std::function<void()> endProcess;
    // The day's backup of the database at the first orderly shutdown of the day.
    bool dailyBackup = true;
  };
  explicit Shell(AppContext& ctx);
  Shell(AppContext& ctx, Options options);
  ~Shell() override;

  // The start-up steps, up to the event loop.
  void start();
  // The shutdown handler: closes every open screen, takes the day's backup and ends the
  // program; runs once. A failed backup never holds the shutdown: it is told in a box.
  void quit();
  // The same for an end the system asks for (its shutdown, the session ending, a signal): no box
  // may wait for an answer then, so a failed backup is told on the error output and in a note
  // file beside the backups.
  void quitBySystem();

  MainWindow& mainWindow() const { return *window_; }
  WelcomeScreen* welcome() const;
  LoginScreen* login() const;
  Desktop* desktop() const;
  int loginsOpened() const { return loginsOpened_; }

 private:
  void openLogin();
  void openDesktop();
  void end(bool boxAllowed);
  void takeDailyBackup(bool boxAllowed);

  AppContext& ctx_;
  Options options_;
  std::unique_ptr<MainWindow> window_;
  QPointer<WelcomeScreen> welcome_;
  QPointer<LoginScreen> login_;
  QPointer<Desktop> desktop_;
  int loginsOpened_ = 0;
  bool quitting_ = false;
  // Held shared for the whole run: no restore replaces the database under a running program.
  std::unique_ptr<FolderLock> folderLock_;
};

}  // namespace quorvane
