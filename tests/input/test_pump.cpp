// The pump: minimised waits, the missing window, joystick-free defaults; the mouse object and its confinement.
#include "tests/input/input_fixture.h"

#include "mz8suite/mz8error.h"

namespace {

TEST(Pump, WithoutAWindowIsFatal) {
  reset_shell_units();
  try {
    WINSHELL_PROCESS();
    FAIL() << "no exception";
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_EQ(e.message(), "winshell_process - winshellHandle=0");
    EXPECT_EQ(e.MZERRORCODE, MZERROR_UNKNOWN);
  }
}

// The minimised wait, driven from its hook: the window manager gives the
// window back at the given wait, sending the given event (or none).
struct WakeCase {
  const char* name;
  platform::EventType event;
  bool send;
};

void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

// The hook takes no arguments, so its counter, its limit and the chosen case live at namespace
// scope. They outlast a test, so each test that uses them sets them first.
int waits = 0;
int restore_at = 0;
WakeCase wake;

void minimised_wait() {
  // The count goes up on every wait, but the window is restored only on call number restore_at. A
  // pump that went on waiting after that would show a higher count than the tests expect.
  if (++waits != restore_at) return;
  platform::window_restore();
  if (wake.send) {
    platform::Event e;
    e.type = wake.event;
    platform::push_event(e);
  }
}

class MinimisedPump : public ShellInput, public ::testing::WithParamInterface<WakeCase> {
 protected:
  void SetUp() override {
    ShellInput::SetUp();
    waits = 0;
    restore_at = 3;
    winshell_minimised_wait_hook = minimised_wait;
  }
};

TEST_P(MinimisedPump, ReturnsOnlyOnceTheWindowIsBack) {
  wake = GetParam();
  // The move and the minimise share one frame, so the latch asked for by frame() has to survive
  // the wait. The window comes back on the third wait. In the Nothing case no event announces it,
  // so the loop must look at the window state itself and not only at its queue.
  script("frame 0\nMouseMove x=4 y=4\nMinimize\n");
  frame();
  EXPECT_EQ(waits, 3);
  EXPECT_FALSE(platform::window_minimized());
  EXPECT_EQ(QMX, 4);  // the frame's latch still happened, after the wait
}

INSTANTIATE_TEST_SUITE_P(
    WakeEvents, MinimisedPump,
    ::testing::Values(WakeCase{"Restore", platform::EventType::Restore, true},
                      WakeCase{"Expose", platform::EventType::Expose, true},
                      WakeCase{"Focus", platform::EventType::Activate, true},
                      WakeCase{"Nothing", platform::EventType::None, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellInput, RunWhileMinimisedOnlyInAWindow) {
  waits = 0;
  restore_at = 2;
  wake = WakeCase{"Restore", platform::EventType::Restore, true};
  winshell_minimised_wait_hook = minimised_wait;
  // RUNWHILEMINIMIZED skips the wait for a windowed shell, so the first pump returns with the
  // window still minimised. Once FULLSCREEN is set the flag no longer helps, and the hook restores
  // the window on its second call.
  RUNWHILEMINIMIZED = true;
  platform::window_minimize();
  WINSHELL_PROCESS();
  EXPECT_EQ(waits, 0);
  EXPECT_TRUE(platform::window_minimized());
  FULLSCREEN = 1;
  WINSHELL_PROCESS();
  EXPECT_EQ(waits, 2);
}

TEST_F(ShellInput, ClosedWindowEndsTheWait) {
  // With DONT_CLOSE set, Close would only become a request; here it has to destroy the window
  // while the pump would otherwise wait for its return.
  DONT_CLOSE = false;
  platform::window_minimize();
  script("frame 0\nClose\n");
  WINSHELL_PROCESS();  // returns: there is no window left to wait for
  EXPECT_FALSE(platform::window_exists());
}

TEST_F(ShellInput, MoveAndResizeAreKeptInAWindowOnly) {
  script("frame 0\nMove x=120 y=80\nResize width=800 height=600\n");
  frame();
  EXPECT_EQ(WINLEFT, 120);
  EXPECT_EQ(WINTOP, 80);
  EXPECT_EQ(RESX2, 800);
  EXPECT_EQ(RESY2, 600);
  WINSHELL_ACCESS_FULLSCREEN();
  script("frame 1\nMove x=0 y=0\nResize width=1920 height=1080\n");
  frame();
  EXPECT_EQ(WINLEFT, 120);
  EXPECT_EQ(RESX2, 800);
}

TEST_F(ShellInput, MouseHookRunsAfterEachMouseEvent) {
  static int calls = 0;
  calls = 0;
  WINSHELL_ONMOUSE = [] { ++calls; };
  // Three events, but only the two mouse events may call the hook. The scan code is decimal here:
  // 30 is the 0x1E used elsewhere for this key.
  script("frame 0\nMouseMove x=1 y=1\nMouseDown x=1 y=1 button=1 buttons=1\nKeyDown vk=65 scan=30\n");
  frame();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(MBKEY, 1);
  EXPECT_EQ(MBKEY2, 1);
  WINSHELL_CLEARQKEYS3();
  EXPECT_EQ(MBKEY, 0);
  EXPECT_FALSE(QKEYS3[65]);
}

TEST_F(ShellInput, WheelIsNotHandled) {
  script("frame 0\nMouseWheel wheel=3\n");
  frame();
  EXPECT_FALSE(MOUSE()->GETMOUSEWHEELM());
  EXPECT_EQ(MOUSE()->MYMOUSEWHEEL, 0);
}

// ------------------------------------------------------------ mouse object

TEST_F(ShellInput, MouseObjectMirrorsTheLatestEvent) {
  script("frame 0\nMouseMove x=320 y=240 buttons=0\nMouseDown x=320 y=240 button=2 buttons=2\n");
  WINSHELL_PROCESS();  // no latch: the object changes at once anyway
  TMOUSE* m = MOUSE();
  EXPECT_EQ(m->GETMOUSEBTNS(), 2);
  EXPECT_TRUE(m->GETRIGHTBTN());
  EXPECT_FALSE(m->GETLEFTBTN());
  EXPECT_EQ(m->MZDESCRIPTION(), "Mouse (320,240)");
  EXPECT_TRUE(m->INSIDEREGION(320, 240, 320, 240));
  EXPECT_FALSE(m->INSIDEREGION(321, 240, 400, 300));
  EXPECT_EQ(QMB, 0);
}

TEST(MouseObject, StartsAtOriginWithBoundsAndZones) {
  mz8mouse_reset();
  TMOUSE* m = MOUSE();
  EXPECT_EQ(MOUSE(), m);
  EXPECT_EQ(m->MYABSMAXX, 10000);
  EXPECT_EQ(m->GETMOUSEX(), 0);
  m->WRITEMOUSE(10, 10, 0);
  EXPECT_TRUE(m->INSIDEREGION(10, 10, 10, 10));
  m->SETUP_ZONE(7, 0, 0, 5, 5);
  // One zone number may own several boxes. The pointer at 10, 10 misses the first box of zone 7
  // but lies in this one. After REMOVE_ZONE, zone 7 no longer matches while zone 9 still does.
  m->SETUP_ZONE(7, 8, 8, 12, 12);
  m->SETUP_ZONE(9, 0, 0, 100, 100);
  EXPECT_TRUE(m->INSIDE_ZONE(7));
  m->REMOVE_ZONE(7);
  EXPECT_FALSE(m->INSIDE_ZONE(7));
  EXPECT_TRUE(m->INSIDE_ZONE(9));
  m->WRITEMOUSEWHEEL(120);
  EXPECT_TRUE(m->GETMOUSEWHEELM());
  EXPECT_FALSE(m->GETMOUSEWHEELM());
  m->CLEAR_ZONES();
  EXPECT_EQ(m->ZONEARRAY, nullptr);
  m->SETUP_ZONE(1, 0, 0, 1, 1);  // freed with the object
  mz8mouse_reset();
  EXPECT_EQ(MOUSEINSTANCE, nullptr);
}

// ------------------------------------------------------------ confinement

class Confinement : public ShellInput {
 protected:
  // Checks the platform's pointer state and the shell's own record of the box together. A failure
  // is reported at a line in this helper, so the label is needed to tell which step of the calling
  // test it belongs to.
  void expect_box(int x1, int y1, int x2, int y2, const char* when) {
    const MouseConfinement c = mouse_confinement();
    EXPECT_TRUE(platform::pointer_confined()) << when;
    EXPECT_TRUE(c.valid) << when;
    EXPECT_EQ(c.x1, x1) << when;
    EXPECT_EQ(c.y1, y1) << when;
    EXPECT_EQ(c.x2, x2) << when;
    EXPECT_EQ(c.y2, y2) << when;
  }
};

TEST_F(Confinement, WindowRelativeInBothModesAcrossAnF4RoundTrip) {
  const struct { const char* when; bool fullscreen; } steps[] = {
      {"full screen at start", true}, {"windowed after F4", false},
      {"full screen after F4 again", true}, {"windowed again", false}};
  for (const auto& s : steps) {
    if (s.fullscreen) WINSHELL_ACCESS_FULLSCREEN();
    else WINSHELL_ACCESS_WINDOW(640, 480);
    // The clip is released after each mode change and set anew. The same four numbers must come
    // out in both modes, which shows that they count from the window and not from the screen.
    RELEASEMOUSECLIP();
    MOUSE()->SETBOUNDS(0, 320, 639, 460);
    expect_box(0, 320, 639, 460, s.when);
  }
}

TEST_F(Confinement, NegativeCornersStartAtZero) {
  WINSHELL_ACCESS_FULLSCREEN();
  MOUSE()->SETBOUNDS(-20, -5, 200, 460);
  expect_box(0, 0, 200, 460, "negative corners");
  MOUSE()->SETBOUNDS(0, 0, 20000, 20000);  // no absolute bound since the windowed display
  expect_box(0, 0, 20000, 20000, "after a windowed display");
  mz8mouse_reset();  // a fresh mouse has the absolute bound 10000 x 10000
  MOUSE()->SETBOUNDS(0, 0, 20000, 20000);
  expect_box(0, 0, 10000, 10000, "beyond the bound");
}

TEST_F(Confinement, ReleasedOnDeactivationAndHeldBackWhileInactive) {
  MOUSE()->SETBOUNDS(0, 320, 639, 460);
  expect_box(0, 320, 639, 460, "active");
  script("frame 0\nDeactivate\nframe 1\nActivate\n");
  frame();
  EXPECT_FALSE(platform::pointer_confined());
  EXPECT_FALSE(mouse_confinement().valid);
  MOUSE()->SETBOUNDS(0, 320, 639, 460);  // the game sets it every frame
  EXPECT_FALSE(platform::pointer_confined());
  frame();
  // The box is set again after activation; the test does not rely on the old one coming back by
  // itself.
  MOUSE()->SETBOUNDS(0, 320, 639, 460);
  expect_box(0, 320, 639, 460, "active again");
  RELEASEMOUSECLIP();
  EXPECT_FALSE(platform::pointer_confined());
}

TEST_F(Confinement, PlacingThePointerTakesClientCoordinates) {
  // No script event is loaded, so the latched position can only come from the placement itself, in
  // the same coordinates.
  MOUSE()->SETPOSITION(320, 420);
  frame();
  EXPECT_EQ(QMX, 320);
  EXPECT_EQ(QMY, 420);
}

}  // namespace
