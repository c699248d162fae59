#pragma once
// The main menu bar: eight pads, each a list of bars and separators.
#include <QChar>
#include <QString>
#include <QVector>

#include "shell/department_right.h"

namespace quorvane {

struct MenuBarItem {
  enum class Kind { OpenScreen, Separator, Quit, Background };
  Kind kind = Kind::Separator;
  QString prompt;  // "" for a separator
  QChar hotKey;    // null: none
  Right right = Right::Always;
  QString screen;  // the screen a bar of kind OpenScreen opens

  // The text shown: "小区信息生成(&A)" puts "(A)" after the prompt with the letter underlined.
  QString menuText() const;
};

struct MenuPad {
  QString caption;
  QVector<MenuBarItem> bars;
};

const QVector<MenuPad>& menuPads();

}  // namespace quorvane
