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
  };
  explicit Shell(AppContext& ctx);
  Shell(AppContext& ctx, Options options);
  ~Shell() override;

  // The start-up steps, up to the event loop.
  void start();
  // The shutdown handler: closes every open screen and ends the program; runs once.
  void quit();

  MainWindow& mainWindow() const { return *window_; }
  WelcomeScreen* welcome() const;
  LoginScreen* login() const;
  Desktop* desktop() const;
  int loginsOpened() const { return loginsOpened_; }

 private:
  void openLogin();
  void openDesktop();

  AppContext& ctx_;
  Options options_;
  std::unique_ptr<MainWindow> window_;
  QPointer<WelcomeScreen> welcome_;
  QPointer<LoginScreen> login_;
  QPointer<Desktop> desktop_;
  int loginsOpened_ = 0;
  bool quitting_ = false;
};

}  // namespace quorvane
