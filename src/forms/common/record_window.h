#pragma once
// Window frames of the record screens: top-level windows owned by their screen (and so by the
// main window), never with a maximise button, with or without a close or minimise box, and
// placed in the middle of their owner or of the screen when first shown.
#include <Qt>

class QWidget;

namespace quorvane {

enum class WindowButtons { None, Close, Minimise, CloseAndMinimise };

Qt::WindowFlags screenWindowFlags(WindowButtons buttons, bool keptAbove = true);
// Centres the window over the given widget's window when it is visible, else on its screen.
void centreOver(QWidget* window, QWidget* over);

}  // namespace quorvane
