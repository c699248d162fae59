#pragma once
// 装修队登记: the renovation teams, a record editor over tabzxgroup with "ZXD" entry-pass numbers.
#include "forms/record_editor/record_editor.h"

namespace quorvane {

RecordEditorConfig renovationTeamRegistration();

}  // namespace quorvane
