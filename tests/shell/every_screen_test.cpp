#include <gtest/gtest.h>

#include <QApplication>

#include "shell/core/screen_registry.h"
#include "support/test_context.h"
#include "support/widgets.h"

using namespace quorvane;
using namespace quorvane::test;

// Every screen the program carries opens by its name on a fresh database without a message and
// closes again with the shutdown's closeAll, leaving no window of it behind.
TEST(EveryScreen, OpensOnAnEmptyDatabaseAndClosesWithTheShutdown) {
  for (auto it = ScreenCatalogue::entries().cbegin(); it != ScreenCatalogue::entries().cend(); ++it) {
    SCOPED_TRACE(it.key().toStdString());
    TestContext t;
    QPointer<QWidget> w = t.ctx().screens().open(it.key());
    ASSERT_TRUE(w);
    settle();
    EXPECT_TRUE(w->isVisible());
    t.ctx().screens().closeAll();
    settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(t.ctx().screens().openScreens().isEmpty());
    for (QWidget* top : QApplication::topLevelWidgets()) EXPECT_FALSE(top->isVisible()) << top->windowTitle().toStdString();
  }
}
