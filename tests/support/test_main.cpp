// Test programs run headless with a real QApplication.
#include <gtest/gtest.h>

#include <QApplication>

#include "forms/inputs/keyboard.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // The program's keyboard convention holds in the tests too.
  quorvane::installKeyboardConvention(app);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
