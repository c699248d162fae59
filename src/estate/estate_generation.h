#pragma once
// 小区信息生成: creates a numbered range of estates that carry only their number and the
// empty-image picture, then opens the estate register.
#include "forms/generation/generation_window.h"

namespace quorvane {

class EstateGeneration : public GenerationWindow {
  Q_OBJECT
 public:
  explicit EstateGeneration(AppContext& ctx);

 protected:
  void generate() override;

 private:
  RangeSpinners numbers_;
};

}  // namespace quorvane
