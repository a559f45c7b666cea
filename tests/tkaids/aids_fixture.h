// Toolkit aids on the null backend: the started toolkit with its fonts, images and windows, a
// virtual clock set by the test, and helpers for reading strip and bar pixels.
#pragma once

#include <string>
#include <vector>

#include "mz8suite/mz8image.h"
#include "platform/null/null_controls.h"
#include "quelso2/quelso2.h"
#include "tests/tkwindows/windows_fixture.h"

class AidsTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    now_ = 100.0;
    platform::null::set_time(now_);
  }
  void advance(double seconds) {
    now_ += seconds;
    platform::null::set_time(now_);
  }
  static std::vector<int> rgb_of(TIMAGE* img, int x, int y) {
    const uint32_t p = img->GETPIXEL(x, y);
    return {red_of(p), green_of(p), blue_of(p)};
  }
  static std::vector<int> frame_rgb(int x, int y) {
    const uint32_t p = frame_pixel(x, y);
    return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
  }
  double now_ = 0;
};
