#include "forms/inputs/keyboard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>

namespace quorvane {
namespace {

int beeps = 0;

bool isEnter(const QKeyEvent* key) {
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // Shift+Enter, Ctrl+Enter and the like stay with the widget.
  return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

enum class EnterMeans { Own, MoveOn, Press };

bool insideItemView(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (qobject_cast<const QAbstractItemView*>(p)) return true;
  return false;
}

EnterMeans enterMeaning(QWidget* w) {
  // The toolkit's dialogs answer Enter with their default button; a cell editor of a grid
  // hands its text to the grid.
  if (qobject_cast<QDialog*>(w->window()) || insideItemView(w)) return EnterMeans::Own;
  if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) return EnterMeans::MoveOn;
  if (qobject_cast<QAbstractButton*>(w)) return EnterMeans::Press;
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w))
    return EnterMeans::MoveOn;
  // Boxes of several lines start a new line; lists and grids open or choose their entry.
  return EnterMeans::Own;
}

class EnterMovesOn : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isEnter(key)) return false;
    auto* w = static_cast<QWidget*>(watched);
    switch (enterMeaning(w)) {
      case EnterMeans::Own:
        return false;
      case EnterMeans::Press:
        static_cast<QAbstractButton*>(w)->click();
        return true;
      case EnterMeans::MoveOn: {
        // Exactly what Tab does: the input is left (its editing finishes) and the next
        // control in the window's tab order takes the focus.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &tab);
        return true;
      }
    }
    return false;
  }
};

}  // namespace

void installKeyboardConvention(QApplication& app) {
  static QPointer<QObject> installed;
  if (installed && installed->parent() == &app) return;
  installed = new EnterMovesOn(&app);
  app.installEventFilter(installed);
}

void beep() {
  ++beeps;
  QApplication::beep();
}

int beepCount() { return beeps; }

}  // namespace quorvane
