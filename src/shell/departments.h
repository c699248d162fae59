#pragma once
// The departments of the office, in their order on the desktop's panel and on the menu bar:
// each with the right it needs (the operator register keeps which operator holds it), its
// pictures and the screens its list offers. The desktop, the menu bar, the help and the
// operator screens read the departments from here.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "registers/rights.h"

namespace quorvane {

struct Department {
  QString caption;
  std::optional<Right> right;  // nullopt: open to every operator ("帮助")
  QString rightName;           // the process-wide value of the right ("pjyb"), "" without one
  QString iconFile;            // in images/
  int listIcon;                // 1..8: the department's small icon in the screen list
  QStringList screens;         // put into the screen list, in this order
};

// The eight departments ("经营部" … "帮助"); "退出" is not one of them.
const QVector<Department>& departments();
// The department that holds this right.
const Department& departmentOf(Right right);

inline const QString kQuitIconFile = QStringLiteral("apps sto.ico");
// File of the screen list's small icon number 1..8.
QString listIconFile(int number);

}  // namespace quorvane
