#pragma once
// 小区投诉登记: the complaint register, a record editor over tabtsinfo with "TS" numbers.
#include "forms/record_editor/record_editor.h"

namespace quorvane {

RecordEditorConfig complaintRegistration();

}  // namespace quorvane
