#pragma once
// The command group of the record editor, one object per style: it makes the style's buttons,
// turns them on and off by the editing state (its state table) and carries out "保存" (its save
// flow). The editor holds one group and keeps what both styles share: the inputs, the
// navigation, the browse window and the writes themselves.
#include <QString>
#include <QVector>
#include <functional>

#include "data/record.h"
#include "forms/record_editor/record_editor.h"

class QBoxLayout;
class QPushButton;
class QWidget;

namespace quorvane {

class EditorCommands {
 public:
  explicit EditorCommands(RecordEditor& editor) : editor_(editor) {}
  virtual ~EditorCommands() = default;
  EditorCommands(const EditorCommands&) = delete;
  EditorCommands& operator=(const EditorCommands&) = delete;

  // Makes the style's buttons and the exit button into the row of the box.
  virtual void build(QWidget* box, QBoxLayout* row) = 0;
  // The state table: the buttons as they stand in the mode.
  virtual void showMode(RecordEditor::Mode mode) = 0;
  // Whether the navigation stays on while adding when the screen does not say.
  virtual bool navigatesWhileAdding() const = 0;
  // Whether "添加" and "修改" turn into "保存" and "取消" while editing.
  virtual bool toggles() const = 0;
  // The save flow, with the values read from the inputs.
  virtual void save(const Record& values) = 0;
  // The button that saves (PageDown in an edit box goes there).
  virtual QPushButton* saveButton() const = 0;

  QPushButton* modifyButton() const { return modify_; }
  QPushButton* deleteButton() const { return delete_; }
  QPushButton* exitButton() const { return exit_; }
  // Every button of the group, the exit button included.
  virtual QVector<QPushButton*> buttons() const = 0;

 protected:
  RecordEditor& editor_;
  QPushButton* add_ = nullptr;
  QPushButton* modify_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* exit_ = nullptr;
};

// A command button: no default-button behaviour (Enter belongs to the inputs), placed last in
// the row.
QPushButton* addCommandButton(QWidget* box, QBoxLayout* row, const QString& caption, std::function<void()> clicked);

}  // namespace quorvane
