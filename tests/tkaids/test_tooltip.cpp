// Tooltips on the virtual clock: the rest times that place, unroll and complete the box, what
// breaks a rest, the box at the screen's edges, and the background put back exactly.
#include "mz8suite/mz8win32.h"
#include "quelso2/qtooltip.h"
#include "quelso2/qupdate.h"
#include "tests/tkaids/aids_fixture.h"

namespace {

class Tooltip : public AidsTest {
 protected:
  void SetUp() override {
    AidsTest::SetUp();
    draw_pattern();
    TTIPSTR = "Start the game";
    QKEY = 255;
    QMB = 0;
  }
  // One step with the pointer at (x, y) after `seconds` of virtual time.
  void step(int x, int y, double seconds) {
    advance(seconds);
    QMX = x, QMY = y;
    DOTOOLTIP();
  }
  bool box_colour(int x, int y) { return channels(x, y) == std::vector<int>({250, 250, 180}); }
};

}  // namespace

TEST_F(Tooltip, StateTableOfARestAndTheBackgroundRestored) {
  const auto screen = snapshot();
  step(300, 200, 0);  // the pointer arrived: the rest starts
  struct Row {
    double at;        // seconds of rest
    int placed;       // TTIPREDRAW
    int filled_rows;  // rows of the box filled from its top, -1 the whole box with its text
  };
  const Row rows[] = {
      {0.005, 0, 0},  // not yet 3/255
      {0.02, 1, 0},   // placed: background saved, nothing drawn
      {0.5, 1, 0},
      {0.65, 1, 5},   // unrolling: k = round(85 x (0.65 - 150/255)) = 5 tenths
      {0.69, 1, 9},
      {0.75, 1, -1},  // complete
      {2.0, 1, -1},
  };
  double t = 0;
  for (const Row& r : rows) {
    step(300, 200, r.at - t);
    t = r.at;
    EXPECT_EQ(TTIPREDRAW, r.placed) << r.at;
    if (r.placed == 0) {
      EXPECT_EQ(snapshot(), screen) << r.at;
      continue;
    }
    const int h = TTIPY2 - TTIPY;
    EXPECT_EQ(TTIPY, 220) << "20 pixels below the pointer";
    if (r.filled_rows == 0) {
      EXPECT_EQ(snapshot(), screen) << r.at << ": placing draws nothing";
    } else if (r.filled_rows > 0) {
      const int bottom = TTIPY + r.filled_rows * h / 10;
      EXPECT_TRUE(box_colour(TTIPX + 2, bottom - 2)) << r.at;
      EXPECT_FALSE(box_colour(TTIPX + 2, bottom + 2)) << r.at << ": below the unrolled part";
    } else {
      EXPECT_TRUE(box_colour(TTIPX + 2, TTIPY2 - 2)) << r.at;
      bool text = false;
      for (int x = TTIPX + 4; x < TTIPX2 - 4; ++x) text |= channels(x, TTIPY + h / 2) == std::vector<int>({0, 0, 0});
      EXPECT_TRUE(text) << r.at << ": the text in black";
    }
  }
  // A move ends the rest and puts the background back exactly.
  step(301, 200, 0.01);
  EXPECT_EQ(TTIPREDRAW, 0);
  EXPECT_EQ(TTIPREDRAWIMAGE, nullptr);
  EXPECT_EQ(snapshot(), screen);
}

TEST_F(Tooltip, WhatKeepsATipAway) {
  const auto screen = snapshot();
  struct Case {
    const char* what;
    void (*before)();
  };
  const Case cases[] = {
      {"no tooltip text", [] { TTIPSTR = ""; }},
      {"Ctrl held", [] { QKEYS[17] = true; }},
      {"Shift held", [] { QKEYS[16] = true; }},
      {"tooltips off", [] { TOOLTIPS = 0; }},
  };
  for (const Case& c : cases) {
    c.before();
    step(100, 100, 0);
    step(100, 100, 1.0);
    step(100, 100, 1.0);
    EXPECT_EQ(TTIPREDRAW, 0) << c.what;
    EXPECT_EQ(snapshot(), screen) << c.what;
    TTIPSTR = "Start the game";
    QKEYS[16] = QKEYS[17] = false;
    TOOLTIPS = 1;
    step(0, 0, 0);
  }
}

TEST_F(Tooltip, NoTipWhereTheUserClickedUntilThePointerMoves) {
  step(150, 150, 0);
  QMB = 1;
  step(150, 150, 0.01);
  QMB = 0;
  for (int i = 0; i < 5; ++i) step(150, 150, 0.3);
  EXPECT_EQ(TTIPREDRAW, 0);
  step(151, 150, 0.01);
  step(151, 150, 0.05);
  EXPECT_EQ(TTIPREDRAW, 1);
  // CLEARTOOLTIP takes the box away.
  step(151, 150, 1.0);
  const auto shown = snapshot();
  CLEARTOOLTIP();
  EXPECT_EQ(TTIPREDRAW, 0);
  EXPECT_NE(snapshot(), shown);
  step(151, 150, 1.0);
  EXPECT_EQ(TTIPREDRAW, 0) << "cleared where the pointer is: no new tip there";
}

TEST_F(Tooltip, BoxStaysOnTheScreenAtTheEdges) {
  step(635, 475, 0);
  step(635, 475, 0.02);
  ASSERT_EQ(TTIPREDRAW, 1);
  EXPECT_EQ(TTIPX2, 639);
  EXPECT_EQ(TTIPY2, 479);
  EXPECT_LT(TTIPY, 475);
  // A text wider than the screen starts at the left edge; its right edge stays where the
  // right-edge rule put it.
  step(5, 5, 0.02);
  TTIPSTR = MZSTRING(std::string(200, 'W'));
  step(320, 5, 0);
  step(320, 5, 0.02);
  EXPECT_EQ(TTIPX, 0);
  EXPECT_EQ(TTIPX2, 639);
}

TEST_F(Tooltip, JumpPastTheUnrollingAndTheHourlyRestart) {
  const auto screen = snapshot();
  step(200, 300, 0);
  step(200, 300, 0.02);
  step(200, 300, 176.0 / 255 - 0.02);
  step(200, 300, 3.0 / 255);  // 179/255: k = 10, the whole height without text
  EXPECT_TRUE(box_colour(TTIPX + 2, TTIPY2 - 2));
  step(200, 300, 3600);  // an hour of rest, then the rest starts again and the box goes
  step(200, 300, 0.001);
  EXPECT_EQ(TTIPREDRAW, 0);
  EXPECT_EQ(snapshot(), screen);
  step(200, 300, 0.02);
  EXPECT_EQ(TTIPREDRAW, 1) << "placed again";
}

TEST_F(Tooltip, ScreenChangeFreesTheBackgroundWithoutPuttingItBack) {
  step(200, 300, 0);
  step(200, 300, 1.0);
  step(200, 300, 1.0);
  const auto shown = snapshot();
  free_tooltip_background();
  EXPECT_EQ(TTIPREDRAW, 0);
  EXPECT_EQ(TTIPREDRAWIMAGE, nullptr);
  step(250, 300, 0.01);
  EXPECT_EQ(snapshot(), shown);
}
