#pragma once
// Which of the seven department rights an operator holds, and the logical fields of the
// operator register (tabpurview) that hold them. The department table (shell/departments.h)
// gives each right its caption, its process-wide value, its pictures and its screens.
#include <QString>
#include <array>
#include <cstddef>
#include <optional>

#include "data/record.h"

namespace quorvane {

// By index: each right is held by one department, in the departments' order.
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

namespace operators {
// The logical field of the operator register holding the right; it bears the caption of the
// department that holds the right ("经营部").
const QString& rightField(Right right);
}  // namespace operators

// The rights an operator record gives, and the fields an operator record carries for them.
Rights rightsOf(const Record& op);
void putRights(Record& op, const Rights& rights);

}  // namespace quorvane
