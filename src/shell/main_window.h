#pragma once
// The main window "Quorvane": the menu bar from start-up on, the desktop after a login.
// Closing it ends the program.
#include <QMainWindow>
#include <functional>

namespace quorvane {

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(std::function<void()> onClose);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::function<void()> onClose_;
};

}  // namespace quorvane
