#pragma once
// 小区信息生成: creates a numbered range of estates that carry only their number and the
// empty-image picture, then opens the estate register.
#include <QWidget>

#include "data/store_error.h"

class QSpinBox;

namespace quorvane {

class AppContext;
class Store;

// Inserts the estates first..last that are not in tabxqinfo yet, in ascending order and in one
// transaction; returns how many were inserted. Numbers already present keep their records.
StoreResult<int> generateEstates(Store& store, const QString& emptyImage, int first, int last);

class EstateGeneration : public QWidget {
  Q_OBJECT
 public:
  explicit EstateGeneration(AppContext& ctx);

  void generate();

 private:
  AppContext& ctx_;
  QSpinBox* from_;
  QSpinBox* to_;
};

}  // namespace quorvane
