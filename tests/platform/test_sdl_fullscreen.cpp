// The sdl backend in full screen on desktops of each size and depth under a virtual X server, as a
// player starts it (no renderer variable): the picture on the screen fills the desktop's height
// with its aspect kept and centred, scaled by nearest neighbour, with black borders; a band of
// changed rows changes only those rows; the pointer reports the picture pixel shown under it. The
// window shows the picture one to one before and after.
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

// The marks the pictures' pixels carry on a desktop of a depth: a flag of the picture (the
// first or the second), the pixel's column and its row, or at 16 bits the row's last 4 bits
// (16 bits hold no more), each colour exact in 5, 6 and 5 bits of red, green and blue.
struct Marks {
  int depth;
  uint32_t mark(int x, int y, bool second = false) const {
    if (depth != 16) return mark_of(x, y, second ? 0x400000 : kPictureMark);
    const uint32_t v = (second ? 0x4000u : 0x8000u) | (uint32_t)(y & 15) << 10 | (uint32_t)x;
    return (v >> 11 & 31) << 19 | (v >> 5 & 63) << 10 | (v & 31) << 3;
  }
  uint32_t bits(uint32_t v) const {  // at 16 bits the 16 bits a colour holds
    return depth != 16 ? v : (v >> 19 & 31) << 11 | (v >> 10 & 63) << 5 | (v >> 3 & 31);
  }
  bool second(uint32_t v) const { return (bits(v) & (depth != 16 ? 0x400000u : 0x4000u)) != 0; }
  int column(uint32_t v) const { return depth != 16 ? column_of(v) : (int)(bits(v) & 0x3FF); }
  // The rows down a line of pixels, each the one the mark names nearest below or at the last.
  std::vector<int> rows(const std::vector<uint32_t>& line) const {
    const int period = depth != 16 ? 512 : 16;
    std::vector<int> out;
    for (const uint32_t v : line) {
      const int r = depth != 16 ? row_of(v) : (int)(bits(v) >> 10 & 15);
      out.push_back(out.empty() ? r : out.back() + ((r - out.back()) % period + period) % period);
    }
    return out;
  }
  std::vector<uint32_t> picture(bool second = false) const {
    std::vector<uint32_t> px((size_t)kW * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) px[(size_t)y * kW + x] = mark(x, y, second);
    return px;
  }
};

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
// its middle row and column, and every pixel its row's source row and its column's source column;
// gives the source column of each output column and the source row of each output row.
void check_full_screen(const VirtualDisplay::Screen& s, const Rect& fit, const Marks& marks, std::vector<int>& columns,
                       std::vector<int>& rows) {
  const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  const int failures_before = result->total_part_count();
  std::vector<uint32_t> down;
  columns.clear();
  for (int x = fit.x; x < fit.x + fit.w; ++x) columns.push_back(marks.column(s.at(x, fit.y + fit.h / 2)));
  for (int y = fit.y; y < fit.y + fit.h; ++y) down.push_back(s.at(fit.x + fit.w / 2, y));
  rows = marks.rows(down);
  expect_nearest_runs(columns, kW);
  expect_nearest_runs(rows, kH);
  int wrong = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const bool inside = x >= fit.x && x < fit.x + fit.w && y >= fit.y && y < fit.y + fit.h;
      wrong += s.at(x, y) != (inside ? marks.mark(columns[(size_t)(x - fit.x)], rows[(size_t)(y - fit.y)]) : 0u);
    }
  check(wrong == 0 && result->total_part_count() == failures_before,
        std::to_string(wrong) + " pixels wrong in full screen, or not in nearest-neighbour runs");
}

SDL_Window* the_window() {
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

// Every pixel of the window surface white, shown.
void paint_window_white() {
  SDL_Window* w = the_window();
  SDL_Surface* surface = w ? SDL_GetWindowSurface(w) : nullptr;
  check(surface && SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255)) == 0 &&
            SDL_UpdateWindowSurface(w) == 0,
        "cannot paint the window surface");
}

// The window told that it was uncovered, as the system tells it, and the news taken in.
void expose_window() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_EXPOSED;
  e.window.windowID = SDL_GetWindowID(the_window());
  check(SDL_PushEvent(&e) == 1, "cannot post the expose");
  Event ev;
  bool exposed = false;
  while (poll_event(ev)) exposed = exposed || ev.type == EventType::Expose;
  check(exposed, "the expose did not arrive");
}

// The backend started afresh on the X server as a player starts it (no renderer variable), its
// window open.
void open_window_on(const VirtualDisplay& x) {
  setenv("BRELLIES_PLATFORM", "sdl", 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("DISPLAY", x.display().c_str(), 1);
  unsetenv("SDL_RENDER_DRIVER");
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  shutdown();
  check(init() && window_open("Full screen", kW, kH, false, 30, 20), "no window");
}

// The picture presented in the window and seen there one to one; gives the window's place.
void show_in_window(const VirtualDisplay& x, const std::vector<uint32_t>& pic, int& left, int& top) {
  check(present(pic.data(), kW, kH, kW * 4), "present in the window");
  window_position(left, top);
  screen_when(x, [&](const auto& s) { return shows_window(s, left, top, pic); });
  check(shows_window(x.screen(), left, top, pic), "the window does not show the picture");
}

void run_session(const VirtualDisplay& x, int desk_w, int desk_h, const Rect& fit, const Marks& marks) {
  open_window_on(x);
  check(desktop_mode().width == desk_w && desktop_mode().height == desk_h, "another desktop size");
  show_cursor(false);  // the server draws its pointer into the screen it keeps
  const std::vector<uint32_t> first = marks.picture(), second = marks.picture(true);

  // A window: the picture one to one where the window stands.
  int left = 0, top = 0;
  show_in_window(x, first, left, top);

  // Full screen: the picture fitted, black around it.
  window_set_fullscreen(true);
  check(window_fullscreen(), "not full screen");
  auto fitted = [&](const VirtualDisplay::Screen& s) {
    present(first.data(), kW, kH, kW * 4);
    return s.at(fit.x, fit.y) == marks.mark(0, 0) &&
           s.at(fit.x + fit.w - 1, fit.y + fit.h - 1) == marks.mark(kW - 1, kH - 1) && s.at(0, 0) == 0 &&
           s.at(s.width - 1, s.height - 1) == 0;
  };
  std::vector<int> columns, rows;
  check_full_screen(screen_when(x, fitted), fit, marks, columns, rows);

  // A whole repaint: the window surface painted white, as a window over it might leave it, an
  // expose, and the same picture presented again shows whole, its borders black once more.
  paint_window_white();
  expose_window();
  check(present(first.data(), kW, kH, kW * 4), "present after the expose");
  std::vector<int> columns_again, rows_again;
  check_full_screen(screen_when(x, fitted), fit, marks, columns_again, rows_again);

  // A band of rows: the output rows of source rows 100-200 show the second picture, the rest the
  // first (the second picture's other rows are not taken).
  check(present(second.data(), kW, kH, kW * 4, 100, 200), "present a band");
  const auto banded = screen_when(x, [&](const auto& s) { return marks.second(s.at(fit.x, fit.y + fit.h / 2)); });
  int wrong = 0;
  for (int y = fit.y; y < fit.y + fit.h; ++y) {
    const int row = rows[(size_t)(y - fit.y)];
    wrong += banded.at(fit.x + fit.w / 2, y) != marks.mark(columns[(size_t)fit.w / 2], row, row >= 100 && row <= 200);
  }
  check(wrong == 0, std::to_string(wrong) + " rows beside the band");
  check(present(first.data(), kW, kH, kW * 4), "present the whole picture again");
  screen_when(x, [&](const auto& s) { return !marks.second(s.at(fit.x, fit.y + fit.h / 2)); });

  // The pointer over the picture reports the pixel shown under it (as the maps found it); beside
  // it, the nearest edge.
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
    const int want_x = p[0] < fit.x            ? 0
                       : p[0] >= fit.x + fit.w ? kW - 1
                                               : columns[(size_t)(p[0] - fit.x)];
    const int want_y = rows[(size_t)(p[1] - fit.y)];
    check(px == want_x && py == want_y, "pointer at " + std::to_string(p[0]) + "," + std::to_string(p[1]) +
                                            " reported " + std::to_string(px) + "," + std::to_string(py) + ", not " +
                                            std::to_string(want_x) + "," + std::to_string(want_y));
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

// Whether the screen shows the picture one to one somewhere.
bool shows_one_to_one(const VirtualDisplay::Screen& s, const std::vector<uint32_t>& pic) {
  for (int y = 0; y + kH <= s.height; ++y)
    for (int x = 0; x + kW <= s.width; ++x)
      if (s.at(x, y) == pic[0] && shows_window(s, x, y, pic)) return true;
  return false;
}

// The system may give the window its full-screen size a moment after the switch, as a window
// manager does (here the window is held at its old size by hand): a present in that moment leaves
// the window as it was, not the new picture one to one in a corner of the screen, and the first
// present once the size has come shows the picture fitted.
void full_screen_before_its_size(const VirtualDisplay& x, const Rect& fit, const Marks& marks) {
  open_window_on(x);
  show_cursor(false);
  const std::vector<uint32_t> first = marks.picture(), second = marks.picture(true);
  int left = 0, top = 0;
  show_in_window(x, first, left, top);
  window_set_fullscreen(true);
  SDL_Window* w = the_window();
  SDL_SetWindowFullscreen(w, 0);
  SDL_SetWindowSize(w, kW, kH);
  check(present(second.data(), kW, kH, kW * 4), "present before the size came");
  // The server shows a present within milliseconds: a quarter of a second of screens shows it if it
  // was drawn.
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
       std::chrono::steady_clock::now() < until;)
    check(!shows_one_to_one(x.screen(), second), "the picture stood one to one before the window had its full-screen size");
  SDL_SetWindowPosition(w, 0, 0);
  SDL_SetWindowSize(w, 1920, 1080);
  SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
  check(present(second.data(), kW, kH, kW * 4), "present once the size came");
  const auto fitted = screen_when(x, [&](const auto& s) {
    return s.at(fit.x, fit.y) == marks.mark(0, 0, true) &&
           s.at(fit.x + fit.w - 1, fit.y + fit.h - 1) == marks.mark(kW - 1, kH - 1, true);
  });
  check(fitted.at(fit.x, fit.y) == marks.mark(0, 0, true) &&
            fitted.at(fit.x + fit.w - 1, fit.y + fit.h - 1) == marks.mark(kW - 1, kH - 1, true) &&
            fitted.at(0, 0) == 0,
        "the first present with the full-screen size is not fitted");
  shutdown();
  _exit(0);
}

TEST(SdlFullScreen, APresentBeforeTheFullScreenSizeCameWaitsForIt) {
  const Rect fit{240, 0, 1440, 1080};
  for (const int depth : {24, 30}) {
    SCOPED_TRACE(std::to_string(depth) + " bits");
    TempDir fb;
    VirtualDisplay x(1920, 1080, fb.path().string(), depth);
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb";
    const ChildResult r = run_in_child([&] { full_screen_before_its_size(x, fit, Marks{depth}); });
    EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
  }
}

TEST(SdlFullScreen, ThePictureAndThePointerAtEachDesktopSizeAndDepth) {
  struct Case {
    int w, h, depth;
    Rect fit;
  };
  const Case cases[] = {
      {1920, 1080, 24, {240, 0, 1440, 1080}},
      {2560, 1440, 24, {320, 0, 1920, 1440}},
      {3840, 2160, 24, {480, 0, 2880, 2160}},
      {1920, 1080, 16, {240, 0, 1440, 1080}},  // a window surface of 16-bit pixels
      {2560, 1440, 16, {320, 0, 1920, 1440}},
      {1920, 1080, 30, {240, 0, 1440, 1080}},  // pixels SDL has no name for: a visual of 8 bits a colour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.depth));
    TempDir fb;
    VirtualDisplay x(c.w, c.h, fb.path().string(), c.depth);
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb";
    const ChildResult r = run_in_child([&] { run_session(x, c.w, c.h, c.fit, Marks{c.depth}); });
    EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
  }
}

}  // namespace
