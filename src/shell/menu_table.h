#pragma once
// The main menu bar: one pad per department, in the department table's order, each a list of
// bars and separators.
#include <QChar>
#include <QString>
#include <QVector>
#include <optional>

#include "core/session.h"

namespace quorvane {

struct MenuBarItem {
  enum class Kind { OpenScreen, Separator, Quit, Background };
  Kind kind = Kind::Separator;
  QString prompt;  // "" for a separator
  QChar hotKey;    // null: none
  std::optional<Right> right;  // the right the bar needs (its department's); nullopt: none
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
