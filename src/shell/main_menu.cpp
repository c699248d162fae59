/*
 * Builds the pop-up menus from the static menu table and routes each triggered action by its kind
 * to a screen, the quit callback or the background chooser. Rights are read from the shared
 * process values each time, so a login takes effect without rebuilding the menus.
 */
#include "shell/main_menu.h"

#include <QMenu>
#include <QMenuBar>

#include "shell/background_picture.h"
#include "core/app_context.h"
#include "shell/menu_table.h"
#include "shell/screen_opening.h"

namespace quorvane {

MainMenu::MainMenu(AppContext& ctx, QMenuBar* bar, QWidget* window, std::function<void()> quit)
    : QObject(bar), ctx_(ctx), window_(window), quit_(std::move(quit)) {
  for (const MenuPad& pad : menuPads()) addPad(bar, pad);
}

QMenu* MainMenu::addPad(QMenuBar* bar, const MenuPad& pad) {
  QMenu* menu = bar->addMenu(pad.caption);
  for (const MenuBarItem& item : pad.bars) {
    if (item.kind == MenuBarItem::Kind::Separator) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(item.menuText());
    action->setObjectName(item.prompt);
    // The item is captured by reference, which holds because menuPads() returns a static table
    // that outlives the menu.
    connect(action, &QAction::triggered, this, [this, &item] {
      switch (item.kind) {
        case MenuBarItem::Kind::OpenScreen: openScreen(ctx_, item.screen); break;
        case MenuBarItem::Kind::Quit: quit_(); break;
        case MenuBarItem::Kind::Background: chooseBackgroundPicture(ctx_, window_); break;
        case MenuBarItem::Kind::Separator: break;
      }
    });
  }
  enableBars(menu, pad);
  connect(menu, &QMenu::aboutToShow, this, [this, menu, &pad] { enableBars(menu, pad); });
  return menu;
}

void MainMenu::enableBars(QMenu* menu, const MenuPad& pad) {
  const Rights& rights = ctx_.processValues().rights;
  // Actions and bars are matched by position: separators add an action too, so index 3 means the
  // same entry in both lists.
  const QList<QAction*> actions = menu->actions();
  for (int i = 0; i < actions.size() && i < pad.bars.size(); ++i)
    actions[i]->setEnabled(rights.allow(pad.bars[i].right));
}

}  // namespace quorvane
