// The pointer: shapes drawn from the built-in images with their hot spots, system cursors, the
// pointer over edit fields, shape -1 in system-pointer mode, and the display counter.
#include "tests/tkres/tkres_fixture.h"

namespace {

class Pointer : public ToolkitTest {
 protected:
  // The order matters: LOADIMAGES needs an open screen and MAINDIR, and QUELSOCURSOR does nothing
  // until INIT2COMPLETE is set. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ToolkitTest::SetUp();
    open_screen();
    MAINDIR = data_tree_internal();
    ASSERT_EQ(LOADIMAGES(), 0);
    INIT2COMPLETE = true;
    // QMPT0 remembers the shape last built, and a request equal to it builds nothing. A test that
    // wants shape 1 as its first shape has to change this value beforehand.
    QMPT0 = 1;
    WINSHELL_SHOWSYSCURSOR = false;
  }
  // Null on either side counts as different. The sizes are compared first, so the loop reads both
  // pictures only inside their bounds.
  static bool same_pixels(TIMAGE* a, TIMAGE* b) {
    if (!a || !b) return false;
    if (a->MYWIDTH != b->MYWIDTH || a->MYHEIGHT != b->MYHEIGHT) return false;
    for (int y = 0; y < a->MYHEIGHT; ++y)
      for (int x = 0; x < a->MYWIDTH; ++x)
        if (a->GETPIXEL(x, y) != b->GETPIXEL(x, y)) return false;
    return true;
  }
};

}  // namespace

TEST_F(Pointer, EachShapeDrawsItsImageAtItsHotSpot) {
  struct Case {
    MZINTEGER kind, image, dx, dy;
  };
  // The displacement is added to the mouse position, so it is the negated hot spot: shape 1 draws
  // image 8 four pixels left of and seven above the mouse. Shapes without an entry of their own,
  // such as 6, 8, 20 and -5, fall back to the arrow, image 9.
  const Case cases[] = {{0, 9, 0, 0},        {1, 8, -4, -7},      {2, 16, -4, 0},      {3, 17, -4, 0},
                        {4, 13, 0, 0},       {5, 14, 0, -20},     {7, 20, 0, 0},       {10, 11, -6, -6},
                        {50, 46, -7, -7},    {51, 47, -4, -9},    {52, 48, -7, -7},    {53, 49, -9, -4},
                        {54, 50, -9, -9},    {99, 19, -8, -14},   {160, 160, -17, 0},  {161, 161, -2, 0},
                        {162, 162, -17, -39}, {163, 163, -23, -33}, {164, 164, 0, -12}, {165, 165, -27, -12},
                        {6, 9, 0, 0},        {8, 9, 0, 0},        {20, 9, 0, 0},       {-5, 9, 0, 0}};
  for (const Case& c : cases) {
    QUELSOCURSOR(c.kind);
    ASSERT_NE(MPTIMAGE, nullptr) << c.kind;
    EXPECT_NE(MPTIMAGE, QIMAGE[c.image]) << "a copy, not the table's own image";
    EXPECT_TRUE(same_pixels(MPTIMAGE, QIMAGE[c.image])) << c.kind;
    EXPECT_EQ(CUR_DX, c.dx) << c.kind;
    EXPECT_EQ(CUR_DY, c.dy) << c.kind;
    EXPECT_EQ(VIDEO()->CURSOR->XPOS_DISPLACE, c.dx) << c.kind;
    EXPECT_EQ(VIDEO()->CURSOR->YPOS_DISPLACE, c.dy) << c.kind;
    // The copy must be transparent whatever the table says: images 8, 9 and 11 are opaque in the
    // sheet's own list.
    EXPECT_TRUE(MPTIMAGE->MYIMAGEFLAGS & IMAGE_TRANSPARENT);
    EXPECT_EQ(MPTIMAGE->TRANSPARENT, QBLACK);
    // After a build the two agree, which is what lets the next request for the same shape be
    // skipped.
    EXPECT_EQ(QMPT0, QMPT);
    EXPECT_EQ(CURRENTCURSOR, 0) << "no system pointer over the window";
  }
}

TEST_F(Pointer, SystemShapesOnlyInSystemPointerMode) {
  struct Case {
    MZINTEGER kind;
    MZCURSOR* cursor;
  };
  // Shapes with no system counterpart, here 2, 8 and 165, get the system arrow, although 2 and 165
  // have drawn images of their own.
  const Case cases[] = {{0, &MYCUR_ARROW},     {1, &MYCUR_IBEAM},    {2, &MYCUR_ARROW},  {10, &MYCUR_CROSS},
                        {50, &MYCUR_SIZENWSE}, {51, &MYCUR_SIZENS},  {52, &MYCUR_SIZENESW}, {53, &MYCUR_SIZEWE},
                        {54, &MYCUR_SIZEALL},  {99, &MYCUR_WAIT},    {165, &MYCUR_ARROW}, {8, &MYCUR_ARROW}};
  // Were all the cursor handles equal, for instance null because loading failed, the comparisons
  // below would pass without proving anything.
  ASSERT_NE(MYCUR_IBEAM, MYCUR_ARROW) << "the window's cursors are loaded";
  WINSHELL_SHOWSYSCURSOR = true;
  for (const Case& c : cases) {
    QUELSOCURSOR(c.kind);
    EXPECT_EQ(CURRENTCURSOR, *c.cursor) << c.kind;
    ASSERT_NE(MPTIMAGE, nullptr);
    EXPECT_EQ(MPTIMAGE->MYWIDTH, 1) << "nothing drawn over the system pointer";
    EXPECT_EQ(MPTIMAGE->GETPIXEL(0, 0), QBLACK);
  }
}

// Comparing addresses, not pixels, shows that neither the toolkit's image nor the one handed to
// the screen's cursor was replaced.
TEST_F(Pointer, TheSameShapeBuildsNothing) {
  QUELSOCURSOR(2);
  TIMAGE* built = MPTIMAGE;
  TIMAGE* handed = VIDEO()->CURSOR->IMAGE;
  QUELSOSETCURSOR();
  EXPECT_EQ(MPTIMAGE, built);
  EXPECT_EQ(VIDEO()->CURSOR->IMAGE, handed);
  WINSHELL_SHOWSYSCURSOR = true;  // a change of mode rebuilds
  QUELSOSETCURSOR();
  EXPECT_EQ(MPTIMAGE->MYWIDTH, 1);
}

TEST_F(Pointer, OverAnEditFieldTheIBeamUnlessWaiting) {
  QMOUSEOVEREDIT = true;
  QMPT0 = -2;  // the start value 1 would equal the I-beam and build nothing
  QUELSOCURSOR(2);
  // The requested 2 is replaced by 1 in QMPT itself, not just in what is drawn. Shape 99 is the
  // exception and stays.
  EXPECT_EQ(QMPT, 1);
  EXPECT_TRUE(same_pixels(MPTIMAGE, QIMAGE[8]));
  QUELSOCURSOR(99);
  EXPECT_EQ(QMPT, 99);
  EXPECT_TRUE(same_pixels(MPTIMAGE, QIMAGE[19]));
  WINSHELL_SHOWSYSCURSOR = true;
  QUELSOCURSOR(99);
  EXPECT_EQ(CURRENTCURSOR, MYCUR_IBEAM);  // the system pointer is the I-beam even then
}

TEST_F(Pointer, NoPointerInSystemModeHidesItUntilTheNextShape) {
  WINSHELL_SHOWSYSCURSOR = true;
  SHOWCURSORSTATE = 0;
  QUELSOCURSOR(3);
  // 11 belongs to none of the shapes, so it survives only if shape -1 leaves the displacement
  // alone.
  CUR_DX = 11;
  // In system mode -1 switches the mode off, drives the display counter below 0 and sets
  // CURSORTOGGLED2. The next real shape sees that flag, turns the mode back on and clears it.
  QUELSOCURSOR(-1);
  EXPECT_FALSE(WINSHELL_SHOWSYSCURSOR);
  EXPECT_TRUE(CURSORTOGGLED2);
  EXPECT_LT(SHOWCURSORSTATE, 0);
  EXPECT_EQ(MPTIMAGE->MYWIDTH, 1);
  EXPECT_EQ(CUR_DX, 11) << "shape -1 keeps the displacement";
  QUELSOCURSOR(0);
  EXPECT_TRUE(WINSHELL_SHOWSYSCURSOR);
  EXPECT_FALSE(CURSORTOGGLED2);
  EXPECT_GE(SHOWCURSORSTATE, 0);
  EXPECT_EQ(CURRENTCURSOR, MYCUR_ARROW);
}

TEST_F(Pointer, TogglingEndsWhateverTheDisplayCounterWas) {
  struct Case {
    bool system_before;
    MZINTEGER counter_before, counter_after;
  };
  // A toggle moves the counter at least one step and goes on until its sign is right: below 0 to
  // hide, 0 or more to show. So hiding turns 5 into -1 but -3 into -4, and showing turns -7 into 0
  // but 2 into 3.
  const Case cases[] = {{true, 5, -1}, {true, 0, -1}, {true, -3, -4}, {false, -7, 0}, {false, 2, 3}};
  for (const Case& c : cases) {
    WINSHELL_SHOWSYSCURSOR = c.system_before;
    SHOWCURSORSTATE = c.counter_before;
    QMPT0 = 4;
    TOGGLEWINCURSOR();
    EXPECT_EQ(WINSHELL_SHOWSYSCURSOR, !c.system_before);
    EXPECT_EQ(SHOWCURSORSTATE, c.counter_after) << c.counter_before;
    // -2 differs from the shape on display, so the next request builds the pointer again for the
    // new mode.
    EXPECT_EQ(QMPT0, -2);
  }
}

TEST_F(Pointer, TogglingPassesOnAWaitingReLayoutRequest) {
  struct Case { MZINTEGER wreboot, qreboot, wreboot_after, qreboot_after; };
  // A request of -1 in WREBOOT moves to QREBOOT if that is 0. If QREBOOT is taken, as with 5, it
  // stays untouched and WREBOOT becomes -2, which a later toggle passes on once QREBOOT is free.
  const Case cases[] = {{-1, 0, 0, -1}, {-1, 5, -2, 5}, {-2, 0, 0, -1}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    WREBOOT = c.wreboot;
    QREBOOT = c.qreboot;
    TOGGLEWINCURSOR();
    EXPECT_EQ(WREBOOT, c.wreboot_after) << c.wreboot << " " << c.qreboot;
    EXPECT_EQ(QREBOOT, c.qreboot_after) << c.wreboot << " " << c.qreboot;
  }
  QREBOOT = 0;
}

TEST_F(Pointer, NothingHappensBeforeTheToolkitHasStarted) {
  INIT2COMPLETE = false;
  QUELSOCURSOR(2);
  EXPECT_EQ(MPTIMAGE, nullptr);
  // Still the value from SetUp: a refused request must not be remembered as built, or the same
  // shape would be skipped after the start.
  EXPECT_EQ(QMPT0, 1);
}

TEST_F(Pointer, ADisplacementNeedsTheScreensCursor) {
  CLOSEGRAPHICS();
  try {
    SETCURSORDISPLACEMENT(1, 2);
    ADD_FAILURE() << "no fatal error";
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_STREQ(e.what(),
                 "setCursorDisplacement error - make sure vidFlags is correct, so that video123.cusor is valid.");
  }
  // The displacement is stored before the cursor is checked, so it keeps the new value although
  // the call ended in an exception.
  EXPECT_EQ(CUR_DX, 1);
}

TEST(PointerOverRect, BothEndsAreInside) {
  struct Case {
    MZINTEGER x, y;
    bool inside;
  };
  // The corners are inclusive: 0 to 9 covers ten columns, so 9 is inside and 10 is not.
  const Case cases[] = {{9, 9, true}, {10, 9, false}, {0, 0, true}, {-1, 0, false}, {5, 10, false}};
  for (const Case& c : cases) {
    QMX = c.x;
    QMY = c.y;
    EXPECT_EQ(MOUSEOVERRECT(0, 0, 9, 9), c.inside) << c.x << "," << c.y;
  }
  // The mouse position is global and this test has no fixture to reset it.
  QMX = QMY = 0;
}
