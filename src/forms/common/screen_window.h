#pragma once
// Window frames of the screens: top-level windows owned by the main window, never with a
// maximise button unless a screen asks for one, with or without a close or minimise box, and
// placed in the middle of their owner (or of the screen) when first shown.
#include <QWidget>

namespace quorvane {

class AppContext;

enum class WindowButtons { None, Close, Minimise, CloseAndMinimise };

Qt::WindowFlags screenWindowFlags(WindowButtons buttons, bool keptAbove = true);
// Centres the window over the given widget's window when that is visible, else on its screen.
void centreOver(QWidget* window, QWidget* over);

// A screen window: owned by the main window, kept above the others, centred when first shown.
class ScreenWindow : public QWidget {
  Q_OBJECT
 public:
  ScreenWindow(AppContext& ctx, const QString& title, WindowButtons buttons = WindowButtons::Close);

  AppContext& ctx() { return ctx_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  AppContext& ctx_;
  bool centred_ = false;
};

}  // namespace quorvane
