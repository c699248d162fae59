#include "forms/record_editor/toggling_commands.h"

#include <QPushButton>

#include "core/app_context.h"

namespace quorvane {

// "添 加" "修 改" "删 除" / "保 存" "取 消" on the screens that space their captions.
QString TogglingCommands::caption(const QString& words) const {
  if (!editor_.config().spacedCaptions || words.size() != 2) return words;
  return words.left(1) + QLatin1Char(' ') + words.right(1);
}

void TogglingCommands::build(QWidget* box, QBoxLayout* row) {
  RecordEditor& e = editor_;
  add_ = addCommandButton(box, row, caption(QStringLiteral("添加")), [&e] { e.add(); });
  modify_ = addCommandButton(box, row, caption(QStringLiteral("修改")), [&e] { e.modify(); });
  delete_ = addCommandButton(box, row, caption(QStringLiteral("删除")), [&e] { e.remove(); });
  browse_ = addCommandButton(box, row, QStringLiteral("浏览"), [&e] { e.browse(); });
  exit_ = addCommandButton(box, row, e.config().exitCaption, [&e] { e.exitScreen(); });
}

void TogglingCommands::showMode(RecordEditor::Mode mode) {
  const bool browsing = mode == RecordEditor::Mode::Browsing;
  add_->setText(caption(browsing ? QStringLiteral("添加") : QStringLiteral("保存")));
  modify_->setText(caption(browsing ? QStringLiteral("修改") : QStringLiteral("取消")));
  delete_->setEnabled(browsing);
  browse_->setEnabled(browsing);
}

// The buttons go back to browsing before any box; a store failure gives the editing back with
// the typed values. Incomplete values end the editing unsaved, after the box.
void TogglingCommands::save(const Record& values) {
  static const QString kSaved = QStringLiteral("数据保存完毕！");
  RecordEditor& e = editor_;
  const RecordEditor::Mode was = e.mode_;
  e.setMode(RecordEditor::Mode::Browsing);
  if (e.missingRequired(values)) {
    e.ctx().dialogs().exclamation(&e, QStringLiteral("操作失败"), QStringLiteral("请将信息填完整！"));
  } else if (!e.writeRecord(values, QStringLiteral("信息已修改，确定要保存吗？"), kSaved, kSaved)) {
    return e.setMode(was);
  }
  e.savingEnded();
}

}  // namespace quorvane
