#pragma once
// The login screen "系统登录": the operators as large icons grouped by level, the chosen
// operator's name, the password and the buttons "登 陆" and "取 消".
#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace quorvane {

class AppContext;

class LoginScreen : public QWidget {
  Q_OBJECT
 public:
  LoginScreen(AppContext& ctx, QWidget* owner);

 signals:
  void loggedIn();       // the login state is filled: the desktop opens
  void quitRequested();  // "取 消" answered Yes: the program ends

 private:
  void fillOperatorList();
  void choose(QListWidgetItem* item);
  void logIn();
  void failedAttempt();
  void cancel();

  AppContext& ctx_;
  QListWidget* operators_;
  QLineEdit* name_;
  QLineEdit* password_;
};

}  // namespace quorvane
