#include "forms/record_editor/six_button_commands.h"

#include <QPushButton>

#include "core/app_context.h"

namespace quorvane {

void SixButtonCommands::build(QWidget* box, QBoxLayout* row) {
  RecordEditor& e = editor_;
  add_ = addCommandButton(box, row, QStringLiteral("添加"), [&e] { e.add(); });
  save_ = addCommandButton(box, row, QStringLiteral("保存"), [&e] { e.save(); });
  cancel_ = addCommandButton(box, row, QStringLiteral("取消"), [&e] { e.cancel(); });
  modify_ = addCommandButton(box, row, QStringLiteral("修改"), [&e] { e.modify(); });
  delete_ = addCommandButton(box, row, QStringLiteral("删除"), [&e] { e.remove(); });
  exit_ = addCommandButton(box, row, e.config().exitCaption, [&e] { e.exitScreen(); });
}

void SixButtonCommands::showMode(RecordEditor::Mode mode) {
  const RecordEditorConfig& c = editor_.config();
  const bool browsing = mode == RecordEditor::Mode::Browsing;
  add_->setEnabled(browsing);
  save_->setEnabled(!browsing);
  cancel_->setEnabled(!browsing);
  modify_->setEnabled(browsing);
  delete_->setEnabled(browsing);
  exit_->setEnabled(browsing || (mode == RecordEditor::Mode::Adding ? c.exitWhileAdding : c.exitWhileModifying));
}

// A screen may save the values itself first, without the question. No to the question keeps
// the inputs open with their values; an empty key or values the screen refuses end the editing
// with nothing written; a store failure keeps the editing open.
void SixButtonCommands::save(const Record& values) {
  RecordEditor& e = editor_;
  const RecordEditorConfig& c = e.config();
  if (const RecordEditor::OwnSave own = e.saveWithoutQuestion(values); own != RecordEditor::OwnSave::NotMine) {
    if (own == RecordEditor::OwnSave::Saved) e.savingEnded();
    return;
  }
  if (!e.ctx().dialogs().question(&e, e.questionTitle(), QStringLiteral("确定要保存吗？"))) {
    e.setMode(RecordEditor::Mode::Browsing);
    return;
  }
  if (values.value(e.table_.key).toString().isEmpty()) {
    e.ctx().dialogs().exclamation(&e, QStringLiteral("操作失败！"), c.emptyKeyMessage);
  } else if (e.refusesValues(values)) {
    // refused: the screen has said why; the editing ends below with nothing written
  } else if (!e.writeRecord(values, c.existsQuestion, QStringLiteral("数据保存完毕"), QStringLiteral("数据修改完毕"))) {
    return;
  }
  e.savingEnded();
}

}  // namespace quorvane
