#pragma once
// 维修信息登记: the repair register, a record editor over tabwxinfo with "WX" numbers.
#include "forms/record_editor/record_editor.h"

namespace quorvane {

RecordEditorConfig repairRegistration();

}  // namespace quorvane
