#include "forms/inputs/focus.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>

namespace quorvane {
namespace {

QLineEdit* textOf(QWidget* w) {
  if (auto* box = qobject_cast<QLineEdit*>(w)) return box;
  if (auto* list = qobject_cast<QComboBox*>(w)) return list->lineEdit();  // nullptr unless editable
  return nullptr;
}

}  // namespace

void giveFocus(QWidget* widget) {
  if (!widget) return;
  QWidget* target = widget;
  while (target->focusProxy()) target = target->focusProxy();
  // Selected beforehand: a window that becomes active only later (a box closing before it)
  // delivers its focus for the activation, which selects nothing but keeps a selection.
  if (QLineEdit* text = textOf(target)) text->selectAll();
  else if (auto* spin = qobject_cast<QAbstractSpinBox*>(target)) spin->selectAll();
  // A box already focused gets no focus event: the selection above is its Tab entry.
  target->setFocus(Qt::TabFocusReason);
}

}  // namespace quorvane
