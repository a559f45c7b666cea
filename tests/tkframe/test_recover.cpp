// Screen recovery: a failed present tests the display and re-opens it when it stays broken,
// every outcome asks for a re-layout, and a display that never comes back ends the program.
#include <stdexcept>
#include <string>

#include "mz8suite/reg.h"
#include "tests/tkframe/frame_fixture.h"

namespace {

// Breaks the screen either with a present that throws once or by closing the graphics, then calls
// VIDEOMYUPDATE and checks how it recovers. The display is tested first, and when it stays broken
// it is opened again, through SETSCREENMODE2P if that is set. A recovery that succeeds leaves the
// present counter at 0 and a re-layout request of -1 in QREBOOT. The hook's counters are static
// because it runs without a test object, so setting up clears them. The tests at the end cover
// minimising and taking over the desktop's mode.
class Recovery : public ToolkitFrame {
 protected:
  void SetUp() override {
    ToolkitFrame::SetUp();
    hook_calls = failures_left = 0;
    saw_no_window = false;
    QMX = QMY = 100000;
  }
  static void fail_once() {
    // Removed before the throw, so that the test present which follows the failure goes through.
    present_fault_hook = nullptr;
    throw std::runtime_error("the surface went away");
  }
  // The re-open hook of the embedding program: fails a number of times, then opens.
  static void reopen_hook() {
    ++hook_calls;
    // Stays true once an attempt has found no window handle, which means the window was destroyed
    // before that attempt.
    saw_no_window |= WINSHELLHANDLE == 0;
    if (failures_left > 0) {
      // Counted down before FATAL, which leaves the hook by an exception.
      --failures_left;
      FATAL("mode not available");
    }
    OPENGRAPHICS(RESX, RESY, BPP, VIDFLAGS);
    REINITQUELSO();
  }
  static inline int hook_calls = 0, failures_left = 0;
  static inline bool saw_no_window = false;
};

TEST_F(Recovery, APresentThatFailsOnceTestsTheDisplayOnceAndAsksForARelayout) {
  draw_pattern();
  VIDEO123->CLIPREGION(10, 10, 200, 100);
  // A slot is set so that the test can see it switched off even though the present it was meant
  // for failed.
  AMIRRORX1 = 20;
  AMIRRORY1 = 20;
  AMIRRORX2 = 300;
  AMIRRORY2 = 40;
  const auto before = snapshot();
  TIMAGE* back = VIDEO123;
  const MZINTEGER window = WINSHELLHANDLE;
  const long long n = frames();
  const double t0 = platform::seconds();
  present_fault_hook = fail_once;
  VIDEOMYUPDATE();
  EXPECT_EQ(frames(), n + 1) << "one test try, which presents once";
  EXPECT_LT(platform::seconds() - t0, 0.1) << "no pause after a test that worked";
  // Opposite corners show the display test's grey, not the caller's picture; the program draws its
  // screen again on the re-layout request.
  EXPECT_EQ(screen_pixel(0, 0), 0xAAAAAAu);
  EXPECT_EQ(screen_pixel(639, 479), 0xAAAAAAu);
  EXPECT_EQ(QREBOOT, -1);
  EXPECT_EQ(VIDEO123BUGCOUNTER, 0);
  EXPECT_EQ(WINSHELLHANDLE, window) << "nothing re-opened";
  EXPECT_EQ(VIDEO123, back);
  // The caller's picture, clip and overlay slots as after an ordinary present.
  EXPECT_TRUE(snapshot() == before);
  MZINTEGER x1, y1, x2, y2;
  VIDEO123->GETCLIPREGION(x1, y1, x2, y2);
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(y1, 10);
  EXPECT_EQ(x2, 200);
  EXPECT_EQ(y2, 100);
  EXPECT_EQ(AMIRRORX1, OVERLAY_OFF);
}

TEST_F(Recovery, ABrokenDisplayIsTestedThirtyOneTimesThenOpenedAgain) {
  TIMAGE* back = VIDEO123;
  CLOSEGRAPHICS();  // the screen is gone behind the toolkit's back
  script("frame 0\nClose\n");  // a close recorded meanwhile is dropped
  const double t0 = platform::seconds();
  VIDEOMYUPDATE();
  // 31 x 0.1 s = 3.1 s, and the upper bound of 4 s leaves room for an opening that works without
  // long retries.
  EXPECT_GE(platform::seconds() - t0, 3.1) << "31 failed tests, 100 ms apart";
  EXPECT_LT(platform::seconds() - t0, 4.0);
  EXPECT_TRUE(VIDEOACTIVE());
  EXPECT_EQ(VIDEO123, back) << "without a hook the back buffers are left as they were";
  EXPECT_EQ(VIDEO123BUGCOUNTER, 0);
  EXPECT_EQ(QREBOOT, -1);
  EXPECT_TRUE(DONT_CLOSE);
  EXPECT_TRUE(WINSHELLACTIVE);
  // Cleared so that the next present would show a second recovery by setting it again.
  QREBOOT = 0;
  const long long n = frames();
  VIDEOMYUPDATE();
  EXPECT_EQ(frames(), n + 1) << "the re-opened screen presents again";
  EXPECT_EQ(QREBOOT, 0);
}

struct ReopenCase {
  const char* name;
  int failures;
  bool window_remade;
};

class ReopenThroughTheHook : public Recovery, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(ReopenThroughTheHook, RetriesAndRemakesTheWindowFromTheFourthAttempt) {
  SETSCREENMODE2P = reopen_hook;
  failures_left = GetParam().failures;
  CLOSEGRAPHICS();
  VIDEOMYUPDATE();
  // With 4 failures, calls 1 to 4 raise and the fifth opens the screen, which makes 5.
  EXPECT_EQ(hook_calls, GetParam().failures + 1);
  EXPECT_TRUE(VIDEOACTIVE());
  EXPECT_NE(WINSHELLHANDLE, 0);
  EXPECT_EQ(QREBOOT, -1);
  EXPECT_EQ(VIDEO123BUGCOUNTER, 0);
  EXPECT_TRUE(platform::window_exists());
  EXPECT_EQ(saw_no_window, GetParam().window_remade);
}

// The window is destroyed before the fourth attempt. Three calls therefore see a handle each time,
// while the case with five calls finds none.
INSTANTIATE_TEST_SUITE_P(Failures, ReopenThroughTheHook,
                         ::testing::Values(ReopenCase{"first_try", 0, false}, ReopenCase{"third_try", 2, false},
                                           ReopenCase{"fifth_try", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Recovery, ADisplayThatNeverComesBackEndsThroughFatalAfterFiftyOpens) {
  SETSCREENMODE2P = [] {
    ++hook_calls;
    FATAL("mode not available");
  };
  // Set to false so that a recovery which changes the flag and does not put it back is noticed at
  // the end.
  DONT_CLOSE = false;
  CLOSEGRAPHICS();
  const double t0 = platform::seconds();
  bool raised = false;
  try {
    VIDEOMYUPDATE();
  } catch (const EMZ8EXCEPTION& e) {
    raised = true;
    // The final error carries its own text and not the one raised by the hook in each attempt.
    EXPECT_EQ(std::string(e.what()), REOPEN_FAILED_TEXT);
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(hook_calls, REOPEN_TRIES);
  // 31 pauses of the test, 49 between the opens.
  EXPECT_GE(platform::seconds() - t0, 8.0);
  // 31 x 0.1 s for the tests and 49 x 0.1 s between the 50 opens make 8.0 s.
  EXPECT_LT(platform::seconds() - t0, 8.3);
  EXPECT_EQ(WINSHELLHANDLE, 0) << "the window was destroyed for a fresh one";
  EXPECT_FALSE(DONT_CLOSE) << "put back before the end";
}

// ------------------------------------------------------------ upkeep

TEST_F(ToolkitFrame, MyMinimizeMinimisesTheWindow) {
  MYMINIMIZE();
  EXPECT_TRUE(platform::window_minimized());
  platform::window_restore();
}

struct DesktopCase {
  const char* name;
  // The first row is the desktop's mode as read, the second the mode before the call and the third
  // the mode expected after it.
  MZINTEGER winx, winy, winbpp;
  MZINTEGER oldx, oldy, oldbpp;
  MZINTEGER resx, resy, bpp;
  bool unavailable;
};

class SetResWin : public ToolkitFrame, public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(SetResWin, AdoptsTheDesktopModeWhereItIsUsable) {
  const DesktopCase c = GetParam();
  WINXRES = c.winx;
  WINYRES = c.winy;
  WINBPP = c.winbpp;
  RESX = c.oldx;
  RESY = c.oldy;
  BPP = c.oldbpp;
  USINGWINRES = true;
  // Starts at 0 so that the 1 checked below must come from SETRESWIN, which sets it whether or not
  // the desktop's mode was usable.
  FULLSCREEN = 0;
  SETRESWIN();
  EXPECT_EQ(RESX, c.resx);
  EXPECT_EQ(RESY, c.resy);
  EXPECT_EQ(BPP, c.bpp);
  EXPECT_EQ(RESUNAVAILABLE, c.unavailable);
  EXPECT_EQ(USINGWINRES, !c.unavailable);
  EXPECT_EQ(FULLSCREEN, 1);
}

// With no desktop mode read, 800 x 600 x 32 is kept, but 320 x 200 x 8 is raised to 640 x 480 x
// 15. In too_shallow the desktop's size is taken while its 8 bits are not, so the depth stays 16
// and the mode still counts as unavailable.
INSTANTIATE_TEST_SUITE_P(
    Desktops, SetResWin,
    ::testing::Values(DesktopCase{"usable", 1024, 768, 32, 640, 480, 32, 1024, 768, 32, false},
                      DesktopCase{"nothing_read_keeps_size", 0, 0, 0, 800, 600, 32, 800, 600, 32, true},
                      DesktopCase{"nothing_read_small_before", 0, 0, 0, 320, 200, 8, 640, 480, 15, true},
                      DesktopCase{"too_shallow", 1024, 768, 8, 640, 480, 16, 1024, 768, 16, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
