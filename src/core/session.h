#pragma once
// The process-wide values of the running program: the login state, the background picture
// values and the text comparison mode. One instance lives in the application context. The
// comments give each value's process-wide name where the member is named otherwise.
#include <QString>

#include "registers/rights.h"

namespace quorvane {

enum class CompareMode { Exact, Prefix };

struct ProcessValues {
  Rights rights;         // all false until a login succeeds
  int purview = 5;       // level of the logged-in operator; 5 before any login, 0 after a first start
  QString operatorName;  // manager: name of the logged-in operator
  int passwordFailures = 0;  // cn: failed login attempts on this opening of the login screen
  QString ppath;         // full path of the background picture chosen with "背景设置"
  bool rpicture = false; // a new background picture waits to be applied by the desktop
  CompareMode compareMode = CompareMode::Exact;
};

// Texts compared under the mode: exact means equal apart from trailing blanks; prefix means
// the first begins with the second (so every text equals the empty text).
bool textEquals(const QString& a, const QString& b, CompareMode mode);

}  // namespace quorvane
