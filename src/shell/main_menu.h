#pragma once
// The main menu bar, present from start-up to the end: each bar is enabled by its right,
// tested each time its pop-up opens.
#include <QObject>
#include <functional>

class QMenu;
class QMenuBar;
class QWidget;

namespace quorvane {

class AppContext;
struct MenuPad;

class MainMenu : public QObject {
  Q_OBJECT
 public:
  MainMenu(AppContext& ctx, QMenuBar* bar, QWidget* window, std::function<void()> quit);

 private:
  QMenu* addPad(QMenuBar* bar, const MenuPad& pad);
  void enableBars(QMenu* menu, const MenuPad& pad);

  AppContext& ctx_;
  QWidget* window_;
  std::function<void()> quit_;
};

}  // namespace quorvane
