/*
 * Passes the screen name to the registry and returns its widget.
 */
#include "shell/screen_opening.h"

#include "core/app_context.h"

namespace quorvane {

QWidget* openScreen(AppContext& ctx, const QString& name) { return ctx.screens().open(name); }

}  // namespace quorvane
