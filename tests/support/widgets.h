#pragma once
// Finding and driving widgets as a user does: by the caption of a button, by the caption of an
// input's label (its buddy), by the title of a window.
#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace quorvane::test {

// The visible caption without the "&" of a hot key.
QString plainCaption(const QString& text);
// The button with this caption below root (nullptr if none); fails the test when ambiguous.
QAbstractButton* button(QWidget* root, const QString& caption);
// The input whose label reads this caption (the label's buddy).
QWidget* input(QWidget* root, const QString& labelCaption);
template <class T>
T* inputAs(QWidget* root, const QString& labelCaption) { return qobject_cast<T*>(input(root, labelCaption)); }
// Clicks a button by its caption; fails the test if it is missing or disabled.
void click(QWidget* root, const QString& caption);
// Replaces an input's text as typed (line edits, combo boxes, text edits).
void typeInto(QWidget* input, const QString& text);
// The visible top-level window with this title, or nullptr.
QWidget* windowTitled(const QString& title);
// Processes pending events (deferred deletes included).
void settle();

}  // namespace quorvane::test
