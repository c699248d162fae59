#pragma once
// The toggling style: "添加" "修改" "删除" "浏览" "退出"; while adding or modifying, "添加"
// reads "保存" and "修改" reads "取消", and "删除" and "浏览" are off. Saving asks only before
// overwriting an existing key.
#include "forms/record_editor/editor_commands.h"

namespace quorvane {

class TogglingCommands : public EditorCommands {
 public:
  using EditorCommands::EditorCommands;
  void build(QWidget* box, QBoxLayout* row) override;
  void showMode(RecordEditor::Mode mode) override;
  bool navigatesWhileAdding() const override { return true; }
  bool toggles() const override { return true; }
  void save(const Record& values) override;
  QPushButton* saveButton() const override { return add_; }
  QVector<QPushButton*> buttons() const override { return {add_, modify_, delete_, browse_, exit_}; }

 private:
  QString caption(const QString& words) const;
  QPushButton* browse_ = nullptr;
};

}  // namespace quorvane
