#pragma once
// The four code lists of the estate structure, each a code-list editor over its own table:
// house orientations, ownership types (with four area flags), departments and staff categories.
#include "forms/code_list/code_list_editor.h"

namespace quorvane {

class OrientationCodes : public CodeListEditor {
 public:
  explicit OrientationCodes(AppContext& ctx);
};

class OwnershipTypeCodes : public CodeListEditor {
 public:
  explicit OwnershipTypeCodes(AppContext& ctx);
};

class DepartmentCodes : public CodeListEditor {
 public:
  explicit DepartmentCodes(AppContext& ctx);
};

class StaffCategoryCodes : public CodeListEditor {
 public:
  explicit StaffCategoryCodes(AppContext& ctx);
};

}  // namespace quorvane
