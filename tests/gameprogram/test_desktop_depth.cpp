// The game's executable on desktops of each depth (virtual X servers): below 15 bits a pixel (8
// bits, a palette) the start is refused with a plain message that says the desktop's colour depth
// is too low and what the game needs; on one of 24 bits, and on one of 30 whose pixels SDL has no name for, the
// game opens its window, shows its picture there and ends at its script's close. On 30 bits it does
// so too where SDL_FRAMEBUFFER_ACCELERATION says 0: SDL keeps such a window's picture only in a
// texture, which that setting would turn off.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

#include "mz8suite/mz8crash.h"
#include "tests/gameprogram/program_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"

using namespace gameprogram;

namespace {

constexpr int kDesktopW = 1024, kDesktopH = 768, kGameW = 640, kGameH = 480;
constexpr const char* kShown = "a picture was shown";

struct DepthCase {
  int depth;
  bool plays;                                      // else the start is refused
  const char* framebuffer_acceleration = nullptr;  // SDL_FRAMEBUFFER_ACCELERATION, unset when null
};

void PrintTo(const DepthCase& c, std::ostream* os) {
  *os << c.depth << " bits";
  if (c.framebuffer_acceleration) *os << ", SDL_FRAMEBUFFER_ACCELERATION=" << c.framebuffer_acceleration;
}

class DesktopDepth : public GameProgram, public ::testing::WithParamInterface<DepthCase> {};

// Whether the screen shows a picture the size of the game's window: that many pixels lit (the
// window is black until the game's first picture).
bool shows_a_picture(const VirtualDisplay::Screen& screen) {
  long lit = 0;
  for (const uint32_t v : screen.pixels) lit += v != 0;
  return lit >= (long)kGameW * kGameH / 2;
}

TEST_P(DesktopDepth, StartsOnlyOnADesktopOfFifteenBitsOrMore) {
  const DepthCase c = GetParam();
  TempDir fb;
  ASSERT_TRUE(fb.ok());
  VirtualDisplay x(kDesktopW, kDesktopH, fb.path().string(), c.depth);
  if (x.display().empty()) GTEST_SKIP() << "Xvfb did not start at a depth of " << c.depth << " bits";
  link_data_tree();
  // Two seconds of the main menu, then the window closed.
  const std::string input = (home_.path() / "input.txt").string();
  std::ofstream(input) << "frame 120\nClose\n";
  const std::string game = std::string(BRELLIES_BINARY_DIR) + "/brellies";
  const ChildResult r = run_in_child([&] {
    ::setenv("BRELLIES_HOME", home_.path().c_str(), 1);
    ::setenv("BRELLIES_PLATFORM", "sdl", 1);
    if (c.plays)
      ::setenv("BRELLIES_INPUT", input.c_str(), 1);
    else
      ::unsetenv("BRELLIES_INPUT");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("DISPLAY", x.display().c_str(), 1);
    ::unsetenv("SDL_RENDER_DRIVER");
    if (c.framebuffer_acceleration)
      ::setenv("SDL_FRAMEBUFFER_ACCELERATION", c.framebuffer_acceleration, 1);
    else
      ::unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    // The start ends at its report with the X driver's D-Bus connection still held: in a sanitizer
    // build the leak check at exit would replace the report's code with its own.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asan_options = std::string(asan ? asan : "") + ":detect_leaks=0";
    ::setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::alarm(60);  // a report box that nobody answers ends the run
      ::execl(game.c_str(), "brellies", static_cast<char*>(nullptr));
      std::_Exit(127);
    }
    // The screen read while the game runs, until it shows the game's picture.
    int status = 0;
    bool shown = false, ended = false;
    while (!ended) {
      ended = ::waitpid(pid, &status, WNOHANG) == pid;
      if (!shown && shows_a_picture(x.screen())) {
        shown = true;
        std::fprintf(stderr, "%s\n", kShown);
      }
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fflush(stderr);
    std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  });
  ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
  if (c.plays) {
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find(kShown), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("ERROR OCCURED"), std::string::npos) << r.err;
    return;
  }
  EXPECT_EQ(r.code, int(EXITCODE_REFUSED)) << r.err;
  EXPECT_EQ(r.err.rfind("Brellies cannot start: ", 0), 0u) << r.err;
  EXPECT_EQ(r.err.find("Stack Trace"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("colour depth is too low"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("15 bits per pixel or more"), std::string::npos) << r.err;
  // The lines of a refusal's box (its caption apart), which fit a 640-pixel screen at the box's font.
  std::istringstream lines(r.err.substr(r.err.find(": ") + 2));
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), REFUSAL_LINE_CHARACTERS) << line;
}

INSTANTIATE_TEST_SUITE_P(Depths, DesktopDepth,
                         ::testing::Values(DepthCase{8, false}, DepthCase{24, true}, DepthCase{30, true},
                                           DepthCase{30, true, "0"}),
                         [](const ::testing::TestParamInfo<DepthCase>& i) {
                           return std::to_string(i.param.depth) + (i.param.plays ? "BitsPlays" : "BitsEndsTheStart") +
                                  (i.param.framebuffer_acceleration ? "WithFramebufferAccelerationOff" : "");
                         });

}  // namespace
