// Starts the headless backend and drives its virtual clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.h"

class NullClockTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("BRELLIES_PLATFORM", "null", 0);
    ASSERT_TRUE(platform::init());
    ASSERT_EQ(platform::backend(), platform::Backend::Null);
  }
  void SetUp() override {
    platform::null::reset();
    now_ = 100.0;
    platform::null::set_time(now_);
  }
  // Moves the virtual clock forward by the given seconds.
  void advance(double seconds) {
    now_ += seconds;
    platform::null::set_time(now_);
  }
  double now_ = 0;
};
