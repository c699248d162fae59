#include "shell/main_window.h"

#include <QCloseEvent>

namespace quorvane {

MainWindow::MainWindow(std::function<void()> onClose) : onClose_(std::move(onClose)) {
  setWindowTitle(QStringLiteral("Quorvane"));
  setCentralWidget(new QWidget(this));  // empty until the desktop opens
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  onClose_();
}

}  // namespace quorvane
