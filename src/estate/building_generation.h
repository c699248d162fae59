#pragma once
// 大楼信息生成: for one estate, a numbered range of buildings sharing the details typed once.
#include <QLineEdit>

#include "forms/generation/generation_window.h"
#include "forms/house_choice/house_choice.h"

namespace quorvane {

class BuildingGeneration : public GenerationWindow {
  Q_OBJECT
 public:
  explicit BuildingGeneration(AppContext& ctx);

 protected:
  void generate() override;

 private:
  HouseChoice* estate_;
  RangeSpinners numbers_;
  QLineEdit *name_, *description_, *location_, *manager_;
};

}  // namespace quorvane
