#pragma once
// The desktop's department buttons, in their order on the panel, with the screens each puts
// into the screen list.
#include <QString>
#include <QStringList>
#include <QVector>

#include "shell/department_right.h"

namespace quorvane {

struct Department {
  QString caption;
  QString iconFile;     // in images/
  Right right;
  QStringList screens;  // put into the screen list, in this order
  int listIcon;         // 1..8: the department's small icon in the screen list
};

// The eight departments ("经营部" … "帮助"); "退出" is not one of them.
const QVector<Department>& departments();
inline const QString kQuitIconFile = QStringLiteral("apps sto.ico");
// File of the screen list's small icon number 1..8.
QString listIconFile(int number);

}  // namespace quorvane
