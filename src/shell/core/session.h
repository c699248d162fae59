#pragma once
// Process-wide values of the running program: the login state, the background picture values
// and the text comparison mode. One instance lives in the application context.
#include <QString>
#include <array>
#include <cstddef>
#include <optional>

namespace quorvane {

enum class CompareMode { Exact, Prefix };

// The seven department rights, each held by one department of the department table
// (shell/departments.h), which also names its process-wide value and its operator column.
enum class Right { Jyb, Glb, Gcb, Cwb, Bab, Jls, Sysgl };
inline constexpr int kRightCount = 7;

struct Rights {
  std::array<bool, kRightCount> held{};  // by Right

  bool has(Right right) const { return held[static_cast<std::size_t>(right)]; }
  void set(Right right, bool on) { held[static_cast<std::size_t>(right)] = on; }
  // A bar or a button that needs no right (nullopt) is always allowed.
  bool allow(std::optional<Right> needed) const { return !needed || has(*needed); }

  static Rights all() {
    Rights r;
    r.held.fill(true);
    return r;
  }
  static Rights only(Right right) {
    Rights r;
    r.set(right, true);
    return r;
  }
  bool operator==(const Rights&) const = default;
};

struct Session {
  Rights rights;         // all false until a login succeeds
  int purview = 5;       // level of the logged-in operator; 5 before any login, 0 after a first start
  QString manager;       // name of the logged-in operator
  int cn = 0;            // failed login attempts on this opening of the login screen
  QString ppath;         // full path of the background picture chosen with "背景设置"
  bool rpicture = false; // a new background picture waits to be applied by the desktop
  CompareMode compareMode = CompareMode::Exact;
};

// Texts compared under the mode: exact means equal apart from trailing blanks; prefix means
// the first begins with the second (so every text equals the empty text).
bool textEquals(const QString& a, const QString& b, CompareMode mode);

}  // namespace quorvane
