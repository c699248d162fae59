/*
 * Types text into a widget one character at a time, replacing what is selected there.
 */
#include "support/typing.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace quorvane::test {

void typeText(QWidget* w, const QString& text) {
  if (!w) {
    ADD_FAILURE() << "no input to type into";
    return;
  }
  if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) w = c->lineEdit();
  w->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->selectAll();
  // An empty text sends no characters, so Delete is what clears the selected content.
  if (text.isEmpty()) QTest::keyClick(w, Qt::Key_Delete);
  for (const QChar c : text) {
    if (c == QLatin1Char('\n')) QTest::keyClick(w, Qt::Key_Return);
    else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

}  // namespace quorvane::test
