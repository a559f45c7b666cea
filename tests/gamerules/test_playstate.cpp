// Play state: speed limits, paddle placement, gravity settings and frame pacing.
#include <cmath>
#include <limits>

#include "mz8suite/mz8timer.h"
#include "brellies/core/bkinds.h"
#include "brellies/core/bmodes.h"
#include "brellies/files/bsprites.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qframe.h"
#include "tests/gamerules/rules_fixture.h"

namespace gamerules {
namespace {

double length(double x, double y) { return std::sqrt(x * x + y * y); }

TEST(SpeedLimits, ScaleInSteps) {
  struct Case {
    const char* what;
    double xv, yv, n;
    bool minimum;
    double want_x, want_y;
  } cases[] = {
      // 1.0 x 1.05^23 is the first step not below 3.0.
      {"at rest raised straight down", 0, 0, 3.0, true, 0, std::pow(1.05, 23)},
      {"inside the maximum untouched", 3, 4, 14.0, false, 3, 4},
      {"exactly the maximum untouched", 3, 4, 5.0, false, 3, 4},
      {"exactly the minimum untouched", 3, 4, 5.0, true, 3, 4},
      {"above the minimum untouched", 30, 40, 3.0, true, 30, 40},
  };
  for (const Case& c : cases) {
    double x = c.xv, y = c.yv;
    if (c.minimum)
      SETMINIMUMSPEED(x, y, c.n);
    else
      SETMAXIMUMSPEED(x, y, c.n);
    EXPECT_NEAR(x, c.want_x, 1e-12) << c.what;
    EXPECT_NEAR(y, c.want_y, 1e-12) << c.what;
  }
  double x = 30, y = 40;  // length 50 brought under 14 within one step
  SETMAXIMUMSPEED(x, y, 14.0);
  EXPECT_LE(length(x, y), 14.0);
  EXPECT_GT(length(x, y) * 1.05, 14.0);
  EXPECT_NEAR(x / y, 0.75, 1e-12);
  x = 0.3, y = -0.4;  // raised above 3 within one step, direction kept
  SETMINIMUMSPEED(x, y, 3.0);
  EXPECT_GE(length(x, y), 3.0);
  EXPECT_LT(length(x, y) / 1.05, 3.0);
  EXPECT_NEAR(x / y, -0.75, 1e-12);
}

// Values no 1.05 step can bring to the limit end all the same.
TEST(SpeedLimits, EndForEveryInput) {
  const double inf = std::numeric_limits<double>::infinity();
  const double tiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    const char* what;
    double xv, yv, n;
    bool minimum;
  } cases[] = {
      {"infinite x under a maximum", inf, 2.0, 14.0, false},
      {"infinite y under a maximum", 0.0, -inf, 14.0, false},
      {"both infinite under a maximum", -inf, inf, 14.0, false},
      {"subnormal x raised", tiny, 0.0, 3.0, true},
      {"subnormal both raised", -tiny, tiny, 3.0, true},
      {"infinite minimum", 1.0, 1.0, inf, true},
      {"negative maximum", 1.0, 1.0, -1.0, false},
  };
  for (const Case& c : cases) {
    double x = c.xv, y = c.yv;
    if (c.minimum)
      SETMINIMUMSPEED(x, y, c.n);
    else
      SETMAXIMUMSPEED(x, y, c.n);
    if (std::isfinite(c.n) && c.n > 0) {
      EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << c.what;
      if (c.minimum)
        EXPECT_GE(length(x, y), c.n) << c.what;
      else
        EXPECT_LE(length(x, y), c.n) << c.what;
    }
  }
  // An infinite component keeps its heading.
  double x = inf, y = 1.0;
  SETMAXIMUMSPEED(x, y, 14.0);
  EXPECT_GT(x * 1.05, 14.0);
  EXPECT_LE(x, 14.0);
  EXPECT_EQ(y, 0.0);
  // A subnormal vector counts as at rest: straight down.
  x = tiny, y = 0.0;
  SETMINIMUMSPEED(x, y, 3.0);
  EXPECT_EQ(x, 0.0);
  EXPECT_NEAR(y, std::pow(1.05, 23), 1e-12);
}

class PlayState : public Rules {};

TEST_F(PlayState, GravitySettings) {
  struct Case {
    MZINTEGER setting;
    double gravity, stick;
  } cases[] = {{0, 0.0, 1.0}, {1, 0.15, 1.5}, {2, 0.25, 1.5}, {3, 0.5, 1.5}, {4, 1.0, 1.5}};
  for (const Case& c : cases) {
    GRAVITYSWITCH = c.setting;
    UPDATEGRAVITY();
    EXPECT_EQ(GRAVITY, c.gravity) << c.setting;
    EXPECT_EQ(TILESTICK, c.stick) << c.setting;
    EXPECT_EQ(BALLSTICK, c.stick) << c.setting;
  }
  // An unknown setting keeps the gravity and bounces as with gravity.
  for (MZINTEGER odd : {7, -1}) {
    GRAVITYSWITCH = 0;
    UPDATEGRAVITY();
    GRAVITYSWITCH = odd;
    UPDATEGRAVITY();
    EXPECT_EQ(GRAVITY, 0.0) << odd;
    EXPECT_EQ(TILESTICK, 1.5) << odd;
    EXPECT_EQ(BALLSTICK, 1.5) << odd;
  }
}

TEST_F(PlayState, PaddleFollowsThePointerInsideTheBox) {
  SETBOUNDS2(0, 320, 639, 460);
  EXPECT_EQ(MXB1, 0);
  EXPECT_EQ(MYB1, 320);
  EXPECT_EQ(MXB2, 639);
  EXPECT_EQ(MYB2, 460);
  struct Case {
    MZINTEGER qmx, qmy, size;
    MZINTEGER want_x, want_y;
  } cases[] = {
      {300, 400, 80, 260, 400},  // the pointer is the middle of the top edge
      {0, 400, 80, -40, 400},    // at the left edge half the paddle leaves the screen
      {-50, 100, 80, -40, 320},  // outside: on the nearest edge of the box
      {900, 900, 80, 599, 460},
      {301, 330, 120, 241, 330},
      {100000, 100000, 80, 599, 460},  // off the client area
  };
  for (const Case& c : cases) {
    QMX = c.qmx;
    QMY = c.qmy;
    PADDLESIZE = c.size;
    GETPADDLEXY();
    EXPECT_EQ(PADDLEX, c.want_x) << c.qmx << "," << c.qmy;
    EXPECT_EQ(PADDLEY, c.want_y) << c.qmx << "," << c.qmy;
  }
  // The clamp order: the low bounds first, then the high ones, so a box given
  // upside down ends on its high corner.
  SETBOUNDS2(100, 100, 50, 50);
  QMX = 75;
  QMY = 75;
  PADDLESIZE = 80;
  GETPADDLEXY();
  EXPECT_EQ(PADDLEX, 50 - 40);
  EXPECT_EQ(PADDLEY, 50);
}

TEST_F(PlayState, GunSightCentredOnThePointer) {
  TIMAGE* saved = SPRITEP[GUNSIGHTKIND];
  TIMAGE sight(25, 25);
  SPRITEP[GUNSIGHTKIND] = &sight;
  SETBOUNDS2(0, 0, 639, 479);
  GAMELEVELMODE = MODE_TARGET_INVASION;
  QMX = 100;
  QMY = 100;
  GETPADDLEXY();
  EXPECT_EQ(PADDLEX, 87);
  EXPECT_EQ(PADDLEY, 87);
  // Still clamped to the box first.
  QMX = -20;
  QMY = 700;
  GETPADDLEXY();
  EXPECT_EQ(PADDLEX, -13);
  EXPECT_EQ(PADDLEY, 479 - 13);
  // No sight image: the pointer less one pixel.
  SPRITEP[GUNSIGHTKIND] = nullptr;
  QMX = QMY = 100;
  GETPADDLEXY();
  EXPECT_EQ(PADDLEX, 99);
  // Below 102 the paddle again.
  GAMELEVELMODE = MODE_ENEMY_INVASION;
  GETPADDLEXY();
  EXPECT_EQ(PADDLEX, 60);
  SPRITEP[GUNSIGHTKIND] = saved;
}

TEST_F(PlayState, SlowFrameSkipsOnePresentWithoutWaiting) {
  make_rule_timers();
  SPEEDTIMER->RESTART();
  const long long before = platform::null::frame_count();
  // A frame taking 0.01 s: presented, then paced to just over 1/30 s.
  advance(0.01);
  QUELSOPROCESSMISSSLOWTIMES();
  EXPECT_EQ(platform::null::frame_count(), before + 1);
  EXPECT_NEAR(SPEEDLASTTIME, 1.0 / 30.0, 1e-9);
  EXPECT_LT(SPEEDTIMER->GETELAPSED(), 0.001);
  // A frame taking 0.05 s: presented (the present itself waits for the
  // vertical blank), then no pacing wait, and remembered as slow.
  advance(0.05);
  QUELSOPROCESSMISSSLOWTIMES();
  EXPECT_EQ(platform::null::frame_count(), before + 2);
  EXPECT_GT(SPEEDLASTTIME, 0.05);
  EXPECT_LT(SPEEDTIMER->GETELAPSED(), 0.001);
  // The next one skips its present and does not wait.
  const double t1 = platform::seconds();
  advance(0.2);
  QUELSOPROCESSMISSSLOWTIMES();
  EXPECT_EQ(platform::null::frame_count(), before + 2);
  EXPECT_EQ(SPEEDLASTTIME, 0.04);
  EXPECT_FALSE(PROCESSDONTUPDATEVIDEO123);
  EXPECT_LT(platform::seconds() - t1, 0.202);
  // However slow, the frame after a skipped one presents again.
  advance(0.3);
  QUELSOPROCESSMISSSLOWTIMES();
  EXPECT_EQ(platform::null::frame_count(), before + 3);
}

}  // namespace
}  // namespace gamerules
