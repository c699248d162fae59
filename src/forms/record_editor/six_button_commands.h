#pragma once
// The six-button style: "添加" "保存" "取消" "修改" "删除" "退出", each on or off by state.
// Saving asks "确定要保存吗？" first, and again before overwriting an existing key.
#include "forms/record_editor/editor_commands.h"

namespace quorvane {

class SixButtonCommands : public EditorCommands {
 public:
  using EditorCommands::EditorCommands;
  void build(QWidget* box, QBoxLayout* row) override;
  void showMode(RecordEditor::Mode mode) override;
  bool navigatesWhileAdding() const override { return false; }
  bool toggles() const override { return false; }
  void save(const Record& values) override;
  QPushButton* saveButton() const override { return save_; }
  QVector<QPushButton*> buttons() const override { return {add_, save_, cancel_, modify_, delete_, exit_}; }

 private:
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace quorvane
