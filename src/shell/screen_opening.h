#pragma once
// Opening a screen by its name from the desktop or the menu bar, through the screen registry: a
// screen that is open already is brought forward instead of opening a second copy (a double
// click opens it once).
#include <QString>

class QWidget;

namespace quorvane {

class AppContext;

QWidget* openScreen(AppContext& ctx, const QString& name);

}  // namespace quorvane
