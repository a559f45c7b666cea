// A window shell on the null backend with the video layer reset, and helpers to read presented frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8keybd.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"
#include "tests/support/null_backend.h"
#include "tests/support/mz_error.h"

// The flags the game opens with, full screen and in a window.
constexpr MZINTEGER kGameFullScreen = VIDEO_GAME_FULLSCREEN;
constexpr MZINTEGER kGameWindowed = VIDEO_GAME_WINDOWED;

class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_null_backend());
    platform::null::reset();
    reset_all();
    RESX = 640;
    RESY = 480;
    BPP = 32;
    WINSHELL("Brellies");
  }

  void TearDown() override {
    reset_all();
    platform::null::reset();
  }

  static void reset_all() {
    mz8suite_reset();
  }

  // A scripted display (desktop mode first); the mode list is scanned again.
  static void use_modes(const std::vector<platform::DisplayMode>& modes) {
    mz8graph_reset();
    platform::null::set_display_modes(modes);
  }

  // Pixel (x, y) of the last presented frame, without the unused top byte.
  static uint32_t frame_pixel(int x, int y) {
    int w = 0, h = 0;
    const std::vector<uint32_t>& f = platform::null::last_frame(w, h);
    if (x < 0 || y < 0 || x >= w || y >= h) return 0xDEADBEEF;
    return f[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF;
  }
  static void frame_size(int& w, int& h) { platform::null::last_frame(w, h); }

  // The stored value of a screen pixel, read while the screen is locked.
  static uint32_t screen_pixel(int x, int y) {
    VIDEOLOCK();
    const uint32_t v = VIDEO()->GETPIXEL(x, y) & 0xFFFFFF;
    VIDEOUNLOCK();
    return v;
  }
};
