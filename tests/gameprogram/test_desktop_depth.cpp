// The game's executable on desktops of each depth (virtual X servers): below 15 bits a pixel (8
// bits, a palette) the start is refused with a plain message that says the desktop's colour depth
// is too low and what the game needs, in a box where the server has the core fonts to show one
// (its button's word drawn in a colour of its own, answered here as a player answers it) and on
// stderr where it has not, with no leak found in a sanitizer build; on one of 24 bits, and on one
// of 30 whose pixels SDL has no name for, the game opens its window, shows its picture there and
// ends at its script's close. On 30 bits it does so too where SDL_FRAMEBUFFER_ACCELERATION says 0:
// SDL keeps such a window's picture only in a texture, which that setting would turn off.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "mz8suite/mz8crash.h"
#include "tests/gameprogram/program_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"
#include "tests/support/x_client.h"

using namespace gameprogram;

namespace {

constexpr int kDesktopW = 1024, kDesktopH = 768, kGameW = 640, kGameH = 480;
constexpr int kRefused = 2;  // EXITCODE_REFUSED, the code a script sees
constexpr const char* kRefusalCaption = "Brellies cannot start";

struct DepthCase {
  int depth;
  bool plays;                                      // else the start is refused
  const char* framebuffer_acceleration = nullptr;  // SDL_FRAMEBUFFER_ACCELERATION, unset when null
};

void PrintTo(const DepthCase& c, std::ostream* os) {
  *os << c.depth << " bits";
  if (c.framebuffer_acceleration) *os << ", SDL_FRAMEBUFFER_ACCELERATION=" << c.framebuffer_acceleration;
}

// Whether the screen shows a picture the size of the game's window: that many pixels lit (the
// window is black until the game's first picture).
bool shows_a_picture(const VirtualDisplay::Screen& screen) {
  long lit = 0;
  for (const uint32_t v : screen.pixels) lit += v != 0;
  return lit >= (long)kGameW * kGameH / 2;
}

// Starts the game's executable on X display X, on the sdl backend, with INPUT as its input script
// (none when empty), and waits for its end, calling WATCH while it runs.
ChildResult run_game(const VirtualDisplay& x, const std::string& home, const std::string& input,
                     const char* framebuffer_acceleration, const std::function<void(pid_t)>& watch) {
  const std::string game = std::string(BRELLIES_BINARY_DIR) + "/brellies";
  return run_in_child(
      [&] {
        ::setenv("BRELLIES_HOME", home.c_str(), 1);
        ::setenv("BRELLIES_PLATFORM", "sdl", 1);
        if (!input.empty())
          ::setenv("BRELLIES_INPUT", input.c_str(), 1);
        else
          ::unsetenv("BRELLIES_INPUT");
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("DISPLAY", x.display().c_str(), 1);
        ::unsetenv("SDL_RENDER_DRIVER");
        if (framebuffer_acceleration)
          ::setenv("SDL_FRAMEBUFFER_ACCELERATION", framebuffer_acceleration, 1);
        else
          ::unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        // In a sanitizer build the leak check at exit stays on, whatever the test's own setting:
        // a leak replaces the game's code with its own and writes its report.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asan_options = std::string(asan ? asan : "") + ":detect_leaks=1";
        ::setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
        ::execl(game.c_str(), "brellies", static_cast<char*>(nullptr));
        std::_Exit(127);
      },
      kProgramBounds, watch);
}

// The button of a message box's picture: SDL draws its buttons lowest on the box, so the button is
// the bounding rectangle of the lowest run of rows that differ from the box's background (its
// corner's colour). None (right < left) while the box is not drawn, one colour all over.
struct ButtonArea {
  int left = 0, top = 0, right = -1, bottom = -1;
};

ButtonArea button_area(const XPicture& box) {
  ButtonArea area;
  if (box.pixels.empty()) return area;
  const uint32_t background = box.at(0, 0);
  auto row_differs = [&](int y) {
    for (int x = 0; x < box.width; ++x)
      if (box.at(x, y) != background) return true;
    return false;
  };
  int bottom = box.height - 1;
  while (bottom >= 0 && !row_differs(bottom)) --bottom;
  int top = bottom;
  while (top > 0 && row_differs(top - 1)) --top;
  int left = box.width, right = -1;
  for (int y = std::max(top, 0); y <= bottom; ++y)
    for (int x = 0; x < box.width; ++x)
      if (box.at(x, y) != background) left = std::min(left, x), right = std::max(right, x);
  if (right >= left) area = ButtonArea{left, top, right, bottom};
  return area;
}

// The colours inside the button of a message box's picture, less the frame a default button has
// (its border, and the 2 pixels of its fill beyond the border). None while the box is not drawn.
std::set<uint32_t> button_colours(const XPicture& box) {
  constexpr int kButtonFrame = 3;
  std::set<uint32_t> colours;
  const ButtonArea b = button_area(box);
  for (int y = b.top + kButtonFrame; y <= b.bottom - kButtonFrame; ++y)
    for (int x = b.left + kButtonFrame; x <= b.right - kButtonFrame; ++x) colours.insert(box.at(x, y));
  return colours;
}

class DesktopDepth : public GameProgram, public ::testing::WithParamInterface<DepthCase> {};

// The refusal's words come on stderr: its server has only the built-in fonts, with which SDL
// cannot show a box, whatever fonts the machine has.
TEST_P(DesktopDepth, StartsOnlyOnADesktopOfFifteenBitsOrMore) {
  const DepthCase c = GetParam();
  TempDir fb;
  ASSERT_TRUE(fb.ok());
  VirtualDisplay x(kDesktopW, kDesktopH, fb.path().string(), c.depth, c.plays ? CoreFonts::kSystem : CoreFonts::kBuiltIn);
  if (x.display().empty()) GTEST_SKIP() << "Xvfb did not start at a depth of " << c.depth << " bits";
  link_data_tree();
  // Two seconds of the main menu, then the window closed.
  const std::string input = (home_.path() / "input.txt").string();
  std::ofstream(input) << "frame 120\nClose\n";
  // The screen read while the game runs, until it shows the game's picture.
  bool shown = false;
  const ChildResult r = run_game(x, home_.path().string(), c.plays ? input : "", c.framebuffer_acceleration,
                                 [&](pid_t) { shown = shown || shows_a_picture(x.screen()); });
  ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
  if (c.plays) {
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(shown) << "no picture was shown\n" << r.err;
    EXPECT_EQ(r.err.find("ERROR OCCURED"), std::string::npos) << r.err;
    return;
  }
  EXPECT_EQ(r.code, kRefused) << r.err;
  EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.rfind(std::string(kRefusalCaption) + ": ", 0), 0u) << r.err;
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

// On a desktop whose server has the core fonts, as every X desktop has, the refusal is the box a
// player sees, under its caption, in the colours SDL means (a grey box, or black where the desktop
// cannot show them) with its button's word drawn in a colour of its own; Return (its OK) ends the
// start with the refusal's code, and a sanitizer build finds no leak. A desktop of 8 bits with a
// palette refuses the start by its depth; on the others (8 bits of true colour among them, where
// the game plays) a program folder of too long a path refuses it. On 8 bits the box is black and
// white, its words, its button's border and word white on black.
constexpr int kTrueColor = 4;  // X's TrueColor, the class of a visual (Xvfb -cc)

struct RefusalCase {
  int depth;
  bool long_folder;
  int visual_class = -1;  // the default visual's (VirtualDisplay), -1 the server's own
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.depth << " bits" << (c.visual_class == kTrueColor ? " of true colour" : "")
      << (c.long_folder ? ", a program folder of too long a path" : "");
}

class DesktopRefusal : public GameProgram, public ::testing::WithParamInterface<RefusalCase> {};

// Whether a colour of a box's picture is a grey: SDL's colours are, and black and white too.
bool grey(uint32_t rgb) {
  constexpr int kSpread = 12;  // what a desktop's fewer bits a colour make of SDL's greys
  const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
  return std::max({r, g, b}) - std::min({r, g, b}) <= kSpread;
}

TEST_P(DesktopRefusal, IsABoxOnADesktopWithCoreFontsThatOkEnds) {
  const RefusalCase c = GetParam();
  VirtualDisplay x(kDesktopW, kDesktopH, "", c.depth, CoreFonts::kSystem, c.visual_class);
  if (x.display().empty()) GTEST_SKIP() << "Xvfb did not start at a depth of " << c.depth << " bits";
  if (!x_has_box_fonts(x.display())) GTEST_SKIP() << "the X server has no core fonts for a box (xfonts-base)";
  link_data_tree();
  std::filesystem::path home = home_.path();
  if (c.long_folder) {
    home /= std::string(200, 'a');
    ASSERT_TRUE(std::filesystem::create_directory(home));
  }
  bool answered = false;
  XPicture box;                // the box, once it is drawn
  std::set<uint32_t> button;  // the colours inside its button
  auto last_try = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  const ChildResult r = run_game(x, home.string(), "", nullptr, [&](pid_t) {
    // Again each half second while the game runs: a key sent before the box takes input is lost.
    if (std::chrono::steady_clock::now() - last_try < std::chrono::milliseconds(500)) return;
    last_try = std::chrono::steady_clock::now();
    if (button.empty()) {
      box = x_window_picture(x.display(), kRefusalCaption);
      button = button_colours(box);
    }
    if (!button.empty()) answered = x_press_return_in(x.display(), kRefusalCaption) || answered;
  });
  ASSERT_TRUE(r.exited) << how_it_ended(r) << (answered ? "" : "; no drawn box was found") << "\n" << r.err;
  EXPECT_TRUE(answered) << r.err;
  EXPECT_GT(button.size(), 1u) << "the button shows no word: one colour inside it";
  if (!box.pixels.empty()) {
    EXPECT_TRUE(grey(box.at(0, 0))) << std::hex << "the box is 0x" << box.at(0, 0);
  }
  if (c.depth == 8 && !box.pixels.empty()) {
    constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
    const std::set<uint32_t> shown(box.pixels.begin(), box.pixels.end());
    EXPECT_EQ(shown, (std::set<uint32_t>{kBlack, kWhite})) << "the box is not black and white";
    EXPECT_EQ(box.at(0, 0), kBlack);
    const ButtonArea b = button_area(box);
    // The box's words, above the button, and the button's border whole around it.
    bool words = false;
    for (int y = 0; y < b.top && !words; ++y)
      for (int x = 0; x < box.width && !words; ++x) words = box.at(x, y) == kWhite;
    EXPECT_TRUE(words) << "the box's words are not shown";
    int border_gaps = 0;
    for (int x = b.left; x <= b.right; ++x)
      border_gaps += (box.at(x, b.top) != kWhite) + (box.at(x, b.bottom) != kWhite);
    for (int y = b.top; y <= b.bottom; ++y)
      border_gaps += (box.at(b.left, y) != kWhite) + (box.at(b.right, y) != kWhite);
    EXPECT_EQ(border_gaps, 0) << "the button's border is not shown whole";
  }
  EXPECT_EQ(r.code, kRefused) << r.err;
  EXPECT_EQ(r.err.find(kRefusalCaption), std::string::npos) << "shown in a box, not written\n" << r.err;
  EXPECT_EQ(r.err.find("Stack Trace"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("LeakSanitizer"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(EachDesktop, DesktopRefusal,
                         ::testing::Values(RefusalCase{8, false}, RefusalCase{8, true, kTrueColor},
                                           RefusalCase{16, true}, RefusalCase{24, true}, RefusalCase{30, true}),
                         [](const ::testing::TestParamInfo<RefusalCase>& i) {
                           const bool true_colour = i.param.visual_class == kTrueColor;
                           return std::to_string(i.param.depth) + (true_colour ? "BitsTrueColour" : "Bits") +
                                  (i.param.long_folder ? "LongFolder" : "");
                         });

}  // namespace
