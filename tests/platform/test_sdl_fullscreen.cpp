// The sdl backend in full screen on desktops of each size under a virtual X server, as a player
// starts it (no renderer variable): the picture on the screen fills the desktop's height with its
// aspect kept and centred, scaled by nearest neighbour, with black borders; a band of changed rows
// changes only those rows; the pointer reports the picture pixel shown under it. The window shows
// the picture one to one before and after.
#include "platform/platform.h"
#include "tests/support/child_process.h"
#include "tests/support/picture_marks.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

constexpr int kW = 640, kH = 480;
constexpr uint32_t kSecond = 0x400000;  // the flag of the second picture

struct Rect {
  int x, y, w, h;
};

// Fails the child with a message.
[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::fflush(stderr);
  _exit(1);
}

void check(bool ok, const std::string& what) {
  if (!ok) fail(what);
}

// The screen once it satisfies shown (within two seconds, pumping the window's events).
VirtualDisplay::Screen screen_when(const VirtualDisplay& x, const std::function<bool(const VirtualDisplay::Screen&)>& shown) {
  VirtualDisplay::Screen s;
  for (int i = 0; i < 200; ++i) {
    Event e;
    while (poll_event(e)) {
    }
    s = x.screen();
    if (!s.pixels.empty() && shown(s)) return s;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return s;
}

// The last pointer move the window reports once moves stop coming (none: x = -1).
void last_move(int& x, int& y) {
  x = y = -1;
  auto quiet = std::chrono::steady_clock::now();
  const auto end = quiet + std::chrono::seconds(2);
  for (auto now = quiet; now < end; now = std::chrono::steady_clock::now()) {
    Event e;
    while (poll_event(e))
      if (e.type == EventType::MouseMove) {
        x = e.x;
        y = e.y;
        quiet = std::chrono::steady_clock::now();
      }
    if (x >= 0 && now - quiet > std::chrono::milliseconds(100)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// The picture shown one to one with its top-left at (left, top).
bool shows_window(const VirtualDisplay::Screen& s, int left, int top, const std::vector<uint32_t>& pic) {
  if (left < 0 || top < 0 || left + kW > s.width || top + kH > s.height) return false;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (s.at(left + x, top + y) != pic[(size_t)y * kW + x]) return false;
  return true;
}

// Checks the full-screen picture: black outside fit, nearest-neighbour runs of the source along
// its middle row and column, and every pixel its row's source row and its column's source column.
void check_full_screen(const VirtualDisplay::Screen& s, const Rect& fit) {
  const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  const int failures_before = result->total_part_count();
  std::vector<int> columns, rows;
  for (int x = fit.x; x < fit.x + fit.w; ++x) columns.push_back(column_of(s.at(x, fit.y + fit.h / 2)));
  for (int y = fit.y; y < fit.y + fit.h; ++y) rows.push_back(row_of(s.at(fit.x + fit.w / 2, y)));
  expect_nearest_runs(columns, kW);
  expect_nearest_runs(rows, kH);
  int wrong = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const bool inside = x >= fit.x && x < fit.x + fit.w && y >= fit.y && y < fit.y + fit.h;
      wrong += s.at(x, y) != (inside ? mark_of(columns[(size_t)(x - fit.x)], rows[(size_t)(y - fit.y)]) : 0u);
    }
  check(wrong == 0 && result->total_part_count() == failures_before,
        std::to_string(wrong) + " pixels wrong in full screen, or not in nearest-neighbour runs");
}

void run_session(const VirtualDisplay& x, int desk_w, int desk_h, const Rect& fit) {
  setenv("BRELLIES_PLATFORM", "sdl", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("DISPLAY", x.display().c_str(), 1);
  unsetenv("SDL_RENDER_DRIVER");
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  shutdown();
  check(init() && window_open("Full screen", kW, kH, false, 30, 20), "no window");
  check(desktop_mode().width == desk_w && desktop_mode().height == desk_h, "another desktop size");
  show_cursor(false);  // the server draws its pointer into the screen it keeps
  const std::vector<uint32_t> first = marked_picture(kW, kH), second = marked_picture(kW, kH, kSecond);

  // A window: the picture one to one where the window stands.
  check(present(first.data(), kW, kH, kW * 4), "present in the window");
  int left = 0, top = 0;
  window_position(left, top);
  screen_when(x, [&](const auto& s) { return shows_window(s, left, top, first); });
  check(shows_window(x.screen(), left, top, first), "the window does not show the picture");

  // Full screen: the picture fitted, black around it.
  window_set_fullscreen(true);
  check(window_fullscreen(), "not full screen");
  auto fitted = [&](const VirtualDisplay::Screen& s) {
    present(first.data(), kW, kH, kW * 4);
    return s.at(fit.x, fit.y) == mark_of(0, 0) && s.at(fit.x + fit.w - 1, fit.y + fit.h - 1) == mark_of(kW - 1, kH - 1) &&
           s.at(0, 0) == 0 && s.at(s.width - 1, s.height - 1) == 0;
  };
  check_full_screen(screen_when(x, fitted), fit);

  // A band of rows: the output rows of source rows 100-200 show the second picture, the rest the
  // first (the second picture's other rows are not taken).
  check(present(second.data(), kW, kH, kW * 4, 100, 200), "present a band");
  const auto banded = screen_when(x, [&](const auto& s) { return (s.at(fit.x, fit.y + fit.h / 2) & kSecond) != 0; });
  int wrong = 0;
  for (int y = fit.y; y < fit.y + fit.h; ++y) {
    const uint32_t v = banded.at(fit.x + fit.w / 2, y);
    wrong += ((v & kSecond) != 0) != (row_of(v) >= 100 && row_of(v) <= 200);
  }
  check(wrong == 0, std::to_string(wrong) + " rows beside the band");
  check(present(first.data(), kW, kH, kW * 4), "present the whole picture again");
  const auto shown = screen_when(x, [&](const auto& s) { return (s.at(fit.x, fit.y + fit.h / 2) & kSecond) == 0; });

  // The pointer over the picture reports the pixel shown under it; beside it, the nearest edge.
  const int points[][2] = {{fit.x + fit.w / 2, fit.y + fit.h / 2},
                           {fit.x, fit.y},
                           {fit.x + 1, fit.y + 5},
                           {fit.x + fit.w - 1, fit.y + fit.h - 1},
                           {fit.x + fit.w / 3 + 1, fit.y + fit.h / 7 + 2},
                           {fit.x / 2, fit.y + fit.h / 2},
                           {fit.x + fit.w + fit.x / 2, fit.y + 3}};
  SDL_WarpMouseGlobal(1, 1);  // from a point none of them is
  int px = -1, py = -1;
  last_move(px, py);
  for (const auto& p : points) {
    SDL_WarpMouseGlobal(p[0], p[1]);
    last_move(px, py);
    const int sx = std::clamp(p[0], fit.x, fit.x + fit.w - 1);
    const uint32_t under = shown.at(sx, p[1]);
    const int want_x = p[0] < fit.x ? 0 : p[0] >= fit.x + fit.w ? kW - 1 : column_of(under);
    check(px == want_x && py == row_of(under), "pointer at " + std::to_string(p[0]) + "," + std::to_string(p[1]) +
                                                   " reported " + std::to_string(px) + "," + std::to_string(py) +
                                                   ", not " + std::to_string(want_x) + "," + std::to_string(row_of(under)));
  }
  // Back to the window: one to one again.
  window_set_fullscreen(false);
  check(!window_fullscreen(), "still full screen");
  window_position(left, top);
  const auto windowed = screen_when(x, [&](const auto& s) {
    present(first.data(), kW, kH, kW * 4);
    return shows_window(s, left, top, first);
  });
  check(shows_window(windowed, left, top, first), "the window does not show the picture after full screen");
  shutdown();
  _exit(0);
}

TEST(SdlFullScreen, ThePictureAndThePointerAtEachDesktopSize) {
  struct Case {
    int w, h;
    Rect fit;
  };
  const Case cases[] = {
      {1920, 1080, {240, 0, 1440, 1080}},
      {2560, 1440, {320, 0, 1920, 1440}},
      {3840, 2160, {480, 0, 2880, 2160}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    TempDir fb;
    VirtualDisplay x(c.w, c.h, fb.path().string());
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb";
    const ChildResult r = run_in_child([&] { run_session(x, c.w, c.h, c.fit); });
    EXPECT_TRUE(r.exited && r.code == 0) << r.err;
  }
}

}  // namespace
