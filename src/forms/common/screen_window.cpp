/*
 * Gives screens their frame and first position: the constructor settles the owner and the window
 * flags, and the first show event sizes the window and then centres it.
 */
#include "forms/common/screen_window.h"

#include <QGuiApplication>
#include <QScreen>

#include "shell/core/app_context.h"

namespace quorvane {

Qt::WindowFlags screenWindowFlags(WindowButtons buttons, bool keptAbove) {
  Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  // Written as an exclusion, so a value added to the enumeration gets a close box unless it is
  // named here.
  if (buttons != WindowButtons::None && buttons != WindowButtons::Minimise) f |= Qt::WindowCloseButtonHint;
  if (buttons == WindowButtons::Minimise || buttons == WindowButtons::CloseAndMinimise) f |= Qt::WindowMinimizeButtonHint;
  if (buttons == WindowButtons::CloseAndMaximise) f |= Qt::WindowMaximizeButtonHint;
  if (keptAbove) f |= Qt::WindowStaysOnTopHint;
  return f;
}

void centreOver(QWidget* window, QWidget* over) {
  QWidget* base = over ? over->window() : nullptr;
  QRect area;
  if (base && base != window && base->isVisible()) area = base->frameGeometry();
  else if (QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) area = s->availableGeometry();
  if (!area.isValid()) return;
  // move() places the corner of the frame, so the size including the title bar is centred: a 400
  // by 300 frame on the centre (500, 400) goes to (301, 251).
  QRect frame(QPoint(), window->frameGeometry().size());
  frame.moveCenter(area.center());
  window->move(frame.topLeft());
}

ScreenWindow::ScreenWindow(AppContext& ctx, const QString& title, WindowButtons buttons, bool keptAbove, QWidget* owner)
    : QWidget(owner ? owner : ctx.screens().owner(), screenWindowFlags(buttons, keptAbove)), ctx_(ctx) {
  setWindowTitle(title);
}

void ScreenWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Later showings leave the window where the user moved it.
  if (centred_) return;
  centred_ = true;
  // Sizing must come before centring, which works from the size.
  if (!testAttribute(Qt::WA_Resized)) adjustSize();
  centreOver(this, parentWidget());
}

}  // namespace quorvane
