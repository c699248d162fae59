/*
 * Shows the welcome picture until a timer runs out, a key is pressed or the window is closed. All
 * three ways meet in handOver(), which announces the next step exactly once.
 */
#include "shell/welcome_screen.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/app_context.h"

namespace quorvane {

WelcomeScreen::WelcomeScreen(AppContext& ctx, QWidget* owner, int timeoutMs) : QWidget(owner, Qt::Dialog) {
  setWindowTitle(QStringLiteral("欢迎使用Quorvane"));
  // A title bar only: no controls besides the timer.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFocusPolicy(Qt::StrongFocus);
  auto* picture = new QLabel(this);
  picture->setPixmap(QPixmap(ctx.imagePath(QStringLiteral("welcome.bmp"))));
  picture->setAccessibleName(windowTitle());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picture);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  timer_.setSingleShot(true);
  timer_.setInterval(timeoutMs);
  connect(&timer_, &QTimer::timeout, this, &WelcomeScreen::handOver);
}

void WelcomeScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Showing the window again neither restarts a running wait nor begins one after the hand-over.
  if (!done_ && !timer_.isActive()) timer_.start();
  activateWindow();
  setFocus();
}

void WelcomeScreen::keyPressEvent(QKeyEvent* event) {
  event->accept();
  handOver();
}

// Mouse clicks are swallowed and do not shorten the wait.
void WelcomeScreen::mousePressEvent(QMouseEvent* event) { event->accept(); }

// Closed by the window manager: the login must open all the same, or nobody could log in.
void WelcomeScreen::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  handOver();
}

void WelcomeScreen::handOver() {
  if (done_) return;
  // Set before close(), because closing runs closeEvent(), which calls this method again; the flag
  // makes that inner call return without a second signal.
  done_ = true;
  timer_.stop();
  close();
  emit handedOver();
}

}  // namespace quorvane
