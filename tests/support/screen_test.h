#pragma once
// The fixture of the tests that open screens through the program's screen list: a fresh test
// context for each test, and every screen closed after it, its deferred deletions run, so that
// no window of one test is left over into the next.
#include <gtest/gtest.h>

#include "support/test_context.h"
#include "support/widgets.h"

namespace quorvane::test {

class ScreenTest : public ::testing::Test {
 protected:
  void TearDown() override {
    t.ctx().screens().closeAll();
    settle();
  }

  TestContext t;
};

}  // namespace quorvane::test
