// Starting the headless backend in a test, and fixtures that clear its recorded state around each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/null/null_controls.h"
#include "platform/platform.h"

// Starts the platform and checks that it runs on the null backend.
inline ::testing::AssertionResult start_null_backend() {
  if (!platform::init()) return ::testing::AssertionFailure() << "the platform did not start";
  if (platform::backend() != platform::Backend::Null)
    return ::testing::AssertionFailure() << "the platform runs on another backend than null";
  return ::testing::AssertionSuccess();
}

// The null backend, started and cleared before and after each test.
class NullBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_null_backend());
    platform::null::reset();
  }
  void TearDown() override { platform::null::reset(); }
};

// The null backend with its virtual clock at 100 s, moved on by advance().
class NullClockTest : public NullBackendTest {
 protected:
  void SetUp() override {
    NullBackendTest::SetUp();
    now_ = 100.0;
    platform::null::set_time(now_);
  }
  void advance(double seconds) {
    now_ += seconds;
    platform::null::set_time(now_);
  }
  double now_ = 0;
};
