// The toolkit started headless on the null backend's 640 x 480 screen, with helpers to read
// presented frames, drive input scripts and compare the back buffer with a snapshot.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8keybd.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qframe.h"
#include "quelso2/qglobals.h"
#include "quelso2/qoverlay.h"
#include "quelso2/qpointer.h"
#include "quelso2/qpresent.h"
#include "quelso2/qrecover.h"
#include "quelso2/qreset.h"
#include "quelso2/qshell.h"
#include "quelso2/qsprites.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/data_tree.h"
#include "tests/support/null_backend.h"
#include "tests/support/toolkit_start.h"

inline void reset_toolkit_and_shell() {
  quelso2_reset();
  mz8suite_reset();
}

class ToolkitFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_null_backend());
    platform::null::reset();
    reset_toolkit_and_shell();
    // The build's generated data tree: fonts, sounds, images.
    ASSERT_TRUE(open_toolkit_window(data_tree_internal()));
    frames_before_start = platform::null::frame_count();
    INITQUELSO();
  }

  void TearDown() override {
    reset_toolkit_and_shell();
    platform::null::reset();
  }

  void script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(platform::null::load_script_text(text, &error)) << error;
  }

  static long long frames() { return platform::null::frame_count(); }

  // Pixel (x, y) of the last presented frame, without the unused top byte.
  static uint32_t frame_pixel(int x, int y) {
    int w = 0, h = 0;
    const std::vector<uint32_t>& f = platform::null::last_frame(w, h);
    if (x < 0 || y < 0 || x >= w || y >= h) return 0xDEADBEEF;
    return f[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF;
  }

  // The stored value of a screen pixel, read under a lock.
  static uint32_t screen_pixel(int x, int y) {
    VIDEOLOCK();
    const uint32_t v = VIDEO()->GETPIXEL(x, y) & 0xFFFFFF;
    VIDEOUNLOCK();
    return v;
  }

  // The back buffer's bytes.
  static std::vector<uint8_t> snapshot(TIMAGE* img = nullptr) {
    if (!img) img = VIDEO123;
    const uint8_t* p = img->pixels();
    return std::vector<uint8_t>(p, p + size_t(img->MYPITCH) * size_t(img->MYHEIGHT));
  }

  // A picture in the back buffer that shows any pixel moved or changed: every pixel differs
  // from its neighbours.
  static void draw_pattern() {
    for (int y = 0; y < VIDEO123->MYHEIGHT; ++y)
      for (int x = 0; x < VIDEO123->MYWIDTH; ++x) VIDEO123->PUTPIXEL(x, y, VIDEO123->RGB(pattern_r(x), pattern_g(y), pattern_b(x, y)));
  }
  static uint8_t pattern_r(int x) { return uint8_t(x * 7); }
  static uint8_t pattern_g(int y) { return uint8_t(y * 5); }
  static uint8_t pattern_b(int x, int y) { return uint8_t(x + y); }
  // The pattern's pixel as the 32-bit screen shows it.
  static uint32_t pattern_pixel(int x, int y) {
    return uint32_t(pattern_r(x)) << 16 | uint32_t(pattern_g(y)) << 8 | pattern_b(x, y);
  }

  long long frames_before_start = 0;
};
