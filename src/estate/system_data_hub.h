#pragma once
// The hub from which the five code-list screens are opened. It closes itself as it opens one,
// and nothing reopens it when that screen closes.
#include <QStringView>
#include <initializer_list>

#include "forms/widgets/screen_window.h"
#include "core/screen_names.h"

namespace quorvane {

class SystemDataHub : public ScreenWindow {
  Q_OBJECT
 public:
  explicit SystemDataHub(AppContext& ctx);

  // The screens the hub opens, in the order of its buttons.
  static constexpr std::initializer_list<QStringView> kLists = {screen::kOrientationCodes, screen::kOwnershipTypeCodes,
                                                                 screen::kDepartmentCodes, screen::kStaffCategoryCodes,
                                                                 screen::kFeeItems};

 private:
  void openList(const QString& screen);
};

}  // namespace quorvane
