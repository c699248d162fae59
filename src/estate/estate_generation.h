#pragma once
// 小区信息生成: creates a numbered range of estates that carry only their number and the
// empty-image picture, then opens the estate register.
#include "data/store_error.h"
#include "forms/common/generation_window.h"

namespace quorvane {

class Store;

// Inserts the estates first..last that are not in tabxqinfo yet, in ascending order and in one
// transaction, each with its number and the empty-image picture; returns how many were inserted.
// Numbers already present keep their records.
StoreResult<int> generateEstates(Store& store, const QString& emptyImage, int first, int last);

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
