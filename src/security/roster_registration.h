#pragma once
// 保安排班管理: the duty roster, a record editor over tabpb with "PB" numbers.
#include "forms/record_editor/record_editor.h"

namespace quorvane {

RecordEditorConfig rosterRegistration();

}  // namespace quorvane
