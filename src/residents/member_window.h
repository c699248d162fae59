#pragma once
// The member window "家庭成员信息" of the owner registration: one household member's data, in
// adding or editing mode, saved by "保存并退出" or dropped by "放弃并退出". Either way the window
// is hidden afterwards.
#include <QPushButton>

#include "data/record.h"
#include "forms/widgets/screen_window.h"
#include "forms/inputs/record_inputs.h"

namespace quorvane {

// Where the member lives: taken from the owner window when a member command starts.
struct HousePosition {
  QString estate, building, room, house;
};

class MemberWindow : public ScreenWindow {
  Q_OBJECT
 public:
  MemberWindow(AppContext& ctx, QWidget* owner);

  enum class Mode { Adding, Editing };
  Mode mode() const { return mode_; }
  RecordInputs* inputs() const { return inputs_; }

  // Empty inputs, the member code shown, the date of birth blank.
  void startAdding(const HousePosition& position, const QString& memberCode);
  // The member's values, the focus on the name.
  void startEditing(const HousePosition& position, const Record& member);

  // "保存并退出" and "放弃并退出".
  void saveAndLeave();
  void leave() { hide(); }

 signals:
  // A member was inserted or overwritten.
  void saved();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  RecordInputs* inputs_;
  HousePosition position_;
  Mode mode_ = Mode::Adding;
  QString number_;  // of the member being edited
  QPushButton* save_;
  QPushButton* drop_;
};

}  // namespace quorvane
