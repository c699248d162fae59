/*
 * Sends real pointer and keyboard input to the X display with xdotool and reads the window
 * manager's state with xprop, each run as a separate process. A program that fails records a test
 * failure and gives an empty string, which the queries turn into an empty list, 0 or false. Input
 * calls return when xdotool ends, not when Qt has handled the event, so callers wait for the
 * effect.
 */
#include "x11/x_session.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace quorvane::test::x {
namespace {

QString run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // A program that cannot be started also ends up here, as waitForFinished() then returns false.
  if (!p.waitForFinished(5000) || p.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << ' ' << args.join(' ').toStdString() << " failed: "
                  << p.readAllStandardError().toStdString();
    return QString();
  }
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QList<WId> windowIds(const QString& xpropOutput) {
  QList<WId> ids;
  static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
  // Base 16 accepts the prefix, so "0x1a, 0x2b" gives 26 and 43 in the order printed.
  for (auto m = hex.globalMatch(xpropOutput); m.hasNext();) ids << m.next().captured().toULongLong(nullptr, 16);
  return ids;
}

QString id(QWidget* w) { return QString::number(w->window()->winId()); }

}  // namespace

QList<WId> stacking() { return windowIds(run(QStringLiteral("xprop"), {"-root", "-notype", "_NET_CLIENT_LIST_STACKING"})); }

WId activeWindow() {
  const QList<WId> ids = windowIds(run(QStringLiteral("xprop"), {"-root", "-notype", "_NET_ACTIVE_WINDOW"}));
  return ids.isEmpty() ? 0 : ids.first();
}

QStringList allowedActions(QWidget* window) {
  const QString out = run(QStringLiteral("xprop"), {"-id", id(window), "-notype", "_NET_WM_ALLOWED_ACTIONS"});
  return out.section(QLatin1Char('='), 1).simplified().split(QStringLiteral(", "), Qt::SkipEmptyParts);
}

bool above(QWidget* window, QWidget* below) {
  const QList<WId> stack = stacking();
  const qsizetype top = stack.indexOf(window->winId()), bottom = stack.indexOf(below->winId());
  // The list runs from the bottom window to the top one. An unlisted window has index -1 and makes
  // the answer false.
  return top >= 0 && bottom >= 0 && top > bottom;
}

bool waitActive(QWidget* window, int ms) {
  // The window manager and Qt learn of activation at different moments, so both must agree.
  return QTest::qWaitFor([window] { return activeWindow() == window->winId() && window->isActiveWindow(); }, ms);
}

void click(QWidget* widget, QPoint at) {
  const QPoint global = widget->mapToGlobal(at);
  // A move with --sync waits for the pointer to move: a pointer already there is only clicked.
  const QString where = run(QStringLiteral("xdotool"), {"getmouselocation", "--shell"});
  // The line end keeps X=12 from matching X=123.
  if (where.contains(QStringLiteral("X=%1\n").arg(global.x())) && where.contains(QStringLiteral("Y=%1\n").arg(global.y())))
    run(QStringLiteral("xdotool"), {"click", "1"});
  else
    run(QStringLiteral("xdotool"), {"mousemove", "--sync", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

void type(const QString& text) { run(QStringLiteral("xdotool"), {"type", "--delay", "20", text}); }

void key(const QString& keys) { run(QStringLiteral("xdotool"), {"key", keys}); }

void resize(QWidget* window, QSize size) {
  run(QStringLiteral("xdotool"), {"windowsize", id(window), QString::number(size.width()), QString::number(size.height())});
}

}  // namespace quorvane::test::x
