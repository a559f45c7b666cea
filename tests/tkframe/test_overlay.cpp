// One-frame overlays: each kind shows in the presented frame and comes off the back buffer
// byte-exact; the marker colours pulse, bounce at their bounds and are saved and restored.
#include <string>
#include <vector>

#include "mz8suite/mz8timer.h"
#include "tests/tkframe/frame_fixture.h"

namespace {

// Sets the corner globals of an overlay, presents with VIDEOMYUPDATE, then compares the presented
// frame with the drawn pattern and the back buffer with a snapshot. The slots hold pointers to
// those globals, so one test body serves each kind of overlay. Setting up puts the pointer off the
// screen and opens the view to its full size, so that a differing pixel comes from an overlay. The
// later tests set marker levels and directions, let a known time pass and check where
// INCMARKERCOLOR takes them.
struct Slot {
  MZINTEGER *x1, *y1, *x2, *y2;
};

struct OverlayCase {
  const char* name;
  Slot slot;
  MZINTEGER x1, y1, x2, y2;
  // What x1 of the slot holds once the overlay is switched off; the selection frames use another
  // value than the mirrors and bars.
  MZINTEGER off;
};

// Other tests pick entries by index (0, 2 and 5), so the order matters. The corners of xor_bar_b
// reach 700, 500, past the 640 x 480 screen, which covers clipping at the right and bottom.
const OverlayCase kOverlays[] = {
    {"horizontal_mirror", {&HMIRRORX1, &HMIRRORY1, &HMIRRORX2, &HMIRRORY2}, 30, 40, 400, 60, OVERLAY_OFF},
    {"vertical_mirror", {&VMIRRORX1, &VMIRRORY1, &VMIRRORX2, &VMIRRORY2}, 50, 10, 70, 300, OVERLAY_OFF},
    {"xor_bar_a", {&AMIRRORX1, &AMIRRORY1, &AMIRRORX2, &AMIRRORY2}, 0, 0, 639, 20, OVERLAY_OFF},
    {"xor_bar_b", {&BMIRRORX1, &BMIRRORY1, &BMIRRORX2, &BMIRRORY2}, 600, 400, 700, 500, OVERLAY_OFF},
    {"xor_rectangle", {&XRECTX1, &XRECTY1, &XRECTX2, &XRECTY2}, 100, 100, 200, 150, OVERLAY_OFF},
    {"selection_frame_1", {&XORRECTX1, &XORRECTY1, &XORRECTX2, &XORRECTY2}, 200, 150, 400, 300, FRAME_OFF},
    {"selection_frame_2", {&XORRECT2X1, &XORRECT2Y1, &XORRECT2X2, &XORRECT2Y2}, 2, 2, 637, 477, FRAME_OFF},
};

class Overlays : public ToolkitFrame {
 protected:
  void SetUp() override {
    ToolkitFrame::SetUp();
    draw_pattern();
    // Far outside the screen, so the pointer changes no pixel that the counts below would blame on
    // an overlay.
    QMX = QMY = 100000;
    // Selection frames are clipped to this view, so it starts as the whole screen.
    VIEWX = 0;
    VIEWY = 0;
    VIEWW = 640;
    VIEWH = 480;
    // Marker colours that differ from black, so the XOR figures show.
    MARKERCOLORTIMER->RESTART();
    // The levels move with the time since the restart: 0.1 s at speed 1 is 85 x 0.1 = 8.5 levels.
    // Without the pause they would hardly move.
    platform::sleep_ms(100);
    INCMARKERCOLOR(1);
  }
  static void set(const Slot& s, MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2) {
    *s.x1 = x1;
    *s.y1 = y1;
    *s.x2 = x2;
    *s.y2 = y2;
  }
  // Pixels of the presented frame inside the rectangle that differ from the picture.
  static int changed_in(MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2) {
    int n = 0;
    // The bounds are held to the screen because frame_pixel gives 0xDEADBEEF outside it, which
    // would count as a change. For xor_bar_b the x range 596 to 704 becomes 596 to 639.
    for (MZINTEGER y = std::max<MZINTEGER>(y1, 0); y <= std::min<MZINTEGER>(y2, 479); ++y)
      for (MZINTEGER x = std::max<MZINTEGER>(x1, 0); x <= std::min<MZINTEGER>(x2, 639); ++x)
        n += frame_pixel(x, y) != pattern_pixel(x, y);
    return n;
  }
  static int changed_anywhere() { return changed_in(0, 0, 639, 479); }
};

class EachOverlay : public Overlays, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(EachOverlay, ShowsForOneFrameAndComesOffByteExact) {
  const OverlayCase& c = GetParam();
  const auto before = snapshot();
  set(c.slot, c.x1, c.y1, c.x2, c.y2);
  VIDEOMYUPDATE();
  // The margin of 4 lets a figure draw a little outside its corners.
  EXPECT_GT(changed_in(c.x1 - 4, c.y1 - 4, c.x2 + 4, c.y2 + 4), 0) << "shown";
  // The area around the slot is part of the screen, so equal counts mean that no pixel changed
  // elsewhere.
  EXPECT_EQ(changed_anywhere(), changed_in(c.x1 - 4, c.y1 - 4, c.x2 + 4, c.y2 + 4)) << "only around the slot";
  EXPECT_TRUE(snapshot() == before) << "removed from the back buffer";
  EXPECT_EQ(*c.slot.x1, c.off) << "switched off after the present";
  // Nothing is set in between, so an overlay that was not switched off would appear again in this
  // frame.
  VIDEOMYUPDATE();
  EXPECT_EQ(changed_anywhere(), 0) << "not shown again unless set again";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachOverlay, ::testing::ValuesIn(kOverlays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Overlays, AllKindsOverlappingComeOffTogether) {
  const auto before = snapshot();
  // Each kind is switched on at its own corners first; two of them are then moved so that they
  // cross the first selection frame.
  for (const OverlayCase& c : kOverlays) set(c.slot, c.x1, c.y1, c.x2, c.y2);
  // Overlapping the first frame with the bars and guides.
  set(kOverlays[2].slot, 150, 140, 450, 310);
  set(kOverlays[0].slot, 180, 120, 420, 330);
  VIDEOMYUPDATE();
  EXPECT_GT(changed_anywhere(), 0);
  // Where figures share pixels, one that put back pixels saved after another was drawn would bring
  // that other back, so this compare covers the order of removal too.
  EXPECT_TRUE(snapshot() == before);
  for (const OverlayCase& c : kOverlays) EXPECT_EQ(*c.slot.x1, c.off) << c.name;
}

TEST_F(Overlays, ThePointerOverAnOverlayComesOffToo) {
  TIMAGE* pointer = new TIMAGE(8, 8);
  pointer->CLS(QWHITE);
  TIMAGE* started_pointer = MPTIMAGE;
  MPTIMAGE = pointer;
  // Places the pointer on the selection frame's top edge at y 150, so that both work on the same
  // part of the buffer.
  QMX = 210;
  QMY = 150;
  const auto before = snapshot();
  set(kOverlays[5].slot, 200, 150, 400, 300);
  VIDEOMYUPDATE();
  EXPECT_EQ(frame_pixel(213, 153), 0xFFFFFFu);
  EXPECT_TRUE(snapshot() == before);
  // The start-up's pointer goes back before the delete, so that MPTIMAGE does not name a freed
  // picture when the toolkit is reset.
  MPTIMAGE = started_pointer;
  delete pointer;
}

// Corners that make no figure: equal in x, reversed in y, or with x1 holding the off value.
struct NothingCase {
  const char* name;
  MZINTEGER x1, y1, x2, y2;
};

class FramesThatDrawNothing : public Overlays, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(FramesThatDrawNothing, LeaveThePictureAlone) {
  const NothingCase& c = GetParam();
  set(kOverlays[5].slot, c.x1, c.y1, c.x2, c.y2);
  const auto before = snapshot();
  VIDEOMYUPDATE();
  EXPECT_EQ(changed_anywhere(), 0);
  EXPECT_TRUE(snapshot() == before);
}

INSTANTIATE_TEST_SUITE_P(Frames, FramesThatDrawNothing,
                         ::testing::Values(NothingCase{"equal_x", 100, 100, 100, 200},
                                           NothingCase{"inverted_y", 100, 200, 300, 100},
                                           NothingCase{"off_value", FRAME_OFF, 0, 100, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Overlays, FramesAreClippedToTheWidenedViewRectangle) {
  VIEWX = 300;
  VIEWY = 200;
  VIEWW = 100;
  VIEWH = 50;
  set(kOverlays[5].slot, 100, 100, 500, 400);  // wholly around the view: nothing inside it
  VIDEOMYUPDATE();
  EXPECT_EQ(changed_anywhere(), 0);
  set(kOverlays[5].slot, 280, 220, 500, 400);  // the left edge crosses the view
  VIDEOMYUPDATE();
  // The widened view covers x 296 to 403 and y 196 to 253. The frame's edge at y 220 runs from x
  // 280 to 500 and so passes through it, while the edge at x 280 lies to its left.
  const int inside = changed_in(VIEWX - 4, VIEWY - 4, VIEWX + VIEWW + 3, VIEWY + VIEWH + 3);
  EXPECT_GT(inside, 0);
  EXPECT_EQ(changed_anywhere(), inside);
}

// ------------------------------------------------------------ marker colours

struct Bounce {
  const char* name;
  double* level;
  // 1 while the level rises and -1 while it falls; the step turns it round at a bound.
  MZINTEGER* dir;
  double start;
  MZINTEGER start_dir;
  double end;
  MZINTEGER end_dir;
};

class MarkerBounce : public ToolkitFrame, public ::testing::WithParamInterface<Bounce> {};

TEST_P(MarkerBounce, ASecondsPauseMovesTwentyFiveLevelsAndReflectsAtTheBound) {
  const Bounce& b = GetParam();
  *b.level = b.start;
  *b.dir = b.start_dir;
  // Restarted after the level is set, so that only the pause below counts as elapsed time.
  MARKERCOLORTIMER->RESTART();
  platform::sleep_ms(1000);  // capped at 75/255 s: 25 levels at speed 1
  // The rate is 85 levels a second at speed 1, so the capped time gives 85 x 75 / 255 = 25 levels;
  // a longer pause would move the level no further.
  INCMARKERCOLOR(1);
  EXPECT_NEAR(*b.level, b.end, 1e-3);
  EXPECT_EQ(*b.dir, b.end_dir);
}

// What goes past a bound is turned back by the same amount. Grey 175 - 25 = 150 is 20 below 170
// and ends at 190, rising; 250 + 25 = 275 is 20 above 255 and ends at 235, falling; green 10 - 25
// = -15 ends at 15. Grey keeps to 170 to 255, the others to 0 to 255.
INSTANTIATE_TEST_SUITE_P(
    Levels, MarkerBounce,
    ::testing::Values(Bounce{"grey_down_past_170", &MARKERCOLOR2R, &MARKERCOLOR2D, 175, -1, 190, 1},
                      Bounce{"grey_up_past_255", &MARKERCOLOR2R, &MARKERCOLOR2D, 250, 1, 235, -1},
                      Bounce{"grey_inside", &MARKERCOLOR2R, &MARKERCOLOR2D, 200, 1, 225, 1},
                      Bounce{"red_up_past_255", &MARKERCOLORRR, &MARKERCOLORRD, 250, 1, 235, -1},
                      Bounce{"green_down_past_0", &MARKERCOLORGR, &MARKERCOLORGD, 10, -1, 15, 1},
                      Bounce{"blue_down", &MARKERCOLORBR, &MARKERCOLORBD, 100, -1, 75, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolkitFrame, MarkerColoursAdvanceWithTimeAndFormTheirDeviceColours) {
  MARKERCOLORTIMER->RESTART();
  platform::sleep_ms(100);
  INCMARKERCOLOR(2);  // 85 x 2 x 0.1 = 17 levels
  EXPECT_NEAR(MARKERCOLOR2R, 177, 0.2);  // 180 down by 17, reflected at 170
  EXPECT_EQ(MARKERCOLOR2D, 1);
  // At 170 levels a second the tolerance of 0.2 allows for a little over 1 ms of extra time.
  EXPECT_NEAR(MARKERCOLORRR, 17, 0.2);
  EXPECT_NEAR(MARKERCOLORGR, 187, 0.2);
  EXPECT_NEAR(MARKERCOLORBR, 153, 0.2);
  EXPECT_EQ(MARKERCOLORR, 17);
  EXPECT_EQ(MARKERCOLORG, 187);
  EXPECT_EQ(MARKERCOLORB, 153);
  EXPECT_EQ(MARKERCOLOR2RGB, VIDEO123->RGB(177, 177, 177));
  // The three marker colours use the same levels in turn: (17, 187, 153), then (187, 153, 17),
  // then (153, 17, 187).
  EXPECT_EQ(MARKERCOLORRGB, VIDEO123->RGB(17, 187, 153));
  EXPECT_EQ(MARKERCOLORRGB2, VIDEO123->RGB(187, 153, 17));
  EXPECT_EQ(MARKERCOLORRGB3, VIDEO123->RGB(153, 17, 187));
}

TEST_F(ToolkitFrame, MarkerColoursAreSavedAndRestoredWithTheirDeviceColours) {
  MARKERCOLORTIMER->RESTART();
  platform::sleep_ms(200);
  INCMARKERCOLOR(1);
  const double grey = MARKERCOLOR2R, red = MARKERCOLORRR;
  const MZINTEGER red_dir = MARKERCOLORRD;
  const TCOLOUR rgb = MARKERCOLORRGB, rgb3 = MARKERCOLORRGB3, grey_rgb = MARKERCOLOR2RGB;
  STOREMARKERCOLOR();
  // Each round moves the levels by 85 x 3 x 0.25 = 63.75, with bounces on the way.
  for (int i = 0; i < 5; ++i) {
    platform::sleep_ms(250);
    INCMARKERCOLOR(3);
  }
  // Without a changed colour here, the checks after the restore would pass even if it did nothing.
  ASSERT_NE(MARKERCOLORRGB, rgb);
  RESTOREMARKERCOLOR();
  // Compared exactly, because the saved level has to come back as it was and not be worked out
  // again.
  EXPECT_EQ(MARKERCOLOR2R, grey);
  EXPECT_EQ(MARKERCOLORRR, red);
  EXPECT_EQ(MARKERCOLORRD, red_dir);
  EXPECT_EQ(MARKERCOLORRGB, rgb);
  EXPECT_EQ(MARKERCOLORRGB3, rgb3);
  EXPECT_EQ(MARKERCOLOR2RGB, grey_rgb);
}

}  // namespace
