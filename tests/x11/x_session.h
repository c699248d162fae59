#pragma once
// What the window manager of the X session says and does: its stacking order and active
// window (read with xprop), real pointer clicks and key strokes (sent with xdotool), and the
// actions it allows on a window.
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace quorvane::test::x {

// Client windows from the bottom of the stack to the top.
QList<WId> stacking();
WId activeWindow();
// The _NET_WM_ALLOWED_ACTIONS of a window (for example "_NET_WM_ACTION_RESIZE").
QStringList allowedActions(QWidget* window);
// True when the window is in the stack above `below`.
bool above(QWidget* window, QWidget* below);
// Waits until the window manager has the window mapped and active.
bool waitActive(QWidget* window, int ms = 3000);

// A real click of the pointer at this point of the widget (in its own coordinates).
void click(QWidget* widget, QPoint at);
inline void click(QWidget* widget) { click(widget, widget->rect().center()); }
// Real key strokes into the window that has the focus.
void type(const QString& text);
void key(const QString& keys);  // "Escape", "alt+F4"
// Asks the window manager to give the window this size.
void resize(QWidget* window, QSize size);

}  // namespace quorvane::test::x
