/*
 * Finds widgets by their visible captions and drives them with simulated mouse and key events.
 * click builds on button, and both compare captions through plainCaption, as input does, so
 * callers write captions without hot keys. Missing targets are reported as failures by click and
 * typeInto, while the finders return null.
 */
#include "support/widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

namespace quorvane::test {

QString plainCaption(const QString& text) {
  QString t = text;
  // Has to come before the plain removal of "&", which would turn "退出(&X)" into "退出(X)" and leave
  // nothing for this pattern to match.
  t.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));  // "退出(&X)" style hot keys
  t.remove(QLatin1Char('&'));
  return t;
}

QAbstractButton* button(QWidget* root, const QString& caption) {
  QAbstractButton* found = nullptr;
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
    // isVisibleTo asks whether the button would show if root did, so buttons of a root that is
    // itself hidden are still found.
    if (plainCaption(b->text()) != caption || !b->isVisibleTo(root)) continue;
    // The search goes on after a duplicate, and the last match is returned.
    if (found) ADD_FAILURE() << "two buttons captioned " << caption.toStdString();
    found = b;
  }
  return found;
}

QWidget* input(QWidget* root, const QString& labelCaption) {
  for (QLabel* l : root->findChildren<QLabel*>())
    if (plainCaption(l->text()) == labelCaption && l->buddy()) return l->buddy();
  return nullptr;
}

void click(QWidget* root, const QString& caption) {
  QAbstractButton* b = button(root, caption);
  if (!b) {
    ADD_FAILURE() << "no button captioned " << caption.toStdString();
    return;
  }
  if (!b->isEnabled()) {
    ADD_FAILURE() << "button " << caption.toStdString() << " is disabled";
    return;
  }
  QTest::mouseClick(b, Qt::LeftButton);
}

namespace {
// QTest::keyClicks takes ASCII only; other characters (Chinese) arrive as key events that carry
// the character as their text, as an input method delivers them.
void typeKeys(QWidget* w, const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 0x80) {
      QTest::keyClick(w, ch.toLatin1());
      continue;
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
  }
}
}  // namespace

void typeInto(QWidget* w, const QString& text) {
  if (!w) {
    ADD_FAILURE() << "no input to type into";
    return;
  }
  w->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    e->selectAll();
    if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    else typeKeys(e, text);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // An editable box is typed into through its line edit. Otherwise the entry is selected by its
    // text, and one not in the list gives index -1, which clears the selection.
    if (c->isEditable()) typeInto(c->lineEdit(), text);
    else c->setCurrentIndex(c->findText(text));
  } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
    t->selectAll();
    typeKeys(t, text);
  } else if (auto* t2 = qobject_cast<QTextEdit*>(w)) {
    t2->selectAll();
    typeKeys(t2, text);
  } else {
    typeKeys(w, text);
  }
}

QWidget* windowTitled(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

void settle() {
  // processEvents alone does not carry out deleteLater requests, so they are sent explicitly
  // first.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

}  // namespace quorvane::test
