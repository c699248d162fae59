#pragma once
// The fixture of the screen tests under the window manager: a maximised main window owns the
// screens, as the desktop does, and a screen counts as open once the window manager has made it
// active.
#include <QMainWindow>

#include "support/screen_test.h"
#include "x11/x_session.h"

namespace quorvane::test {

class XScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    main.setWindowTitle("Quorvane");
    main.showMaximized();
    ASSERT_TRUE(x::waitActive(&main));
    t.ctx().screens().setOwner(&main);
  }
  QWidget* open(const QString& screen) {
    QWidget* w = t.ctx().screens().open(screen);
    EXPECT_TRUE(w && x::waitActive(w)) << screen.toStdString();
    return w;
  }

  QMainWindow main;
};

}  // namespace quorvane::test
