/*
 * Frames a screen that generates records: input groups above, a start and a return button below. A
 * click on the start button runs the derived screen's generate(), which can use confirm() to ask,
 * insertMissing() to save and tell() to report. The constructor makes the buttons before the
 * screen adds its inputs, so the first show event has to put the tab order right.
 */
#include "forms/generation/generation_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "forms/inputs/focus.h"
#include "registers/records.h"
#include "core/app_context.h"

namespace quorvane {

GenerationWindow::GenerationWindow(AppContext& ctx, const QString& windowTitle, const QString& boxTitle, bool minimiseButton)
    : ScreenWindow(ctx, windowTitle, minimiseButton ? WindowButtons::CloseAndMinimise : WindowButtons::Close),
      boxTitle_(boxTitle) {
  auto* outer = new QVBoxLayout(this);
  // Groups get a layout of their own above the buttons, so those added after construction still
  // land above them.
  groups_ = new QVBoxLayout;
  outer->addLayout(groups_);
  auto* buttons = new QHBoxLayout;
  auto* start = start_ = new QPushButton(QStringLiteral("开始生成"), this);
  auto* back = back_ = new QPushButton(QStringLiteral("返回主系统"), this);
  start->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(start);
  buttons->addWidget(back);
  buttons->addStretch();
  outer->addLayout(buttons);
  // The window follows the size its contents ask for, also when groups are added later, and the
  // user cannot resize it.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  // The click comes after construction, so the virtual call reaches the derived screen's override.
  connect(start, &QPushButton::clicked, this, [this] { generate(); });
  connect(back, &QPushButton::clicked, this, &QWidget::close);
}

QGridLayout* GenerationWindow::addGroup(const QString& caption) {
  auto* box = new QGroupBox(caption, this);
  auto* grid = new QGridLayout(box);
  groups_->addWidget(box);
  return grid;
}

void GenerationWindow::setBody(QLayout* body) { groups_->addLayout(body); }

void GenerationWindow::showEvent(QShowEvent* event) {
  ScreenWindow::showEvent(event);
  if (ordered_) return;
  ordered_ = true;
  // The buttons were made before the screen's inputs, so they would come first in the tab
  // order: they go after the last input, and the focus starts on the first input.
  QWidget* firstInput = nullptr;
  QWidget* lastInput = nullptr;
  // The focus chain is a ring through the window's widgets, so the walk ends when it is back at
  // the window.
  for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
    if (w == start_ || w == back_ || !(w->focusPolicy() & Qt::TabFocus) || !isAncestorOf(w)) continue;
    // A disabled input cannot take the first focus, but it still counts as the last one, since it
    // may be enabled later.
    if (!firstInput && w->isEnabled()) firstInput = w;
    lastInput = w;
  }
  if (!lastInput) return;
  // The two calls build on each other: the start button goes behind the last input, then the
  // return button behind the start button.
  setTabOrder(lastInput, start_);
  setTabOrder(start_, back_);
  // Focus that the screen has already put on one of its inputs is left there.
  if (firstInput && (!focusWidget() || focusWidget() == start_ || focusWidget() == back_))
    giveFocus(firstInput);
}

bool GenerationWindow::confirm(const QString& question, QWidget* focusOnNo) {
  if (ctx_.dialogs().question(this, boxTitle_, question)) return true;
  giveFocus(focusOnNo);
  return false;
}

bool GenerationWindow::insertMissing(const QString& table, const QVector<Record>& records) {
  auto inserted = records::insertMissing(ctx_.store(), tableDef(table), records);
  // A result without an error counts as saved; the value it holds is not looked at.
  if (!inserted) {
    ctx_.reportError(this, inserted.error());
    return false;
  }
  tell(boxTitle_, QStringLiteral("数据保存成功！"));
  return true;
}

void GenerationWindow::tell(const QString& title, const QString& text) { ctx_.dialogs().exclamation(this, title, text); }

void addLabelled(QGridLayout* grid, int row, int column, const QString& caption, QWidget* input) {
  auto* label = new QLabel(caption);
  label->setBuddy(input);
  // Lists show a whole name even before anything is chosen.
  if (auto* list = qobject_cast<QComboBox*>(input)) list->setMinimumContentsLength(10);
  grid->addWidget(label, row, column, Qt::AlignRight | Qt::AlignVCenter);
  grid->addWidget(input, row, column + 1);
}

// Fills columns 0 to 3 of the row: caption, first spinner, "至", last spinner.
RangeSpinners addRange(QGridLayout* grid, int row, const QString& caption, int first, int last, int maximum) {
  RangeSpinners r{new QSpinBox, new QSpinBox};
  for (QSpinBox* s : {r.first, r.last}) {
    // The range is set before the values because a new spin box ends at 99: a last value of 150
    // would be cut to 99 even with a maximum of 200.
    s->setRange(1, maximum);
    s->setSingleStep(1);
  }
  r.first->setValue(first);
  r.last->setValue(last);
  addLabelled(grid, row, 0, caption, r.first);
  addLabelled(grid, row, 2, QStringLiteral("至"), r.last);
  return r;
}

}  // namespace quorvane
