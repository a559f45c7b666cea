// The ball sweep: sub-step geometry, the four tile probes, the paddle cases with the catch, the paddle sound, the hoop and the Multiball clone.
#include <cmath>
#include <tuple>

#include "mz8suite/mz8timer.h"
#include "tests/gamerules/rules_fixture.h"
#include "brellies/core/bmodes.h"

namespace gamerules {
namespace {

struct Step {
  MZINTEGER bx, by, px, py;
  bool operator==(const Step&) const = default;
};
std::vector<Step>& steps() {
  static std::vector<Step> s;
  return s;
}

class Sweep : public Rules {
 protected:
  void SetUp() override {
    Rules::SetUp();
    steps().clear();
    sweep_substep_hook = [](MZINTEGER, MZINTEGER bx, MZINTEGER by, MZINTEGER px, MZINTEGER py) {
      steps().push_back({bx, by, px, py});
    };
    GRAVITYSWITCH = 1;
    UPDATEGRAVITY();
    // The paddle far below the grid, still.
    PADDLEX = PADDLEX0 = 200;
    PADDLEY = PADDLEY0 = 400;
  }
  // Ball 0 from (XO, YO) at the frame's start to (X, Y) with velocity (XV, YV).
  static void ball(double xo, double yo, double x, double y, double xv, double yv) {
    BALLXO[0] = MZINTEGER(xo);
    BALLYO[0] = MZINTEGER(yo);
    BALLX[0] = x;
    BALLY[0] = y;
    BALLXV[0] = xv;
    BALLYV[0] = yv;
  }
};

TEST_F(Sweep, SubStepsFollowTheLongestMovement) {
  // Still ball and paddle: one sub-step one pixel to the lower right.
  ball(100, 350, 100.7, 350.2, 0, 0);
  CHECK();
  EXPECT_EQ(steps(), (std::vector<Step>{{101, 351, 200, 400}}));
  EXPECT_EQ(BALL, 5);
  // The ball 30 pixels right while the paddle moves 50: 50 sub-steps, the ball
  // (31 x I) div 50 along, the paddle one pixel each.
  steps().clear();
  ball(100, 350, 130, 350, 30, 0);
  PADDLEX0 = 150;
  CHECK();
  ASSERT_EQ(steps().size(), 50u);
  for (int i = 1; i <= 50; ++i) {
    EXPECT_EQ(steps()[i - 1].bx, 100 + 31 * i / 50) << i;
    EXPECT_EQ(steps()[i - 1].by, 350 + i / 50) << i;
    EXPECT_EQ(steps()[i - 1].px, 150 + i) << i;
  }
  // Moving left and up: each axis lengthened away from zero, divisions toward zero.
  steps().clear();
  PADDLEX0 = 200;
  ball(100, 350, 93.9, 347.5, -7, -3);  // trunc gives 93 and 347: DX = -8, DY = -4
  CHECK();
  ASSERT_EQ(steps().size(), 8u);
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(steps()[i - 1].bx, 100 - i) << i;
    EXPECT_EQ(steps()[i - 1].by, 350 - 4 * i / 8) << i;
  }
  // Dead slots are skipped; the extras without balls sweep nothing.
  steps().clear();
  BALLX[0] = -99.5;
  CHECK();
  EXPECT_TRUE(steps().empty());
  BALLX[0] = 100;
  GAMELEVELMODE = MODE_ENEMY_INVASION;
  CHECK();
  EXPECT_TRUE(steps().empty());
}

TEST_F(Sweep, TheFourProbesBounceOffATile) {
  // A solid block in cell (5, 5): pixels 200-239 x 100-119.
  struct Case {
    const char* side;
    double xo, yo, x, y, xv, yv;
    double want_x, want_y, want_xv, want_yv;
  } cases[] = {
      {"top", 215, 121, 215.5, 115, 0.6, -6, 215, 120, 0.4, 4},
      {"bottom", 215, 86, 215, 92, 0.6, 6, 215, 88, 0.4, -4},
      {"left", 241, 104, 236, 104, -6, 0.6, 240, 104, 4, 0.4},
      {"right", 186, 104, 192, 104, 6, 0.6, 188, 104, -4, 0.4},
  };
  for (const Case& c : cases) {
    clear_grid();
    SPOT[5][5] = 18;
    sounds().clear();
    ball(c.xo, c.yo, c.x, c.y, c.xv, c.yv);
    CHECK();
    EXPECT_EQ(BALLX[0], c.want_x) << c.side;
    EXPECT_EQ(BALLY[0], c.want_y) << c.side;
    EXPECT_NEAR(BALLXV[0], c.want_xv, 1e-12) << c.side;
    EXPECT_NEAR(BALLYV[0], c.want_yv, 1e-12) << c.side;
    EXPECT_EQ(SPOT[5][5], 18) << c.side;
    EXPECT_EQ(sounds().size(), 2u) << c.side;  // hit and solid
  }
  // A held ball passes through tiles.
  clear_grid();
  SPOT[5][5] = 16;
  BALLHELD[0] = 1;
  ball(215, 121, 215, 115, 0, -6);
  CHECK();
  EXPECT_EQ(SPOT[5][5], 16);
}

TEST_F(Sweep, HeatBreaksThroughAndTheNextProbeStillRuns) {
  // In heat the block above is destroyed without a bounce and the sweep goes on.
  SPOT[5][5] = 16;
  FLAMEMODE = 1;
  ball(215, 121, 215.5, 115, 0.6, -6);
  CHECK();
  EXPECT_EQ(SPOT[5][5], 0);
  EXPECT_EQ(BALLY[0], 115);
  EXPECT_EQ(BALLYV[0], -6);
  // A probe point less than a cell left of the screen maps to column 0 (the
  // division truncates toward zero); further out it meets nothing.
  clear_grid();
  FLAMEMODE = 0;
  SPOT[0][5] = 18;
  ball(-20, 104, -20, 104, -3, 0);
  CHECK();
  EXPECT_EQ(BALLX[0], -19);  // the top probe (-14, 105) lies in cell (0, 5)
  EXPECT_EQ(BALLY[0], 120);
  EXPECT_EQ(BALLXV[0], -2);
  ball(-60, 104, -60, 104, -3, 0);
  CHECK();
  EXPECT_EQ(BALLX[0], -60);
  EXPECT_EQ(BALLXV[0], -3);
}

TEST_F(Sweep, PaddleCasesAndTheCatch) {
  GRAVITYSWITCH = 1;
  UPDATEGRAVITY();  // BALLSTICK 1.5
  struct Case {
    const char* what;
    double xo, yo, x, y, xv, yv;
    double want_x, want_y, want_xv, want_yv;
    bool caught;
    double sx = 0, sy = 0;  // the paddle's velocity
  } cases[] = {
      {"underside", 230, 413, 230, 412, 1, -3, 230, 420, -0.5 + 1 / 1.5, 2, false},
      {"underside, top 11 below", 230, 412, 230, 411, 1, -3, 230, 420, -0.5 + 1 / 1.5, 2, false},
      {"top, exactly 10 below", 230, 411, 230, 410, 1, -3, 230, 388, 1 / 3.0, 0, false},
      // The catch limits are strict: |yv| < 0.8 and |xv| < 0.2 with the new velocity.
      {"top, yv exactly 0.8: not caught", 230, 389, 230.4, 389.5, 0, 0, 230.4, 388, 0, -0.8, false, 0, -0.8},
      {"top, xv exactly 0.2: not caught", 230, 389, 230.4, 389.5, 0, 0, 230.4, 388, 0.2, 0, false, 0.2, 0},
      {"top, just inside both: caught", 230, 389, 230.4, 389.5, 0, 0, 230.4, 388, 0.19, -0.79, true, 0.19, -0.79},
      {"left end", 192, 390, 192, 395.5, 0, 5, 188, 395.5, -2.5 / 1.5, -2.5 / 1.5, false},
      {"right end", 275, 390, 275, 395.5, 0, 5, 280, 395.5, 2.5 / 1.5, -2.5 / 1.5, false},
      {"top", 230, 383, 230.4, 389.5, 0.9, 6, 230.4, 388, 0.3, -4, false},
      {"top, slow: caught", 230, 389, 230.4, 389.5, 0.1, 0.5, 230.4, 388, 0.1 / 3, -0.5 / 1.5, true},
  };
  for (const Case& c : cases) {
    BALLHELD[0] = 0;
    SX = c.sx;
    SY = c.sy;
    ball(c.xo, c.yo, c.x, c.y, c.xv, c.yv);
    CHECK();
    EXPECT_NEAR(BALLX[0], c.want_x, 1e-12) << c.what;
    EXPECT_NEAR(BALLY[0], c.want_y, 1e-12) << c.what;
    EXPECT_NEAR(BALLXV[0], c.want_xv, 1e-12) << c.what;
    EXPECT_NEAR(BALLYV[0], c.want_yv, 1e-12) << c.what;
    EXPECT_EQ(BALLHELD[0], c.caught ? 1 : 0) << c.what;
    if (c.caught) {
      EXPECT_EQ(BLX[0], 30) << c.what;
    }
  }
  // The paddle's velocity gives the ball spin: moving up and left sends it up and left.
  BALLHELD[0] = 0;
  SX = -3;
  SY = -2;
  ball(230, 383, 230, 389.5, 0, 6);
  CHECK();
  EXPECT_NEAR(BALLXV[0], -3, 1e-12);
  EXPECT_NEAR(BALLYV[0], -2 - 4, 1e-12);
  // A destroyed paddle is passed through.
  SX = SY = 0;
  DEADPADDLEMODE = 1;
  ball(230, 383, 230, 389.5, 0, 6);
  CHECK();
  EXPECT_EQ(BALLY[0], 389.5);
  EXPECT_EQ(BALLYV[0], 6);
}

TEST_F(Sweep, TheBallMeetsThePaddleOnlyInsideItsEdges) {
  // The paddle covers x 200 to 279 and y 400 to 419, the ball's 11 x 11 box reaches from its
  // sub-step point. A still ball has one sub-step, one pixel to the lower right of where it was.
  GRAVITYSWITCH = 1;
  UPDATEGRAVITY();  // BALLSTICK 1.5
  struct Case {
    const char* what;
    double xo, yo;
    bool meets;
    double want_yv;
  } cases[] = {
      {"box's right side on the left end's column", 189, 394, true, -4 / 3.0},
      {"box's right side just left of the paddle", 188, 394, false, 3},
      {"box's left side on the right end's column", 278, 394, true, -2 / 3.0},
      {"box's left side just right of the paddle", 279, 394, false, 3},
      {"box's bottom on the top row", 230, 389, true, -2},
      {"box's bottom just above the paddle", 230, 388, false, 3},
      {"box's top on the bottom row", 230, 418, true, 2},
      {"box's top just below the paddle", 230, 419, false, 3},
  };
  for (const Case& c : cases) {
    BALLHELD[0] = 0;
    SX = SY = 0;
    ball(c.xo, c.yo, c.xo, c.yo, 1, 3);
    CHECK();
    EXPECT_NEAR(BALLYV[0], c.want_yv, 1e-12) << c.what;
    if (!c.meets) {
      EXPECT_EQ(BALLXV[0], 1) << c.what;
      EXPECT_EQ(BALLX[0], c.xo) << c.what;
      EXPECT_EQ(BALLY[0], c.yo) << c.what;
    }
  }
}

TEST_F(Sweep, PaddleSoundGates) {
  BALL = 0;
  // Strength |2 SY - BALLYV| = 6: volume 30.
  BALLYV[0] = 6;
  PLAYPADDLESOUND();
  EXPECT_EQ(sounds(), (std::vector<Sound>{{13, 30}}));
  // 0.1 s later a softer hit is silent, a harder one sounds (volume capped at 93).
  advance(0.1);
  BALLYV[0] = 3;
  PLAYPADDLESOUND();
  EXPECT_EQ(sounds().size(), 1u);
  BALLYV[0] = 30;
  PLAYPADDLESOUND();
  EXPECT_EQ(sounds().back(), (Sound{13, 93}));
  // After 0.2 s any hit counts; a weak one (at most 2) stays silent, the floor is 25.
  advance(0.3);
  BALLYV[0] = 1.5;
  PLAYPADDLESOUND();
  EXPECT_EQ(sounds().size(), 2u);
  advance(0.3);
  BALLYV[0] = 2.2;
  PLAYPADDLESOUND();
  EXPECT_EQ(sounds().back(), (Sound{13, 25}));
  // A ball held when the frame began is silent.
  advance(0.3);
  BALLHELD0[0] = 1;
  BALLYV[0] = 10;
  PLAYPADDLESOUND();
  EXPECT_EQ(sounds().size(), 3u);
}

TEST_F(Sweep, BasketCountedOnce) {
  LEVELMODE = 1;
  ball(520, 355, 520, 366, 0, 11);
  CHECK();
  EXPECT_EQ(SHOTS, 1);
  EXPECT_EQ(LEVELMODE, 3);
  EXPECT_EQ(BALLY[0], 366);  // a ball already through the line stays where it is
  ball(520, 355, 520, 366, 0, 11);
  CHECK();
  EXPECT_EQ(SHOTS, 1);
  // Not in play (phase 0) there is no hoop.
  LEVELMODE = 0;
  ball(520, 355, 520, 366, 0, 11);
  CHECK();
  EXPECT_EQ(SHOTS, 1);
}

TEST_F(Sweep, RimDeflectsOncePerHalfSecondAndTheBoardReflects) {
  LEVELMODE = 1;
  // The ball's centre just right of and below the rim's: it leaves to the right
  // and down, 1.4 times slower.
  ball(507, 362, 507, 362, -2.8, 1.4);
  CHECK();
  EXPECT_NEAR(BALLXV[0], 2.0, 1e-12);
  EXPECT_NEAR(BALLYV[0], 1.0, 1e-12);
  EXPECT_EQ(BALLX[0], 508);
  EXPECT_EQ(BALLY[0], 363);
  EXPECT_EQ(sounds().size(), 1u);
  // Within 0.5 s the ball passes through the rim.
  advance(0.2);
  ball(507, 362, 507, 362, -2.8, 1.4);
  CHECK();
  EXPECT_EQ(BALLXV[0], -2.8);
  // The backboard's left face reflects a ball coming from the left.
  ball(540, 300, 550, 300, 10, 0);
  CHECK();
  EXPECT_EQ(BALLX[0], 546);
  EXPECT_NEAR(BALLXV[0], -7, 1e-12);
  // And its right face one coming from the right.
  ball(565, 300, 555, 300, -10, 0);
  CHECK();
  EXPECT_EQ(BALLX[0], 560);
  EXPECT_NEAR(BALLXV[0], 7, 1e-12);
}

TEST_F(Sweep, CloneGates) {
  for (int b = 0; b <= BALLMAX; ++b) BALLX[b] = -100.0;
  BALLX[0] = 100;
  BALLY[0] = 200;
  BALLXV[0] = 2;
  BALLYV[0] = -4;
  // Multiball off, or a phase other than play: nothing.
  SPAWNBALLS(0);
  EXPECT_EQ(BALLCOUNT(), 1);
  MULTIMODE = 1;
  LEVELMODE = 1;
  SPAWNBALLS(0);
  EXPECT_EQ(BALLCOUNT(), 1);
  quiet();
  LEVELMODE = 0;
  SPAWNBALLS(0);
  ASSERT_EQ(BALLCOUNT(), 2);
  EXPECT_EQ(BALLX[1], 100);
  EXPECT_EQ(BALLY[1], 200);
  EXPECT_TRUE(std::fabs(BALLXV[1] - 3.4) < 1e-12 || std::fabs(BALLXV[1] - 0.6) < 1e-12) << BALLXV[1];
  EXPECT_NEAR(BALLYV[1], -4.4, 1e-12);
  // At most one clone each 0.2 s.
  advance(0.1);
  SPAWNBALLS(0);
  EXPECT_EQ(BALLCOUNT(), 2);
  advance(0.15);
  SPAWNBALLS(1);
  EXPECT_EQ(BALLCOUNT(), 3);
  // With three balls in play the timer starts again and nothing is cloned.
  advance(0.3);
  SPAWNBALLS(0);
  EXPECT_EQ(BALLCOUNT(), 3);
  EXPECT_LT(MULTITIMER2->GETELAPSED(), 0.01);
  // A hit on an occupied cell asks for the clone; an empty one does not.
  BALLX[2] = -100.0;
  advance(0.3);
  IX = IY = 3;
  CHECKSPOT(1, 1);
  EXPECT_EQ(BALLCOUNT(), 2);
  SPOT[3][3] = 18;
  CHECKSPOT(1, 1);
  EXPECT_EQ(BALLCOUNT(), 3);
}

}  // namespace
}  // namespace gamerules
