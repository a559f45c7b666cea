// Scroll bars: geometry and clamping, arrows (the wrapping style), page clicks and keys, thumb
// drags of both kinds, held-arrow timing on the virtual clock, bars too short for their thumb,
// and clearing a bar while it is held.
#include <vector>

#include "quelso2/qframe.h"
#include "tests/tkedit/edit_fixture.h"

namespace {

class Scroll : public EditToolkit {
 protected:
  // One modal-loop step as far as scroll bars take part.
  void step() {
    QUELSOPROCESS();
    QEVENT = 0;
    if (QSTATE != 0)
      scroll_hold_step();
    else
      scroll_bars_step();
  }
  // A new press of the left button at (X, Y), as the bars' pass sees it.
  static void press(MZINTEGER x, MZINTEGER y) {
    QMX = x;
    QMY = y;
    QMB = 1;
    QMB0 = 0;
    scroll_bars_step();
  }
  // One step of a hold with the held pointer moved by (DX, DY).
  static void drag_by(MZINTEGER dx, MZINTEGER dy) {
    QMB0 = 1;
    QMX0 = QMX;
    QMY0 = QMY;
    QMX += dx;
    QMY += dy;
    scroll_hold_step();
  }
  MZINTEGER m = 100, n = 0;
};

struct Geometry {
  const char* name;
  MZINTEGER style, w, h, m, s, n;
  MZINTEGER bs, space_top, space_bottom, pos_top, pos_bottom;  // along the axis, from the bar's start
  MZINTEGER m_after, n_after;
};

TEST_F(Scroll, GeometryClampsTheCallersValuesAndSizesTheThumb) {
  const std::vector<Geometry> cases = {
      {"proportional at the top", 0, 10, 200, 100, 10, 0, 10, 10, 189, 10, 28, 100, 0},
      {"proportional in the middle", 0, 10, 200, 100, 10, 50, 10, 10, 189, 100, 118, 100, 50},
      {"minimum thumb", 0, 20, 200, 100, 10, 90, 20, 20, 179, 160, 179, 100, 90},
      {"long count", 0, 10, 200, 1000, 1, 999, 10, 10, 189, 180, 189, 1000, 999},
      {"count below the page", 0, 10, 200, 5, 10, 3, 10, 10, 189, 10, 189, 5, 0},
      {"position past the end", 0, 10, 200, 100, 10, 150, 10, 10, 189, 172, 189, 100, 90},
      {"count of 0", 0, 10, 200, 0, 1, 0, 10, 10, 189, 10, 189, 1, 0},
      {"short horizontal arrows", 1, 10, 12, 10, 2, 0, 5, 5, 4, 5, 9, 10, 0},
      // Too short for its thumb with no room to move: the thumb sits at the top.
      {"short bar, count equal to page", 0, 10, 20, 5, 5, 0, 8, 8, 11, 8, 15, 5, 0},
  };
  for (const Geometry& g : cases) {
    m = g.m;
    n = g.n;
    PSCROLL s = QSCROLL(1, 1, 30, 40, g.w, g.h, g.style, g.s, m, n);
    const MZINTEGER a = g.style == 1 ? 30 : 40;
    EXPECT_EQ(s->BS, g.bs) << g.name;
    EXPECT_EQ(SPACETOP - a, g.space_top) << g.name;
    EXPECT_EQ(SPACEBOTTOM - a, g.space_bottom) << g.name;
    EXPECT_EQ(POSTOP - a, g.pos_top) << g.name;
    EXPECT_EQ(POSBOTTOM - a, g.pos_bottom) << g.name;
    EXPECT_EQ(m, g.m_after) << g.name;
    EXPECT_EQ(n, g.n_after) << g.name;
    QCLEARSCROLL(s);
  }
  EXPECT_TRUE(errors().empty());
  EXPECT_EQ(SCROLLLIST, nullptr);
}

TEST_F(Scroll, TheWrappingStyleGoesRoundBothEnds) {
  m = 10;
  PSCROLL s = QSCROLL(1, 1, 0, 0, 200, 12, 6, 3, m, n);
  SCROLLUPKEY(s, 0);
  EXPECT_EQ(n, 7);
  SCROLLDOWNKEY(s, 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(QEVENT, 1);

  // The plain style stops at the ends instead.
  PSCROLL plain = QSCROLL(2, 1, 0, 20, 200, 12, 1, 3, m, n);
  SCROLLUPKEY(plain, 0);
  EXPECT_EQ(n, 0);
}

TEST_F(Scroll, APressOnAnArrowAtTheStartReportsTheBarButNoChange) {
  PSCROLL s = QSCROLL(5, 1, 100, 100, 10, 200, 0, 10, m, n);
  QMX = 104;
  QMY = 102;
  QMB = 1;
  QMB0 = 0;
  scroll_bars_step();
  EXPECT_EQ(QEVENT, 5);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(QSCROLLEVENT, 0);
  EXPECT_EQ(QSTATE, 4) << "the back arrow is held by the mouse";
  EXPECT_EQ(SCP, s);
}

TEST_F(Scroll, PageClicksAndPageKeysStepByThePage) {
  PSCROLL s = QSCROLL(5, 1, 100, 100, 10, 200, 0, 10, m, n);
  s->PGUPKEY = 33;
  s->PGDNKEY = 34;
  // A click below the thumb.
  QMX = 104;
  QMY = 250;
  QMB = 1;
  QMB0 = 0;
  scroll_bars_step();
  EXPECT_EQ(n, 10);
  EXPECT_EQ(QSCROLLEVENT, 4);
  EXPECT_EQ(QEVENT, 5);
  QMB = 0;
  QEVENT = 0;
  QKEY7 = 34;
  scroll_bars_step();
  EXPECT_EQ(n, 20);
  EXPECT_EQ(QSCROLLEVENT, 4);
  QKEY7 = 33;
  n = 0;
  QSCROLLREFRESH(s);
  QEVENT = 0;
  scroll_bars_step();
  EXPECT_EQ(QEVENT, 5) << "at the start the key still reports the bar";
  EXPECT_EQ(QSCROLLEVENT, 0);
  EXPECT_EQ(n, 0);
}

TEST_F(Scroll, AScrollEndsOnTheLastPageButNeverBeforeTheFirstItem) {
  struct Case {
    const char* name;
    MZINTEGER count, start;
    bool by_page;
    MZINTEGER after, moved;  // moved: the change a page step reports
  };
  // A scroll clamps to count - page first and to 0 after: with fewer items than a page, the
  // first item stays first, and a page step reports no change.
  const std::vector<Case> cases = {
      {"page key, fewer items than a page", 5, 0, true, 0, 0},
      {"arrow key, fewer items than a page", 5, 0, false, 0, 0},
      {"page key past the last page", 100, 85, true, 90, 5},
      {"arrow key at the last page", 100, 90, false, 90, 0},
  };
  for (const Case& c : cases) {
    m = c.count;
    n = c.start;
    PSCROLL s = QSCROLL(5, 1, 100, 100, 10, 200, 0, 10, m, n);
    s->PGDNKEY = 34;
    QKEY7 = 0;
    if (c.by_page) {
      QKEY7 = 34;
      scroll_bars_step();
    } else {
      SCROLLDOWNKEY(s, 0);
    }
    EXPECT_EQ(n, c.after) << c.name;
    if (c.by_page) {
      EXPECT_EQ(QSCROLLMOVED, c.moved) << c.name;
      EXPECT_EQ(QSCROLLEVENT, c.moved == 0 ? 0 : 4) << c.name;
    }
    QKEY7 = 0;
    CLEARQSTATE();
    QCLEARSCROLL(s);
  }
}

TEST_F(Scroll, APressRightAfterAPageStepWaitsAndStepsNoFurther) {
  QSCROLL(5, 1, 100, 100, 10, 200, 0, 10, m, n);
  // The button goes down below the thumb and stays down.
  script("frame 1\nMouseMove x=104 y=250\nMouseDown x=104 y=250 button=1 buttons=1\n");
  for (int i = 0; i < 3; ++i) QUELSOPROCESS();
  ASSERT_EQ(QMB, 1);
  QMB0 = 0;
  scroll_bars_step();
  EXPECT_EQ(n, 10);
  // A new press in the very next step waits for the release, 50/85 s at most, and is not taken.
  QMB0 = 0;
  const double before = platform::seconds();
  scroll_bars_step();
  EXPECT_NEAR(platform::seconds() - before, 50 / 85.0, 2.0 / 30);
  EXPECT_EQ(n, 10);
  // That step took no page step, so the next press steps at once.
  QMB0 = 0;
  const double again = platform::seconds();
  scroll_bars_step();
  EXPECT_EQ(n, 20);
  EXPECT_LT(platform::seconds() - again, 1.0 / 30);
}

TEST_F(Scroll, AGrabbedThumbMovesToTheNearestPositionWhereverItWasTaken) {
  // Ten items, two a page: the trough is 180 long and the thumb 37, so the eight positions share
  // 143 pixels of drag. The grab takes half of 180 / 10 off the pointer's offset in the thumb, so
  // a drag of 9 pixels already moves on by one: N = (drag + 9) x 8 div 143.
  struct Case {
    MZINTEGER grab, drag, after;
  };
  const std::vector<Case> cases = {
      {0, 8, 0}, {0, 9, 1}, {20, 9, 1}, {30, 27, 2}, {20, 26, 1},
  };
  for (const Case& c : cases) {
    m = 10;
    n = 0;
    PSCROLL s = QSCROLL(9, 1, 100, 100, 10, 200, 0, 2, m, n);
    ASSERT_EQ(SPACEBOTTOM - SPACETOP + 1, 180);
    ASSERT_EQ(POSBOTTOM - POSTOP + 1, 37);
    const std::string what = std::to_string(c.grab) + " + " + std::to_string(c.drag);
    press(105, POSTOP + c.grab);
    ASSERT_EQ(QSTATE, 1) << what;
    drag_by(0, c.drag);
    EXPECT_EQ(n, c.after) << what;
    QMB = 0;
    scroll_hold_step();
    QCLEARSCROLL(s);
  }
}

TEST_F(Scroll, AThumbDragFollowsThePointerAndSlidersRecomputeEveryFrame) {
  for (MZINTEGER style : {1, 5}) {
    n = 0;
    PSCROLL s = QSCROLL(9, 1, 100, 100, 200, 12, style, 10, m, n);
    press(115, 105);  // on the thumb (the trough starts at 112)
    ASSERT_EQ(QSTATE, 1) << style;
    drag_by(200 - 115, 0);
    EXPECT_EQ(QSCROLLEVENT, 5) << style;
    const MZINTEGER dragged = n;
    EXPECT_GT(dragged, 30) << style;
    EXPECT_EQ(QMY, 105) << "the pointer is held on its line";
    // A frame in which the pointer did not move.
    n = 0;
    QMX0 = QMX;
    scroll_hold_step();
    if (style == 1) {
      EXPECT_EQ(n, 0) << "a plain bar recomputes only when the pointer moved";
      EXPECT_EQ(QSCROLLEVENT, 0);
    } else {
      EXPECT_EQ(n, dragged) << "a slider recomputes every frame";
    }
    QMB = 0;
    scroll_hold_step();
    EXPECT_EQ(QSTATE, 0) << "release ends the drag";
    QCLEARSCROLL(s);
  }
}

TEST_F(Scroll, AHeldArrowStepsAtOnceThenAfter250msThenEvery50ms) {
  QSCROLL(3, 1, 100, 100, 10, 200, 0, 1, m, n);
  script("frame 1\nMouseMove x=104 y=297\nMouseDown x=104 y=297 button=1 buttons=1\n");
  std::vector<double> steps;
  MZINTEGER last = n;
  for (int i = 0; i < 120 && steps.size() < 8; ++i) {
    step();
    if (n != last) {
      steps.push_back(platform::seconds());
      last = n;
    }
  }
  ASSERT_GE(steps.size(), 5u);
  const double frame = 1.0 / 30;
  EXPECT_NEAR(steps[1] - steps[0], 0.25, 2 * frame);
  for (size_t i = 2; i < steps.size(); ++i) EXPECT_NEAR(steps[i] - steps[i - 1], 0.05, 2 * frame) << i;
}

TEST_F(Scroll, ClearingTheHeldBarEndsTheHold) {
  PSCROLL s = QSCROLL(3, 1, 100, 100, 10, 200, 0, 1, m, n);
  SCROLLDOWNKEY(s, 1);
  ASSERT_EQ(SCP, s);
  ASSERT_EQ(QSTATE, 5);
  QCLEARSCROLL(s);
  EXPECT_EQ(SCP, nullptr);
  EXPECT_EQ(QSTATE, 0);
  scroll_hold_step();  // reads nothing of the freed bar
  scroll_bars_step();
  EXPECT_TRUE(errors().empty());
}

TEST_F(Scroll, ClearingABarOfAnotherLevelOrNoBarIsReported) {
  PSCROLL s = QSCROLL(3, 1, 100, 100, 10, 200, 0, 1, m, n);
  QINSTANCE = 1;
  QCLEARSCROLL(s);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "qClearScroll, s=p/np^.instance = 0/nqInstance = 1");
  EXPECT_EQ(SCROLLLIST, s);
  QINSTANCE = 0;
  TSCROLL stranger;
  QCLEARSCROLL(&stranger);
  ASSERT_EQ(errors().size(), 2u);
  EXPECT_EQ(errors()[1].rfind("qClearScroll/nthe pointer was not part of scrollList/np = ", 0), 0u);
}

}  // namespace
