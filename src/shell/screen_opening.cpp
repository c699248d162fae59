#include "shell/screen_opening.h"

#include <QWidget>

#include "shell/core/app_context.h"

namespace quorvane {

QWidget* openScreen(AppContext& ctx, const QString& name) {
  for (QWidget* w : ctx.screens().openScreens()) {
    if (w->objectName() != name || !w->isVisible()) continue;
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
    return w;
  }
  return ctx.screens().open(name);
}

}  // namespace quorvane
