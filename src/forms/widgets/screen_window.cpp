#include "forms/widgets/screen_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "core/app_context.h"

namespace quorvane {

Qt::WindowFlags screenWindowFlags(WindowButtons buttons) {
  // A dialog-type window is the kind the window manager stacks above the window it belongs to
  // (a plain top-level window would be free to go behind the main window).
  Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (buttons != WindowButtons::None && buttons != WindowButtons::Minimise) f |= Qt::WindowCloseButtonHint;
  if (buttons == WindowButtons::Minimise || buttons == WindowButtons::CloseAndMinimise) f |= Qt::WindowMinimizeButtonHint;
  if (buttons == WindowButtons::CloseAndMaximise) f |= Qt::WindowMaximizeButtonHint;
  return f;
}

void centreOver(QWidget* window, QWidget* over) {
  QWidget* base = over ? over->window() : nullptr;
  QRect area;
  if (base && base != window && base->isVisible()) area = base->frameGeometry();
  else if (QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) area = s->availableGeometry();
  if (!area.isValid()) return;
  QRect frame(QPoint(), window->frameGeometry().size());
  frame.moveCenter(area.center());
  window->move(frame.topLeft());
}

bool isOtherWindow(const QWindow* w, const QWindow* own) {
  switch (w->type()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::Drawer:
    case Qt::SplashScreen:
      return false;
    default:
      break;
  }
  if (w->modality() == Qt::NonModal) return true;
  for (const QWindow* owner = w->transientParent(); owner; owner = owner->transientParent())
    if (owner == own) return false;
  return true;
}

void onReturnFromOtherWindow(QWidget* window, std::function<void()> back) {
  auto away = std::make_shared<bool>(false);
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, window, [window, away, back = std::move(back)](QWindow* w) {
    if (!w) return;
    if (w != window->windowHandle()) {
      if (isOtherWindow(w, window->windowHandle())) *away = true;
      return;
    }
    if (!*away) return;
    *away = false;
    back();
  });
}

ScreenWindow::ScreenWindow(AppContext& ctx, const QString& title, WindowButtons buttons, QWidget* owner)
    : QWidget(owner ? owner : ctx.screens().owner(), screenWindowFlags(buttons)), ctx_(ctx) {
  setWindowTitle(title);
}

void ScreenWindow::bringForward() {
  show();
  raise();
  activateWindow();
}

bool ScreenWindow::event(QEvent* e) {
  // Only a close that comes from the window system is spontaneous; the exit button's own
  // close() passes through as usual.
  if (e->type() == QEvent::Close && e->spontaneous() && exitButton_) {
    e->ignore();
    // Pressed once this close is over: a close started inside it would be swallowed.
    QTimer::singleShot(0, exitButton_, [b = exitButton_] {
      if (b && b->isEnabled()) b->click();
    });
    return true;
  }
  return QWidget::event(e);
}

void ScreenWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (centred_) return;
  centred_ = true;
  if (!testAttribute(Qt::WA_Resized)) adjustSize();
  // Equal minimum and maximum size tell the window manager the window cannot be resized or
  // maximised.
  if (!(windowFlags() & Qt::WindowMaximizeButtonHint)) setFixedSize(size());
  centreOver(this, parentWidget());
}

}  // namespace quorvane
