#pragma once
// 操作员管理: the operators of the program. The password window "操作员管理" changes an
// operator's password once the old one is given (three failed checks close the screen); its
// button "增删用户" shows the operator window "增删用户", a six-button record editor over
// tabpurview that adds, changes and deletes operators. Both windows share the table's current
// record. On an empty operator table the operator window is shown at once: its first save
// creates the system administrator. No window shows a password or its hash.
#include <QPointer>

#include "data/password.h"
#include "forms/record_editor/record_editor.h"
#include "forms/widgets/screen_window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorvane {

// The operator window. "退出" only hides it; it goes when the password window closes.
class OperatorWindow : public RecordEditor {
  Q_OBJECT
 public:
  OperatorWindow(AppContext& ctx, QWidget* passwordWindow, HashCost cost);
  static RecordEditorConfig config();

 signals:
  // An operator was added, changed or deleted: lists of operator names are read again.
  void operatorsChanged();

 protected:
  void leave() override { hide(); }
  void afterWrite(Write) override { emit operatorsChanged(); }
  StoreResult<qint64> insertRecord(const Record& values) override;
  StoreStatus updateRecord(const QString& key, const Record& values) override;
  OwnSave saveWithoutQuestion(const Record& values) override;
  bool refusesValues(const Record& values) override;
  void startedAdding() override;

 private:
  bool firstStart();
  HashCost cost_;
};

class OperatorManagement : public ScreenWindow {
  Q_OBJECT
 public:
  // The hash cost is lowered only by tests, which make many passwords.
  explicit OperatorManagement(AppContext& ctx, HashCost cost = HashCost::Interactive);
  OperatorWindow* operatorWindow() const { return operators_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void readNames();
  void step(bool forward);
  void checkOldPassword();
  void changePassword();
  void showOperatorWindow();
  void waitForOldPassword();

  HashCost cost_;
  QComboBox* operatorBox_;
  QLineEdit* oldBox_;
  QLineEdit* newBox_;
  QLineEdit* confirmBox_;
  QPushButton* operatorsButton_;
  QPushButton* changeButton_;
  QPushButton* checkButton_;
  QPushButton* exitButton_;
  OperatorWindow* operators_;
  bool showOperatorsAtOnce_ = false;
  bool placed_ = false;
  qint64 acceptedOperator_ = -1;  // the operator whose old password was accepted
};

}  // namespace quorvane
