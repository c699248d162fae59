#pragma once
// A fixture for screens tried under the window manager: a maximised main window that owns the
// screens, the test context and closing of the screen test (support/screen_test.h), and screens
// opened by name and waited for until they are active.
#include <QMainWindow>

#include "core/screen_registry.h"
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
