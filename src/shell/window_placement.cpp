/*
 * Fits a window to its content and centres its frame in the screen area left free by taskbars;
 * without a screen nothing moves.
 */
#include "shell/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quorvane {

void centreOnScreen(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  window->adjustSize();
  QRect frame(QPoint(), window->frameGeometry().size());
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace quorvane
