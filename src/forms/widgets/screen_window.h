#pragma once
// Window frames of the screens: top-level windows that belong to the main window (or to another
// window of their screen), so the window manager keeps them above their owner and never lets
// them get lost behind the desktop. They carry only the window buttons the screen gives: the
// window manager is told which (close, minimise, maximise), and a window without a maximise
// button has a fixed size, so it can be neither maximised nor resized.
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class QWindow;

namespace quorvane {

class AppContext;

enum class WindowButtons { None, Close, Minimise, CloseAndMinimise, CloseAndMaximise };

// The flags of a window that belongs to its owner (a dialog-type window, which the window
// manager keeps above the window it belongs to) with exactly these buttons.
Qt::WindowFlags screenWindowFlags(WindowButtons buttons);
// Centres the window over the given widget's window when that is visible, else on its screen.
void centreOver(QWidget* window, QWidget* over);

// Whether the focus went from the window `own` to another window of the program. Pop-up
// windows (a list's drop-down, a menu, a tool tip) belong to the window they opened over; a
// modal box or file dialog belongs to the window whose chain of owners it stands on.
bool isOtherWindow(const QWindow* w, const QWindow* own);
// Calls `back` each time the focus comes back to the widget's window from another window of the
// program (another screen, or another window of the same screen); a return from the window's
// own pop-ups and boxes is no such return, even after another window was seen from the box.
void onReturnFromOtherWindow(QWidget* window, std::function<void()> back);

// A screen window: owned by the main window (or by another window of its screen), centred when
// first shown. A window that was given a size keeps it; the others take the size their
// contents ask for. Without a maximise button that size is fixed.
class ScreenWindow : public QWidget {
  Q_OBJECT
 public:
  ScreenWindow(AppContext& ctx, const QString& title, WindowButtons buttons = WindowButtons::Close,
               QWidget* owner = nullptr);

  AppContext& ctx() { return ctx_; }
  // A close by the window manager (close box, its close key) presses this button instead, so
  // the window is left exactly as its exit button leaves it (and not at all while the button
  // is disabled). Without one such a close closes the window.
  void setExitButton(QAbstractButton* button) { exitButton_ = button; }
  // Shown above the other windows with the keyboard's focus, as when the user opens it.
  void bringForward();

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

  AppContext& ctx_;

 private:
  bool centred_ = false;
  QPointer<QAbstractButton> exitButton_;
};

}  // namespace quorvane
