#pragma once
// Window frames of the screens: top-level windows owned by the main window, never with a
// maximise button unless a screen asks for one, with or without a close or minimise box, and
// placed in the middle of their owner (or of the screen) when first shown.
#include <QWidget>

namespace quorvane {

class AppContext;

enum class WindowButtons { None, Close, Minimise, CloseAndMinimise, CloseAndMaximise };

Qt::WindowFlags screenWindowFlags(WindowButtons buttons, bool keptAbove = true);
// Centres the window over the given widget's window when that is visible, else on its screen.
void centreOver(QWidget* window, QWidget* over);

// A screen window: owned by the main window (or by another window of its screen), kept above
// the others unless the screen says otherwise, centred when first shown. A window that was
// given a size keeps it; the others take the size their contents ask for.
class ScreenWindow : public QWidget {
  Q_OBJECT
 public:
  ScreenWindow(AppContext& ctx, const QString& title, WindowButtons buttons = WindowButtons::Close,
               bool keptAbove = true, QWidget* owner = nullptr);

  AppContext& ctx() { return ctx_; }

 protected:
  void showEvent(QShowEvent* event) override;

  AppContext& ctx_;

 private:
  bool centred_ = false;
};

}  // namespace quorvane
