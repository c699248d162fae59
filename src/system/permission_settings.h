#pragma once
// 权限设置: an operator's level and department rights. Choosing an operator in the list shows
// the stored rights and level; what can be changed follows the level (the administrator's
// nothing, level 2 and 3 only the level, level 4 every right); "确 定" stores by level and
// "退出权限设置" waits while a change is pending.
#include <QVector>

#include "forms/widgets/screen_window.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvane {

class PermissionSettings : public ScreenWindow {
  Q_OBJECT
 public:
  explicit PermissionSettings(AppContext& ctx);

  QListWidget* operatorList() const { return list_; }
  // A change of a box or of the level is waiting for "确 定" or "取 消".
  bool changePending() const { return pending_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void readOperators();
  void showStored();
  void choose(int row);
  void setEditable(bool editable);
  void setPending(bool pending);
  void rightClicked();
  void levelTyped(const QString& text);
  void confirm();
  void cancel();
  QString storedLevel() const;

  QListWidget* list_;
  QVector<qint64> rowKeys_;  // of the list's rows
  qint64 current_ = -1;
  QVector<QCheckBox*> rights_;  // in the departments' order
  QLineEdit* level_;
  QPushButton* confirm_;
  QPushButton* cancel_;
  QPushButton* exit_;
  bool editable_ = false;
  bool pending_ = false;
};

}  // namespace quorvane
