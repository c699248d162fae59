#include "forms/common/screen_window.h"

#include <QGuiApplication>
#include <QScreen>

#include "shell/core/app_context.h"

namespace quorvane {

ScreenWindow::ScreenWindow(AppContext& ctx, const QString& title, Qt::WindowFlags buttons)
    : QWidget(ctx.screens().owner(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | buttons | Qt::WindowStaysOnTopHint),
      ctx_(ctx) {
  setWindowTitle(title);
}

void ScreenWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (centred_) return;
  centred_ = true;
  centre();
}

void ScreenWindow::centre() {
  adjustSize();
  QWidget* owner = parentWidget();
  QRect area;
  if (owner && owner->isVisible()) area = owner->frameGeometry();
  else if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) area = s->availableGeometry();
  if (area.isValid()) move(area.center() - rect().center());
}

}  // namespace quorvane
