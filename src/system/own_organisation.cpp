/*
 * Shows and edits the one stored record of the organisation, with a text box for each field of its
 * table. The constructor makes the boxes by walking table.fields, while showStored and save pair
 * box i with fieldAt(i), so inputs_ must keep that order. showStored reads the store anew at
 * opening, after a save, on cancel and when the save question is declined.
 */
#include "system/own_organisation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "forms/inputs/focus.h"
#include "forms/inputs/inputs.h"
#include "registers/own_organisation.h"
#include "core/app_context.h"
#include "core/screen_names.h"

namespace quorvane {
namespace {
const QString kTitle = QStringLiteral("本单位信息");
}  // namespace

OwnOrganisation::OwnOrganisation(AppContext& ctx)
    : ScreenWindow(ctx, QStringLiteral("设置本单位信息"), WindowButtons::Close) {
  auto* grid = new QGridLayout;
  const TableDef& table = ownOrganisation::table();
  for (const FieldDef& field : table.fields) {
    // Each input is labelled with its field's name, without a colon.
    QLineEdit* box = makeTextBox(field, this);
    // Eight pixels for each unit of field width, held between 160 and 420: a width of 10 gives
    // 160, 30 gives 240 and 100 gives 420.
    box->setMinimumWidth(qBound(160, field.width * 8, 420));
    auto* label = new QLabel(field.name, this);
    label->setBuddy(box);
    const int row = static_cast<int>(inputs_.size());
    grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(box, row, 1, Qt::AlignLeft);
    inputs_ << box;
  }
  missing_ = new QLabel(QStringLiteral("尚未登记本单位信息：填写后按“保存”即登记。"), this);
  missing_->setStyleSheet(QStringLiteral("color: #b00000"));
  missing_->hide();

  auto* saveButton = new QPushButton(QStringLiteral("保存"), this);
  auto* cancelButton = new QPushButton(QStringLiteral("取消"), this);
  auto* exitButton = new QPushButton(QStringLiteral("退出"), this);
  connect(saveButton, &QPushButton::clicked, this, &OwnOrganisation::save);
  connect(cancelButton, &QPushButton::clicked, this, &OwnOrganisation::cancel);
  connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {saveButton, cancelButton, exitButton}) buttons->addWidget(b);
  buttons->addStretch();

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(missing_);
  outer->addLayout(grid);
  outer->addSpacing(8);
  outer->addLayout(buttons);
  // The window takes its size from the layout, so it adjusts when missing_ appears or goes, and
  // the user cannot resize it.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  showStored();
}

void OwnOrganisation::showStored() {
  auto stored = ownOrganisation::load(ctx_.store());
  if (!stored) ctx_.reportError(this, stored.error());
  // After a failed read the boxes are emptied just as for a missing record.
  const std::optional<Record> record = stored ? *stored : std::nullopt;
  const TableDef& table = ownOrganisation::table();
  for (int i = 0; i < inputs_.size(); ++i)
    inputs_[i]->setText(record ? record->value(table.fieldAt(i).name).toString() : QString());
  // Only a table that could be read and holds no record is said to be unregistered.
  missing_->setVisible(stored && !record);
}

void OwnOrganisation::save() {
  const TableDef& table = ownOrganisation::table();
  Record values;
  for (int i = 0; i < inputs_.size(); ++i) values.insert(table.fieldAt(i).name, inputs_[i]->text().trimmed());
  if (!ctx_.dialogs().question(this, kTitle, QStringLiteral("确定要保存吗？"))) {
    showStored();  // the typed values are dropped
    return;
  }
  if (auto saved = ownOrganisation::save(ctx_.store(), values); !saved) {
    ctx_.reportError(this, saved.error());  // nothing written; the typed values stay for another try
    return;
  }
  ctx_.dialogs().exclamation(this, QStringLiteral("操作成功！"), QStringLiteral("数据修改完毕"));
  // Reading the record back shows the trimmed values as stored and hides missing_ after the first
  // registration.
  showStored();
}

void OwnOrganisation::cancel() {
  showStored();
  // front() needs at least one box, so the table must have a field.
  giveFocus(inputs_.front());
}

QUORVANE_SCREEN(screen::kOwnOrganisation, OwnOrganisation);

}  // namespace quorvane
