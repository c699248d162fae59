#pragma once
// 设置本单位信息: the management company's own details, the one record of tabbdwdy in the
// roommanage database, in eight inputs that are always open for typing, with "保存", "取消"
// and "退出".
#include <QVector>

#include "forms/widgets/screen_window.h"

class QLabel;
class QLineEdit;

namespace quorvane {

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
