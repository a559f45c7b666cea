// Window placement inside a scripted usable desktop area, the mouse waits and their frames, and
// the opening animation's source at the pointer.
#include "mz8suite/mz8win32.h"
#include "platform/null/null_controls.h"
#include "quelso2/qplacement.h"
#include "quelso2/qwindow.h"
#include "tests/tkaids/aids_fixture.h"

namespace {

class Placement : public AidsTest {
 protected:
  void SetUp() override {
    AidsTest::SetUp();
    FULLSCREEN = 0;  // the toolkit's start value is full screen; this window is not
  }
  static std::vector<int> window_at() {
    int x = 0, y = 0;
    platform::window_position(x, y);
    return {x, y, WINLEFT, WINTOP};
  }
};

}  // namespace

TEST_F(Placement, WindowIsKeptInsideTheUsableArea) {
  // The null window's frame is its 640 x 480 client area; the desktop is 1024 x 768.
  struct Case {
    const char* what;
    platform::UsableArea area;
    int x, y;          // where the window starts
    int want_x, want_y;
  };
  const Case cases[] = {
      {"fits: stays", {0, 0, 1024, 768}, 100, 50, 100, 50},
      {"over the right and bottom edges", {0, 0, 1024, 768}, 500, 400, 384, 288},
      {"panel at the bottom", {0, 0, 1024, 728}, 10, 260, 10, 248},
      {"panel at the left", {64, 0, 1024, 768}, 0, 0, 64, 0},
      {"panel at the top", {0, 32, 1024, 768}, 5, 10, 5, 32},
      {"larger than the area: top left wins", {0, 0, 600, 400}, 30, 30, 0, 0},
      {"off the desktop at the top left", {0, 0, 1024, 768}, -50, -20, 0, 0},
  };
  for (const Case& c : cases) {
    platform::null::set_usable_area(c.area);
    platform::window_set_position(c.x, c.y);
    CHECKWINDOWONSCREEN();
    EXPECT_EQ(window_at(), std::vector<int>({c.want_x, c.want_y, c.want_x, c.want_y})) << c.what;
    EXPECT_EQ(std::vector<int>({FROMLEFT, FROMTOP, FROMRIGHT, FROMBOTTOM}),
              std::vector<int>({c.area.left, c.area.top, c.area.right, c.area.bottom}))
        << c.what;
  }
}

TEST_F(Placement, CentredOnTheDesktopThenKeptInside) {
  platform::window_set_position(3, 4);
  CENTERWINDOWPROC();
  EXPECT_EQ(window_at(), std::vector<int>({192, 144, 192, 144}));
  // A tall panel at the top pushes the centred window down.
  platform::null::set_usable_area({0, 200, 1024, 768});
  CENTERWINDOWPROC();
  EXPECT_EQ(window_at(), std::vector<int>({192, 200, 192, 200}));
}

TEST_F(Placement, FullScreenLeavesTheWindowAlone) {
  platform::window_set_position(500, 400);
  WINLEFT = 7, WINTOP = 8;
  FULLSCREEN = 1;
  CENTERWINDOWPROC();
  CHECKWINDOWONSCREEN();
  EXPECT_EQ(window_at(), std::vector<int>({500, 400, 7, 8}));
}

TEST_F(Placement, WaitsRunFramesUntilTheMouseActs) {
  // Nothing held: one frame.
  long long before = frames();
  WAITBUTTONRELEASED();
  EXPECT_EQ(frames(), before + 1);
  // Held until the release three frames on.
  script_in({{0, "MouseDown x=10 y=10 button=1 buttons=1"}, {3, "MouseUp x=10 y=10 button=1"}});
  before = frames();
  WAITBUTTONRELEASED();
  EXPECT_EQ(QMB, 0);
  EXPECT_GE(frames(), before + 3);
  EXPECT_LE(frames(), before + 5);
  // A press four frames on.
  script_in({{4, "MouseDown x=20 y=20 button=1 buttons=1"}});
  before = frames();
  WAITBUTTONPRESSED();
  EXPECT_NE(QMB, 0);
  EXPECT_GE(frames(), before + 4);
  script_in({{1, "MouseUp x=20 y=20 button=1"}});
  WAITBUTTONRELEASED();
  // A move two frames on.
  script_in({{2, "MouseMove x=200 y=100"}});
  before = frames();
  WAITTILLMOUSEEVENT();
  EXPECT_EQ(QMX, 200);
  EXPECT_GE(frames(), before + 2);
  EXPECT_LE(frames(), before + 4);
}

TEST_F(Placement, PendingRequestEndsEveryWaitAfterOneFrameAndStays) {
  struct Case {
    void (*wait)();
    bool held;  // a button held, so that the wait's own condition stays false
  };
  for (const Case& c : {Case{WAITBUTTONRELEASED, true}, Case{WAITBUTTONPRESSED, false}, Case{WAITTILLMOUSEEVENT, false}}) {
    if (c.held) {
      script_in({{0, "MouseDown x=10 y=10 button=1 buttons=1"}});
      WAITBUTTONPRESSED();
    }
    QREBOOT = 3;
    const long long before = frames();
    c.wait();
    EXPECT_EQ(frames(), before + 1);
    EXPECT_EQ(QREBOOT, 3);
    QREBOOT = 0;
    if (c.held) {
      script_in({{0, "MouseUp x=10 y=10 button=1"}});
      WAITBUTTONRELEASED();
    }
  }
}

TEST_F(Placement, OpeningAnimationStartsAtThePointer) {
  QMX = 120, QMY = 45;
  SETHATCHTOMOUSECURSOR();
  EXPECT_EQ(std::vector<int>({HATCHX1, HATCHY1, HATCHX2, HATCHY2}), std::vector<int>({120, 45, 120, 45}));
  QMX = 100000, QMY = 0;  // off the window
  SETHATCHTOMOUSECURSOR();
  EXPECT_EQ(std::vector<int>({HATCHX1, HATCHY1, HATCHX2, HATCHY2}), std::vector<int>({0, 0, 639, 479}));
}
