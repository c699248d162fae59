#pragma once
// A fixture for screens tried under the window manager: a maximised main window that owns the
// screens, a test context, and screens opened by name and waited for until they are active.
#include <gtest/gtest.h>

#include <QMainWindow>

#include "shell/core/screen_registry.h"
#include "support/test_context.h"
#include "support/widgets.h"
#include "x11/x_session.h"

namespace quorvane::test {

class XScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    main.setWindowTitle("Quorvane");
    main.showMaximized();
    ASSERT_TRUE(x::waitActive(&main));
    t.ctx().screens().setOwner(&main);
  }
  void TearDown() override {
    t.ctx().screens().closeAll();
    settle();
  }
  QWidget* open(const QString& screen) {
    QWidget* w = t.ctx().screens().open(screen);
    EXPECT_TRUE(w && x::waitActive(w)) << screen.toStdString();
    return w;
  }

  TestContext t;
  QMainWindow main;
};

}  // namespace quorvane::test
