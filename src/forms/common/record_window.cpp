/*
 * Turns a choice of title-bar buttons into Qt window flags and centres a window over its owner's
 * window, or on the screen when no owner is visible.
 */
#include "forms/common/record_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quorvane {

Qt::WindowFlags screenWindowFlags(WindowButtons buttons, bool keptAbove) {
  // CustomizeWindowHint drops Qt's default title-bar controls, so a button has to be asked for by
  // its own flag below.
  Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (buttons == WindowButtons::Close || buttons == WindowButtons::CloseAndMinimise) f |= Qt::WindowCloseButtonHint;
  if (buttons == WindowButtons::Minimise || buttons == WindowButtons::CloseAndMinimise) f |= Qt::WindowMinimizeButtonHint;
  if (keptAbove) f |= Qt::WindowStaysOnTopHint;
  return f;
}

void centreOver(QWidget* window, QWidget* over) {
  QWidget* base = over ? over->window() : nullptr;
  QRect area;
  // When over lies inside the window itself, base is that window, and the screen is used instead.
  if (base && base != window && base->isVisible()) area = base->frameGeometry();
  else if (QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) area = s->availableGeometry();
  if (area.isValid()) window->move(area.center() - window->rect().center());
}

}  // namespace quorvane
