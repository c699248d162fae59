#pragma once
// 设置本单位信息: the management company's own details, the one record of tabbdwdy in the
// roommanage database, in eight inputs that are always open for typing, with "保存", "取消"
// and "退出".
#include <QVector>
#include <optional>

#include "data/record.h"
#include "forms/common/screen_window.h"

class QLabel;
class QLineEdit;

namespace quorvane {

class Store;

// The stored details: the first record of tabbdwdy, none when the table holds no record.
StoreResult<std::optional<Record>> loadOwnOrganisation(const Store& store);
// Writes the values into every record of tabbdwdy; a table without a record gets one with
// them. Happens whole or not at all, so two workstations never make two records.
StoreStatus saveOwnOrganisation(Store& store, const Record& values);

class OwnOrganisation : public ScreenWindow {
  Q_OBJECT
 public:
  explicit OwnOrganisation(AppContext& ctx);

 private:
  void showStored();
  void save();
  void cancel();

  QVector<QLineEdit*> inputs_;  // in the table's field order
  QLabel* missing_ = nullptr;   // shown while the table holds no record
};

}  // namespace quorvane
