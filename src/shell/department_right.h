#pragma once
// Which of the seven department rights a desktop button or a menu bar needs.
#include "shell/core/session.h"

namespace quorvane {

enum class Right { Always, Jyb, Glb, Gcb, Cwb, Bab, Jls, Sysgl };

inline bool holds(const Rights& rights, Right right) {
  switch (right) {
    case Right::Always: return true;
    case Right::Jyb: return rights.pjyb;
    case Right::Glb: return rights.pglb;
    case Right::Gcb: return rights.pgcb;
    case Right::Cwb: return rights.pcwb;
    case Right::Bab: return rights.pbab;
    case Right::Jls: return rights.pjls;
    case Right::Sysgl: return rights.psysgl;
  }
  return false;
}

}  // namespace quorvane
