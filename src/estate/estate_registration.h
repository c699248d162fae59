#pragma once
// 小区信息登记: the estate register, a record editor over tabxqinfo with a typed estate number.
#include "forms/record_editor/record_editor.h"

namespace quorvane {

class EstateRegistration : public RecordEditor {
  Q_OBJECT
 public:
  explicit EstateRegistration(AppContext& ctx);
  static RecordEditorConfig config();
};

}  // namespace quorvane
