#pragma once
// Top-level windows of the shell appear in the middle of the screen they open on.
class QWidget;

namespace quorvane {

void centreOnScreen(QWidget* window);

}  // namespace quorvane
