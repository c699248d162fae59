#pragma once
// 关于本软件: the About box "关于Quorvane" with the program's title, its version and the
// maker's lines; "确定" closes it.
#include "forms/widgets/screen_window.h"

namespace quorvane {

class AboutBox : public ScreenWindow {
  Q_OBJECT
 public:
  explicit AboutBox(AppContext& ctx);
};

}  // namespace quorvane
