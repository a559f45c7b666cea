// The screen-settings window: closing changes nothing, F6 switches back, the list's choice is
// applied at once, and the desktop and windowed options set the mode for the caller.
#include <string>
#include <vector>

#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "quelso2/qlistbox.h"
#include "quelso2/qrecover.h"
#include "quelso2/qscreenmodes.h"
#include "quelso2/qstrlist.h"
#include "tests/tkwindows/windows_fixture.h"

namespace {

// Runs the modal settings window on scripted mouse and key events and judges it by what it leaves
// behind. SetUp fills the mode globals with known values and swaps the mode-setting hook for one
// that only records, so a test can compare the return value, the current mode, the previous mode
// and g_reopened. The script has to be in place before SCREENSETTINGSWND is called, because that
// call comes back only when the window has closed. It returns 1 when the window is closed by the
// user and 0 when the caller still has to set the mode.
struct Mode {
  MZINTEGER x, y, bpp, full;
  bool operator==(const Mode&) const = default;
};
std::vector<Mode> g_reopened;
std::vector<std::string> g_rows;

class ScreenSettings : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    g_reopened.clear();
    g_rows.clear();
    // Records the globals as they stand at the call, so an entry also proves that the window
    // stored the new mode before asking for it.
    SETSCREENMODE2P = [] { g_reopened.push_back({RESX, RESY, BPP, FULLSCREEN}); };
    RESX = 640, RESY = 480, BPP = 32, FULLSCREEN = 0;
    USINGWINRES = false;
    LASTRESX = 800, LASTRESY = 600, LASTBPP = 32, LASTFULLSCREEN = 1;
    LASTUSINGWINRES = false;
    WINXRES = 1280, WINYRES = 1024, WINBPP = 32;
  }
  void TearDown() override {
    // The responder is a global that outlives the test; left set, it would answer list boxes in
    // later tests.
    QLISTBOXRESPONDERP = nullptr;
    WindowTest::TearDown();
  }
  // The window is 460 x 310, centred on the 640 x 480 screen.
  static constexpr MZINTEGER WX = 90, WY = 85;
  static std::string at(MZINTEGER x, MZINTEGER y) { return "x=" + std::to_string(x) + " y=" + std::to_string(y); }
  static std::vector<std::pair<int, std::string>> click(int frame, MZINTEGER x, MZINTEGER y) {
    return {{frame, "MouseMove " + at(x, y)},
            {frame + 2, "MouseDown " + at(x, y) + " button=1 buttons=1"},
            {frame + 4, "MouseUp " + at(x, y) + " button=1"}};
  }
  static std::vector<std::pair<int, std::string>> key(int frame, int vk) {
    return {{frame, "KeyDown vk=" + std::to_string(vk)}, {frame + 2, "KeyUp vk=" + std::to_string(vk)}};
  }
  static Mode current() { return {RESX, RESY, BPP, FULLSCREEN}; }
  static Mode last() { return {LASTRESX, LASTRESY, LASTBPP, LASTFULLSCREEN}; }
};

}  // namespace

TEST_F(ScreenSettings, EscAndTheExitButtonCloseWithoutAChange) {
  // The exit button is hit 8 pixels in from the window's top right corner, at x = 90 + 460 - 8 =
  // 542, y = 93.
  for (const auto& events : {key(30, 27), click(30, WX + 460 - 8, WY + 8)}) {
    script_in(events);
    EXPECT_EQ(SCREENSETTINGSWND(), 1);
    EXPECT_EQ(current(), (Mode{640, 480, 32, 0}));
    EXPECT_EQ(last(), (Mode{800, 600, 32, 1}));
    EXPECT_TRUE(g_reopened.empty());
    EXPECT_EQ(BUTTONLIST, nullptr);
  }
}

TEST_F(ScreenSettings, F6SwitchesBackAndTheWindowOpensAgain) {
  auto events = key(30, 117);
  // Esc at frame 80 is meant for the window that opens again after the switch; without it the call
  // would have nothing to end it.
  for (const auto& e : key(80, 27)) events.push_back(e);
  script_in(events);
  EXPECT_EQ(SCREENSETTINGSWND(), 1);
  EXPECT_EQ(g_reopened, (std::vector<Mode>{{800, 600, 32, 1}}));
  EXPECT_EQ(current(), (Mode{800, 600, 32, 1}));
  EXPECT_EQ(last(), (Mode{640, 480, 32, 0}));
}

TEST_F(ScreenSettings, TheListsChoiceIsAppliedAtOnce) {
  platform::null::set_display_modes({{640, 480, 32, 60}, {320, 200, 32, 60}, {1024, 768, 16, 60}, {800, 600, 8, 60}});
  // The list does not follow later changes of the platform's modes, so it is emptied and scanned
  // again before the window reads it.
  VIDEOMODELIST()->CLEARMODELIST();
  VIDEOMODELIST()->SCANMODELIST();
  QLISTBOXRESPONDERP = [](TSTRLIST* list, MZINTEGER total, MZINTEGER& result) {
    // Rows are numbered from 1, so result 2 picks the second row, 1024 x 768.
    for (MZINTEGER i = 1; i <= total; ++i) g_rows.push_back(list->GETSTR(i).str());
    result = 2;
    return true;
  };
  auto events = click(30, WX + 60, WY + 130);
  for (const auto& e : key(90, 27)) events.push_back(e);
  script_in(events);
  EXPECT_EQ(SCREENSETTINGSWND(), 1);
  // Two of the four modes are offered: 320 x 200 and the 8-bit mode are left out.
  EXPECT_EQ(g_rows, (std::vector<std::string>{"640 x 480, 32 bit", "1024 x 768, 16 bit"}));
  // The chosen mode is set full screen although the test started windowed.
  EXPECT_EQ(g_reopened, (std::vector<Mode>{{1024, 768, 16, 1}}));
  EXPECT_EQ(last(), (Mode{640, 480, 32, 0}));
}

TEST_F(ScreenSettings, DesktopAndWindowedOptionsAreLeftToTheCaller) {
  // With a desktop mode its option comes first and windowed mode moves 50 pixels down.
  script_in(click(30, WX + 100, WY + 175));
  EXPECT_EQ(SCREENSETTINGSWND(), 0);
  EXPECT_TRUE(USINGWINRES);
  EXPECT_EQ(current(), (Mode{1280, 1024, 32, 1}));
  EXPECT_EQ(last(), (Mode{640, 480, 32, 0}));

  // The first run left the desktop mode in the globals. Full screen is set this time so that the
  // change to windowed shows.
  RESX = 640, RESY = 480, BPP = 32, FULLSCREEN = 1;
  USINGWINRES = false;
  script_in(click(30, WX + 100, WY + 225));
  EXPECT_EQ(SCREENSETTINGSWND(), 0);
  EXPECT_EQ(FULLSCREEN, 0);
  EXPECT_FALSE(USINGWINRES);
  EXPECT_EQ(last(), (Mode{640, 480, 32, 1}));

  // Without one the windowed option takes its place.
  WINYRES = 0;
  // The run before ended with 0 here, which would satisfy the check below without any change.
  FULLSCREEN = 1;
  script_in(click(30, WX + 100, WY + 175));
  EXPECT_EQ(SCREENSETTINGSWND(), 0);
  EXPECT_EQ(FULLSCREEN, 0);
  // The record is cleared only in SetUp, so this covers all three runs: none of them called the
  // hook.
  EXPECT_TRUE(g_reopened.empty());
}
