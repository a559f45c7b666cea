// The sdl backend in full screen on desktops of each size and depth under a virtual X server, as a
// player starts it (no renderer variable): the picture on the screen fills the desktop's height
// with its aspect kept and centred, scaled by nearest neighbour, with black borders; a band of
// changed rows changes only those rows; the pointer reports the picture pixel shown under it. The
// window shows the picture one to one before and after, and the switch shows no picture but the
// fitted one (or black) in full screen, also while the window waits for its size, and none but the
// window's own (or black) in the window on the way back.
#include "platform/platform.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/support/child_process.h"
#include "tests/support/cpu_time.h"
#include "tests/support/picture_marks.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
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
  // Whether a pixel is one of the first picture's (white, with both flags, is not).
  bool first(uint32_t v) const { return (bits(v) & (depth != 16 ? kPictureMark : 0x8000u)) != 0 && !second(v); }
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

// The processor time the X server and this process may spend waiting for a picture or a move
// before the wait counts as failed, and the clock's guard against a hang of either.
constexpr auto kWorkBound = std::chrono::seconds(10);
constexpr auto kHangGuard = std::chrono::minutes(5);
// The wait for the window's size after a switch that a case sets where it must present within it:
// the hang guard, which a loaded machine's present comes within (a game waits sdl::kResizeWait).
constexpr int64_t kSizeWait = std::chrono::nanoseconds(kHangGuard).count();

// Whether done() came before the X server and this process spent kWorkBound on the wait (or
// kHangGuard passed).
bool wait_until(const VirtualDisplay& x, const std::function<bool()>& done) {
  const auto work = [&] { return x.cpu_time() + cpu_time(); };
  const auto start = work();
  const auto hang = std::chrono::steady_clock::now() + kHangGuard;
  while (!done()) {
    if (work() - start > kWorkBound || std::chrono::steady_clock::now() > hang) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// One pixel of the screen (~0 where it cannot be read).
uint32_t pixel(const VirtualDisplay& x, int px, int py) {
  const VirtualDisplay::Screen a = x.area(px, py, 1, 1);
  return a.pixels.empty() ? ~0u : a.pixels[0];
}

// Looks at the screen in a thread of its own about each millisecond, from its making until
// stop(), counting those that saw what wrong() finds.
class Looks {
 public:
  explicit Looks(std::function<bool()> wrong)
      : thread_([this, wrong = std::move(wrong)] {
          while (on_) {
            seen_ += wrong();
            ++looks_;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
        }) {}
  ~Looks() { stop(); }
  Looks(const Looks&) = delete;
  Looks& operator=(const Looks&) = delete;
  // Ends the looks: "N of M looks" where some saw it, else empty.
  std::string stop() {
    on_ = false;
    if (thread_.joinable()) thread_.join();
    return seen_ == 0 ? "" : std::to_string(seen_) + " of " + std::to_string(looks_) + " looks";
  }

 private:
  std::atomic<bool> on_{true};
  std::atomic<int> looks_{0}, seen_{0};
  std::thread thread_;
};

// The window's events taken in; gives the last pointer move among them (none: x stays).
void take_events(int& move_x, int& move_y) {
  Event e;
  while (poll_event(e))
    if (e.type == EventType::MouseMove) {
      move_x = e.x;
      move_y = e.y;
    }
}

void take_events() {
  int x = -1, y = -1;
  take_events(x, y);
}

// Waits, taking the window's events, until shown() holds, and fails the child with what if it
// does not come.
void wait_for(const VirtualDisplay& x, const std::function<bool()>& shown, const std::string& what) {
  check(wait_until(x, [&] {
          take_events();
          return shown();
        }),
        what);
}

// The pointer warped to a point of the screen, and the last move the window reports for it: the
// warp returns once the server has made it and sent its moves, so once one has come the last of
// those taken with it is where the pointer ends.
void warp_and_take_move(const VirtualDisplay& x, int to_x, int to_y, int& px, int& py) {
  take_events();
  SDL_WarpMouseGlobal(to_x, to_y);
  px = py = -1;
  check(wait_until(x, [&] {
          take_events(px, py);
          return px >= 0;
        }),
        "no move for the pointer at " + std::to_string(to_x) + "," + std::to_string(to_y));
  take_events(px, py);
}

// The picture shown one to one with its top-left at (left, top), reading only that rectangle.
bool shows_window(const VirtualDisplay& x, int left, int top, const std::vector<uint32_t>& pic) {
  const VirtualDisplay::Screen s = x.area(left, top, kW, kH);
  if (s.left != left || s.top != top || s.width != kW || s.height != kH) return false;
  for (int y = 0; y < kH; ++y)
    for (int i = 0; i < kW; ++i)
      if (s.at(left + i, top + y) != pic[(size_t)y * kW + i]) return false;
  return true;
}

// Whether the screen shows the picture one to one somewhere, all but its last row.
bool shows_one_to_one(const VirtualDisplay::Screen& s, const std::vector<uint32_t>& pic) {
  for (int y = 0; y + kH <= s.height; ++y)
    for (int x = 0; x + kW <= s.width; ++x) {
      bool same = true;
      for (int r = 0; r + 1 < kH && same; ++r)
        same = std::equal(pic.begin() + (ptrdiff_t)r * kW, pic.begin() + (ptrdiff_t)(r + 1) * kW,
                          s.pixels.begin() + (ptrdiff_t)(y + r) * s.width + x);
      if (same) return true;
    }
  return false;
}

// Whether the picture stands fitted: its corners at the fit's corners, black in the screen's.
bool shows_fitted(const VirtualDisplay& x, const Rect& fit, const Marks& marks, bool second = false) {
  const int w = fit.x * 2 + fit.w, h = fit.y * 2 + fit.h;
  return pixel(x, fit.x, fit.y) == marks.mark(0, 0, second) &&
         pixel(x, fit.x + fit.w - 1, fit.y + fit.h - 1) == marks.mark(kW - 1, kH - 1, second) && pixel(x, 0, 0) == 0 &&
         pixel(x, w - 1, h - 1) == 0;
}

// Checks the full-screen picture: black outside fit, nearest-neighbour runs of the source along
// its middle row and column, and every pixel its row's source row and its column's source column;
// gives the source column of each output column and the source row of each output row.
void check_full_screen(const VirtualDisplay::Screen& s, const Rect& fit, const Marks& marks, std::vector<int>& columns,
                       std::vector<int>& rows) {
  check(!s.pixels.empty(), "the screen cannot be read");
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
  wait_for(x, [&] { return shows_window(x, left, top, pic); }, "the window does not show the picture");
}

// The window opened for a switch: the pointer hidden, a wait for the size after a switch that a
// loaded machine comes to its present within, and the picture shown; gives the window's place.
void open_for_switch(const VirtualDisplay& x, const std::vector<uint32_t>& pic, int& left, int& top) {
  open_window_on(x);
  show_cursor(false);
  sdl::set_resize_wait(kSizeWait);
  show_in_window(x, pic, left, top);
}

// A desktop of a size and depth, and where the picture stands fitted on it.
struct Desktop {
  int w, h, depth;
  Rect fit;
};

// A desktop as a case's parameter reads: "1920 x 1080, 24 bits, fitted 1440 x 1080 at 240,0".
void PrintTo(const Desktop& desk, std::ostream* os) {
  *os << desk.w << " x " << desk.h << ", " << desk.depth << " bits, fitted " << desk.fit.w << " x " << desk.fit.h
      << " at " << desk.fit.x << "," << desk.fit.y;
}

std::string desktop_name(const ::testing::TestParamInfo<Desktop>& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h) + "x" + std::to_string(info.param.depth);
}

void run_session(const VirtualDisplay& x, const Desktop& desk) {
  const Rect& fit = desk.fit;
  const Marks marks{desk.depth};
  open_window_on(x);
  check(desktop_mode().width == desk.w && desktop_mode().height == desk.h, "another desktop size");
  show_cursor(false);  // the server draws its pointer into the screen it keeps
  const std::vector<uint32_t> first = marks.picture(), second = marks.picture(true);

  // A window: the picture one to one where the window stands.
  int left = 0, top = 0;
  show_in_window(x, first, left, top);

  // Full screen: the picture fitted, black around it.
  window_set_fullscreen(true);
  check(window_fullscreen(), "not full screen");
  const auto fitted = [&] {
    present(first.data(), kW, kH, kW * 4);
    return shows_fitted(x, fit, marks);
  };
  wait_for(x, fitted, "the picture does not stand fitted in full screen");
  std::vector<int> columns, rows;
  check_full_screen(x.screen(), fit, marks, columns, rows);

  // A whole repaint: the window surface painted white, as a window over it might leave it, an
  // expose, and the same picture presented again shows whole, its borders black once more.
  paint_window_white();
  expose_window();
  check(present(first.data(), kW, kH, kW * 4), "present after the expose");
  wait_for(x, fitted, "the picture does not stand fitted after the expose");
  std::vector<int> columns_again, rows_again;
  check_full_screen(x.screen(), fit, marks, columns_again, rows_again);

  // A band of rows: the output rows of source rows 100-200 show the second picture, the rest the
  // first (the second picture's other rows are not taken).
  check(present(second.data(), kW, kH, kW * 4, 100, 200), "present a band");
  const int middle = fit.x + fit.w / 2, in_band = fit.y + fit.h * 150 / kH;  // an output row of source row 150
  // (A window of another depth than the desktop's reaches the screen a moment after the present.)
  int wrong = -1;
  const bool banded = wait_until(x, [&] {
    take_events();
    const VirtualDisplay::Screen column = x.area(middle, fit.y, 1, fit.h);
    if (column.height != fit.h || !marks.second(pixel(x, fit.x, in_band))) return false;
    wrong = 0;
    for (int y = fit.y; y < fit.y + fit.h; ++y) {
      const int row = rows[(size_t)(y - fit.y)];
      wrong += column.at(middle, y) != marks.mark(columns[(size_t)fit.w / 2], row, row >= 100 && row <= 200);
    }
    return wrong == 0;
  });
  check(banded, wrong < 0 ? "the band is not shown" : std::to_string(wrong) + " rows beside the band");
  check(present(first.data(), kW, kH, kW * 4), "present the whole picture again");
  wait_for(x, [&] { return !marks.second(pixel(x, fit.x, in_band)); }, "the band stays");

  // The pointer over the picture reports the pixel shown under it (as the maps found it); beside
  // it, the nearest edge.
  const int points[][2] = {{fit.x + fit.w / 2, fit.y + fit.h / 2},
                           {fit.x, fit.y},
                           {fit.x + 1, fit.y + 5},
                           {fit.x + fit.w - 1, fit.y + fit.h - 1},
                           {fit.x + fit.w / 3 + 1, fit.y + fit.h / 7 + 2},
                           {fit.x / 2, fit.y + fit.h / 2},
                           {fit.x + fit.w + fit.x / 2, fit.y + 3}};
  int px = -1, py = -1;
  warp_and_take_move(x, 1, 1, px, py);  // from a point none of them is
  for (const auto& p : points) {
    warp_and_take_move(x, p[0], p[1], px, py);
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
  wait_for(
      x,
      [&] {
        present(first.data(), kW, kH, kW * 4);
        return shows_window(x, left, top, first);
      },
      "the window does not show the picture after full screen");
  shutdown();
  _exit(0);
}

class SdlFullScreenDesktop : public ::testing::TestWithParam<Desktop> {};

TEST_P(SdlFullScreenDesktop, ThePictureAndThePointer) {
  const Desktop& desk = GetParam();
  TempDir fb;
  VirtualDisplay x(desk.w, desk.h, fb.path().string(), desk.depth);
  if (x.display().empty()) GTEST_SKIP() << "no Xvfb";
  const ChildResult r = run_in_child([&] { run_session(x, desk); });
  EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
}

INSTANTIATE_TEST_SUITE_P(EachSizeAndDepth, SdlFullScreenDesktop,
                         ::testing::Values(Desktop{1920, 1080, 24, {240, 0, 1440, 1080}},
                                           Desktop{2560, 1440, 24, {320, 0, 1920, 1440}},
                                           Desktop{3840, 2160, 24, {480, 0, 2880, 2160}},
                                           // a window surface of 16-bit pixels
                                           Desktop{1920, 1080, 16, {240, 0, 1440, 1080}},
                                           Desktop{2560, 1440, 16, {320, 0, 1920, 1440}},
                                           // pixels SDL has no name for: a visual of 8 bits a colour
                                           Desktop{1920, 1080, 30, {240, 0, 1440, 1080}}),
                         desktop_name);

// The switch to full screen on a desktop with no window manager, the screen's corner sampled in a
// thread of its own from before it until the picture stands fitted: the window's picture never
// stands one to one in the corner the window goes to, neither while the switch runs nor once it
// is done and the next present not yet made; that present shows the picture fitted.
void switch_to_full_screen(const VirtualDisplay& x, const Desktop& desk) {
  const Marks marks{desk.depth};
  const std::vector<uint32_t> first = marks.picture();
  int left = 0, top = 0;
  open_for_switch(x, first, left, top);
  const auto in_corner = [&] {
    return pixel(x, 0, 0) == marks.mark(0, 0) || pixel(x, kW - 1, kH - 1) == marks.mark(kW - 1, kH - 1);
  };
  check(!in_corner(), "the picture stands in the corner before the switch");
  Looks looks(in_corner);
  window_set_fullscreen(true);
  const bool after_switch = in_corner();
  const bool shown = present(first.data(), kW, kH, kW * 4) && wait_until(x, [&] {
                       take_events();
                       return shows_fitted(x, desk.fit, marks);
                     });
  const std::string seen = looks.stop();
  check(!after_switch, "once the switch was done the picture stood one to one in the corner");
  check(seen.empty(), seen + " during the switch saw the picture one to one in the corner");
  check(shown, "the first present in full screen does not show the picture fitted");
  shutdown();
  _exit(0);
}

// The switch back to the window, the window's middle row sampled in a thread of its own from
// before it until the window shows its picture again: no look sees there a piece of the
// full-screen picture out of its place (as a window that shrinks and moves with what full screen
// left in it shows), only the full screen as it stood, black, or the window's own picture.
void switch_back_to_the_window(const VirtualDisplay& x, const Desktop& desk) {
  const Marks marks{desk.depth};
  const std::vector<uint32_t> first = marks.picture();
  int left = 0, top = 0;
  open_for_switch(x, first, left, top);
  window_set_fullscreen(true);
  wait_for(
      x,
      [&] {
        present(first.data(), kW, kH, kW * 4);
        return shows_fitted(x, desk.fit, marks);
      },
      "the picture does not stand fitted in full screen");
  const int row = kH / 2;
  const VirtualDisplay::Screen full = x.area(left, top + row, kW, 1);
  check(full.width == kW, "the screen cannot be read");
  const auto out_of_place = [&] {
    const VirtualDisplay::Screen line = x.area(left, top + row, kW, 1);
    for (int i = 0; i < line.width; ++i) {
      const uint32_t v = line.pixels[(size_t)i];
      if (marks.first(v) && v != marks.mark(i, row) && v != full.pixels[(size_t)i]) return true;
    }
    return false;
  };
  Looks looks(out_of_place);
  window_set_fullscreen(false);
  const bool shown = wait_until(x, [&] {
    take_events();
    present(first.data(), kW, kH, kW * 4);
    return shows_window(x, left, top, first);
  });
  const std::string seen = looks.stop();
  check(seen.empty(), seen + " on the way back saw a piece of the full-screen picture out of its place");
  check(shown, "the window does not show its picture after full screen");
  shutdown();
  _exit(0);
}

class SdlFullScreenSwitch : public ::testing::TestWithParam<int> {
 protected:
  // The switch run in a child on a desktop of 1920 x 1080 of the case's depth.
  void run(void (*session)(const VirtualDisplay&, const Desktop&)) {
    const Desktop desk{1920, 1080, GetParam(), {240, 0, 1440, 1080}};
    TempDir fb;
    VirtualDisplay x(desk.w, desk.h, fb.path().string(), desk.depth);
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb";
    const ChildResult r = run_in_child([&] { session(x, desk); });
    EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
  }
};

TEST_P(SdlFullScreenSwitch, ShowsNoPictureButTheFittedOne) { run(switch_to_full_screen); }

TEST_P(SdlFullScreenSwitch, BackShowsNoPictureButTheWindowsOwn) { run(switch_back_to_the_window); }

INSTANTIATE_TEST_SUITE_P(AtEachDepth, SdlFullScreenSwitch, ::testing::Values(24, 30),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bits"; });

// The size the window is held at after the switch, as a window manager may leave it for a moment,
// on a desktop of 1920 x 1080 of a depth.
struct Held {
  int depth, w, h;
  bool late = false;  // the present comes only after a game's own wait for the size (kResizeWait)
};

// As a case's parameter reads: "24 bits, held at 640 x 480".
void PrintTo(const Held& held, std::ostream* os) {
  *os << held.depth << " bits, held at " << held.w << " x " << held.h << (held.late ? ", presented late" : "");
}

// The system may give the window its full-screen size a moment after the switch, as a window
// manager does (here the window is held at another size by hand): a present in that moment does
// not show the new picture one to one anywhere on the screen, whichever side of the size is still
// missing, and the first present once the size has come shows the picture fitted. The present
// waits for the size only so long after the switch: the case sets a wait a loaded machine comes
// to its present within, which a present made after a game's own wait still comes within.
void full_screen_before_its_size(const VirtualDisplay& x, const Held& held) {
  const Rect fit{240, 0, 1440, 1080};
  const Marks marks{held.depth};
  const std::vector<uint32_t> first = marks.picture(), second = marks.picture(true);
  int left = 0, top = 0;
  open_for_switch(x, first, left, top);
  SDL_Window* w = the_window();
  const int64_t start = counter();
  window_set_fullscreen(true);
  SDL_SetWindowFullscreen(w, 0);
  SDL_SetWindowSize(w, held.w, held.h);
  if (held.late) std::this_thread::sleep_for(std::chrono::nanoseconds(sdl::kResizeWait) + std::chrono::milliseconds(500));
  check(present(second.data(), kW, kH, kW * 4), "present before the size came");
  check(counter() - start < kSizeWait, "no present came before the wait for the size was over");
  // A white pixel drawn after the present into the window's last corner: once the screen shows it,
  // it shows what the present drew (a window of another depth than the desktop's reaches the
  // screen a moment after it is drawn).
  SDL_Surface* surface = SDL_GetWindowSurface(w);
  SDL_Rect corner{surface ? surface->w - 1 : 0, surface ? surface->h - 1 : 0, 1, 1};
  check(surface && SDL_FillRect(surface, &corner, SDL_MapRGB(surface->format, 255, 255, 255)) == 0 &&
            SDL_UpdateWindowSurfaceRects(w, &corner, 1) == 0,
        "cannot mark the window's corner");
  VirtualDisplay::Screen before;
  wait_for(
      x,
      [&] {
        before = x.screen();
        return std::find(before.pixels.begin(), before.pixels.end(), 0xFFFFFFu) != before.pixels.end();
      },
      "the window's corner mark is not shown");
  check(!shows_one_to_one(before, second), "the picture stood one to one before the window had its full-screen size");
  SDL_SetWindowPosition(w, 0, 0);
  SDL_SetWindowSize(w, 1920, 1080);
  SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
  check(present(second.data(), kW, kH, kW * 4), "present once the size came");
  wait_for(x, [&] { return shows_fitted(x, fit, marks, true); },
           "the first present with the full-screen size is not fitted");
  shutdown();
  _exit(0);
}

class SdlFullScreenHeld : public ::testing::TestWithParam<Held> {};

TEST_P(SdlFullScreenHeld, APresentBeforeTheFullScreenSizeCameWaitsForIt) {
  const Held& held = GetParam();
  TempDir fb;
  VirtualDisplay x(1920, 1080, fb.path().string(), held.depth);
  if (x.display().empty()) GTEST_SKIP() << "no Xvfb";
  const ChildResult r = run_in_child([&] { full_screen_before_its_size(x, held); });
  EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
}

INSTANTIATE_TEST_SUITE_P(AtEachMissingSide, SdlFullScreenHeld,
                         ::testing::Values(Held{24, kW, kH}, Held{30, kW, kH},
                                           Held{24, 1920, kH},  // the desktop's width, not its height
                                           Held{24, kW, 1080},   // its height, not its width
                                           Held{24, kW, kH, true}),
                         [](const ::testing::TestParamInfo<Held>& info) {
                           return std::to_string(info.param.depth) + "bits_" + std::to_string(info.param.w) + "x" +
                                  std::to_string(info.param.h) + (info.param.late ? "_presentedLate" : "");
                         });

}  // namespace
