#pragma once
// 装修信息登记: the renovation permits, a record editor over tabzxinfo with "ZX" numbers.
#include "forms/record_editor/record_editor.h"

namespace quorvane {

RecordEditorConfig permitRegistration();

}  // namespace quorvane
