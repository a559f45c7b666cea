// The header bar: its buttons' rectangles at width 640, when it makes none, remaking and
// clearing them, the Esc and F1 keys as requests, and the caption and progress background.
#include "mz8suite/mz8win32.h"
#include "platform/null/null_controls.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qwidgets.h"
#include "tests/tkaids/aids_fixture.h"

namespace {

class HeadBar : public AidsTest {
 protected:
  void SetUp() override {
    AidsTest::SetUp();
    FULLSCREEN = 1;
  }
  void TearDown() override {
    FULLSCREEN = 0;
    AidsTest::TearDown();
  }
  // The header button of an event as {x, x2, y, y2}; empty when there is none.
  static std::vector<int> rect(MZINTEGER event) {
    const MZINTEGER saved = QINSTANCE;
    QINSTANCE = -1;
    PBUTTON b = QBUTTONOF(event);
    QINSTANCE = saved;
    if (!b) return {};
    return {b->X, b->X + b->W - 1, b->Y, b->Y + b->H - 1};
  }
  static int header_buttons() {
    int n = 0;
    for (PBUTTON b = BUTTONLIST; b; b = b->NEXT) n += b->I == -1;
    return n;
  }
};

}  // namespace

TEST_F(HeadBar, ButtonRectanglesAtWidth640) {
  struct Case {
    const char* what;
    void (*draw)();
    bool help;
    std::vector<int> back, minimise, help_rect;
  };
  const Case cases[] = {
      {"Back with Help", DRAWBACK, true, {570, 639, 0, 19}, {548, 567, 0, 19}, {526, 545, 0, 19}},
      {"Back without Help", DRAWBACK, false, {570, 639, 0, 19}, {548, 567, 0, 19}, {}},
      {"Exit with Help", DRAWEXIT, true, {620, 639, 0, 19}, {598, 617, 0, 19}, {576, 595, 0, 19}},
      {"Exit without Help", DRAWEXIT, false, {620, 639, 0, 19}, {598, 617, 0, 19}, {}},
      {"Cancel: always Help", DRAWCANCEL, false, {570, 639, 0, 19}, {548, 567, 0, 19}, {526, 545, 0, 19}},
  };
  for (const Case& c : cases) {
    CLEARHEAD();
    DRAWHELP = c.help;
    c.draw();
    EXPECT_EQ(rect(HEAD_BACK), c.back) << c.what;
    EXPECT_EQ(rect(HEAD_MINIMIZE), c.minimise) << c.what;
    EXPECT_EQ(rect(HEAD_HELP), c.help_rect) << c.what;
    EXPECT_EQ(rect(HEAD_ICON), std::vector<int>({0, 19, 0, 19})) << c.what;
    EXPECT_EQ(HELPBUTTON != nullptr, !c.help_rect.empty()) << c.what;
  }
  // The strip is on the back buffer: the Back button's gradient, lighter at its top-left.
  CLEARHEAD();
  DRAWHELP = true;
  DRAWBACK();
  const std::vector<int> back = channels(573, 3);
  EXPECT_GE(back[2], 185);
  EXPECT_LE(back[2], 210);
  EXPECT_LT(back[0], back[2]);
}

TEST_F(HeadBar, NoButtonsInAWindowOrWithoutTheStrip) {
  for (int mode : {0, 1}) {
    FULLSCREEN = mode == 0 ? 0 : 1;
    USEMYHEAD = mode == 0 ? 1 : 0;
    const auto screen = snapshot();
    DRAWHEAD("Main Menu", QIMAGE[1]);
    DRAWBACK();
    DRAWEXIT();
    EXPECT_EQ(header_buttons(), 0) << mode;
    EXPECT_EQ(snapshot(), screen) << mode;
    EXPECT_EQ(platform::null::window_title(), "Main Menu") << mode;
    CLEARHEAD();
    EXPECT_EQ(HELPBUTTON, nullptr);
  }
  USEMYHEAD = 1;
}

TEST_F(HeadBar, CaptionWaitsForTheToolkitsStart) {
  DRAWHEAD("First", nullptr);
  INIT2COMPLETE = false;
  DRAWHEAD("Too early", nullptr);
  INIT2COMPLETE = true;
  EXPECT_EQ(platform::null::window_title(), "First");
}

TEST_F(HeadBar, RemadeAndClearedButtons) {
  DRAWBACK();
  DRAWBACK();
  EXPECT_EQ(header_buttons(), 4) << "one per event";
  // Without Help the older Help button stays, and HELPBUTTON with it.
  PBUTTON help = HELPBUTTON;
  DRAWHELP = false;
  DRAWBACK();
  EXPECT_EQ(HELPBUTTON, help);
  EXPECT_EQ(rect(HEAD_HELP), std::vector<int>({526, 545, 0, 19}));
  CLEARHEAD();
  EXPECT_EQ(header_buttons(), 1) << "the icon button stays";
  EXPECT_EQ(HELPBUTTON, nullptr);
  // Removing the Help button any other way lets go of it too.
  DRAWHELP = true;
  DRAWEXIT();
  ASSERT_NE(HELPBUTTON, nullptr);
  QINSTANCE = -1;
  QCLEAROBJECTS();
  QINSTANCE = 0;
  EXPECT_EQ(HELPBUTTON, nullptr);
}

TEST_F(HeadBar, EscAndF1BecomeRequests) {
  DRAWBACK();
  // Steps until a request other than the re-layout that full screen over a window asks for.
  auto steps = [] {
    for (int i = 0; i < 10; ++i) {
      QMPT = 0;
      UPDATEQUELSO();
      if (QREBOOT == -1) QREBOOT = 0;
      if (QREBOOT != 0 || QEVENT != 0) return;
    }
  };
  struct Case {
    const char* down;
    const char* up;
    MZINTEGER want;
  };
  for (const Case& c : {Case{"KeyDown vk=27 scan=0x01 ch=27", "KeyUp vk=27 scan=0x01", 1},
                        Case{"KeyDown vk=0x70 scan=0x3B", "KeyUp vk=0x70 scan=0x3B", 3}}) {
    script_in({{1, c.down}, {3, c.up}});
    steps();
    EXPECT_EQ(QREBOOT, c.want) << c.down;
    QREBOOT = 0;
    steps();
  }
  // A level with an Esc button of its own takes the key first.
  QBUTTON(9, 1, 100, 100, 60, 20, MZSTRING("Quit#") + char(27));
  script_in({{1, "KeyDown vk=27 scan=0x01 ch=27"}, {3, "KeyUp vk=27 scan=0x01"}});
  steps();
  EXPECT_EQ(QEVENT, 9);
  EXPECT_EQ(QREBOOT, 0);
}

TEST_F(HeadBar, StripShowsTitleAndPutsBackAProgressBackground) {
  draw_pattern();
  PROGRESSIMAGE2 = VIDEO123->PRESERVE(PROGRESSX, PROGRESSY, PROGRESSX + PROGRESSW - 1, PROGRESSY + PROGRESSH - 1);
  VIDEO123->BAR(PROGRESSX, PROGRESSY, PROGRESSX + 10, PROGRESSY + 10, QWHITE);
  DRAWHEAD("Level Editor", nullptr);
  EXPECT_EQ(PROGRESSIMAGE2, nullptr);
  EXPECT_EQ(VIDEO123->GETPIXEL(PROGRESSX + 5, PROGRESSY + 5) & 0xFFFFFF, pattern_pixel(PROGRESSX + 5, PROGRESSY + 5));
  // The strip: a blue gradient with the title in white and cyan from x 23.
  const std::vector<int> left = channels(300, 1);
  EXPECT_GT(left[2], 190);
  EXPECT_LT(left[0], 60);
  bool white = false;
  for (int x = 23; x < 200; ++x)
    for (int y = 2; y < 19; ++y) white |= channels(x, y) == std::vector<int>({255, 255, 255});
  EXPECT_TRUE(white);
  EXPECT_EQ(platform::null::window_title(), "Level Editor");
}
