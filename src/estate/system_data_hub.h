#pragma once
// The hub from which the five code-list screens are opened. It closes itself as it opens one,
// and nothing reopens it when that screen closes.
#include "forms/common/screen_window.h"

namespace quorvane {

class SystemDataHub : public ScreenWindow {
  Q_OBJECT
 public:
  explicit SystemDataHub(AppContext& ctx);

 private:
  void openList(const QString& screen);
};

}  // namespace quorvane
