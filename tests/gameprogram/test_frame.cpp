// The frame loop's own steps: walls, the stall jolt, the safety line, held balls, paddle history, power-up expiry and pause, ball speed limits.
#include <cmath>

#include "brellies/files/bconfig.h"
#include "brellies/play/bframe.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/program/bprogram.h"
#include "mz8suite/mz8timer.h"
#include "quelso2/qrandom.h"
#include "tests/gameprogram/program_fixture.h"

using namespace gameprogram;

namespace {

class Frame : public GameProgram {
 protected:
  void SetUp() override {
    GameProgram::SetUp();
    make_program_timers();
    sync_clock();
  }
  static void ball(MZINTEGER b, double x, double y, double xv, double yv) {
    BALLX[b] = x;
    BALLY[b] = y;
    BALLXV[b] = xv;
    BALLYV[b] = yv;
  }
  static double speed(MZINTEGER b) { return std::hypot(BALLXV[b], BALLYV[b]); }
};

}  // namespace

TEST_F(Frame, WallsSendBallsBack) {
  TILESTICK = 1.5;
  struct Case {
    double x, y, xv, yv;
    double x_after, y_after, xv_after, yv_after;
  };
  const Case cases[] = {
      {630, 200, 4, 1, 627, 200, -4, 1},     // right wall
      {627, 200, 4, 1, 627, 200, 4, 1},      // on the line: as it is
      {-3, 200, -4, 1, 0, 200, 4, 1},        // left wall
      {300, -6, 2, -9, 300, 0, 2, 6},        // top: a third of the speed lost with gravity
      {300, 10, 2, -9, 300, 10, 2, -9},
  };
  for (const Case& c : cases) {
    ball(0, c.x, c.y, c.xv, c.yv);
    bounce_off_walls();
    EXPECT_DOUBLE_EQ(BALLX[0], c.x_after) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(BALLY[0], c.y_after) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(BALLXV[0], c.xv_after) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(BALLYV[0], c.yv_after) << c.x << "," << c.y;
  }
  ball(1, 650, 200, 3, 0);  // ball 1 too; empty slots stay empty
  bounce_off_walls();
  EXPECT_DOUBLE_EQ(BALLX[1], 627);
  EXPECT_DOUBLE_EQ(BALLX[2], -100.0);
}

TEST_F(Frame, StalledBallsAreJoltedOnAFixedSeed) {
  struct Case {
    MZINTEGER gravity_switch;
    double yv;  // a vertical speed inside the stall band
  };
  for (Case c : {Case{1, 0.3}, Case{0, 0.0}}) {
    GRAVITYSWITCH = c.gravity_switch;
    UPDATEGRAVITY();
    auto jolt = [&] {
      ball(0, 300, 200, 5, c.yv - GRAVITY);
      BALLSTILL[0] = 0;
      int frames = 0;
      while (speed(0) < 9.0 && frames < 200) {
        BALLYV[0] = c.yv - GRAVITY;  // held in the band, as a ball lying still would be
        BALLX[0] = 300;
        BALLY[0] = 200;
        move_balls();
        ++frames;
      }
      return frames;
    };
    RANDSEED = 4242;
    const int frames = jolt();
    EXPECT_EQ(frames, 101) << "gravity " << c.gravity_switch;
    EXPECT_GE(speed(0), 9.0);
    EXPECT_GT(std::fabs(BALLXV[0]), 1.0);
    const double xv = BALLXV[0], yv = BALLYV[0];
    RANDSEED = 4242;
    jolt();
    EXPECT_DOUBLE_EQ(BALLXV[0], xv) << "the same seed, the same jolt";
    EXPECT_DOUBLE_EQ(BALLYV[0], yv);
  }
}

TEST_F(Frame, BallsMoveUnderGravityAndNeverStartLeftOfTheEdge) {
  GRAVITYSWITCH = 1;
  UPDATEGRAVITY();
  ball(0, -5, 100, 2, 1);
  move_balls();
  EXPECT_DOUBLE_EQ(BALLYV[0], 1.15);
  EXPECT_DOUBLE_EQ(BALLX[0], 1.0);  // put at -1 first
  EXPECT_DOUBLE_EQ(BALLY[0], 101.15);
}

TEST_F(Frame, SafetyLineAndHeldBalls) {
  SAFETYMODE = 1;
  struct Case {
    MZINTEGER from;  // BALLYO
    double y, yv;
    double y_after, yv_after;
  };
  const Case cases[] = {
      {430, 436, 6, 433, -6},  // crossing downwards: bounced
      {433, 434, 1, 433, -1},  // from the line itself
      {436, 440, 4, 440, 4},   // already below: not caught
      {436, 430, -6, 430, -6}, // upwards: through
  };
  for (const Case& c : cases) {
    ball(0, 100, c.y, 0, c.yv);
    BALLYO[0] = c.from;
    safety_line_and_held_balls();
    EXPECT_DOUBLE_EQ(BALLY[0], c.y_after) << c.from;
    EXPECT_DOUBLE_EQ(BALLYV[0], c.yv_after) << c.from;
  }
  DEADPADDLEMODE = 1;  // no line without a paddle
  ball(0, 100, 436, 0, 6);
  BALLYO[0] = 430;
  safety_line_and_held_balls();
  EXPECT_DOUBLE_EQ(BALLY[0], 436);
  // A held ball rides on the paddle.
  PADDLEX = 200;
  PADDLEY = 400;
  BALLHELD[1] = 1;
  BLX[1] = 34;
  ball(1, 0, 0, 0, 0);
  safety_line_and_held_balls();
  EXPECT_DOUBLE_EQ(BALLX[1], 234);
  EXPECT_DOUBLE_EQ(BALLY[1], 388);
}

TEST_F(Frame, PaddleHistory) {
  const MZINTEGER moves[][2] = {{6, -3}, {12, 0}, {0, 9}};
  PADDLEX = PADDLEY = 100;
  for (const auto& m : moves) {
    PADDLEX0 = PADDLEX;
    PADDLEY0 = PADDLEY;
    PADDLEX += m[0];
    PADDLEY += m[1];
    update_paddle_history();
  }
  EXPECT_EQ(SX1, 0);
  EXPECT_EQ(SX2, 12);
  EXPECT_EQ(SX3, 6);
  EXPECT_DOUBLE_EQ(SX, 3.0);
  EXPECT_DOUBLE_EQ(SX0, 3.0);
  EXPECT_DOUBLE_EQ(SY, 1.0);
  EXPECT_DOUBLE_EQ(SY0, -0.5);
  IGNORENEXTS = true;
  PADDLEX0 = PADDLEX;
  PADDLEX += 300;  // a jump: this frame's velocity stays, the history goes
  update_paddle_history();
  EXPECT_DOUBLE_EQ(SX, 52.0);
  EXPECT_EQ(SX1, 0);
  EXPECT_EQ(SX3, 0);
  EXPECT_DOUBLE_EQ(SX0, 0.0);
  EXPECT_FALSE(IGNORENEXTS);
}

TEST_F(Frame, PowerUpsEndAtTheirDurationPlusOne) {
  GAMELEVELMODE = MODE_CAMPAIGN;
  set_powerup_durations();
  struct Case {
    MZINTEGER* flag;
    TTIMER* timer;
    MZINTEGER duration;
  };
  const Case cases[] = {{&FLAMEMODE, FLAMETIMER, 10},   {&RAPIDMODE, RAPIDTIMER, 60},
                        {&FREEZEMODE, FREEZETIMER, 30}, {&MULTIMODE, MULTITIMER, 15},
                        {&EXPLOSIVEMODE, EXPLOSIVETIMER, 10}, {&MISSILEMODE, MISSILETIMER, 10},
                        {&SAFETYMODE, SAFETYTIMER, 30}};
  for (const Case& c : cases) {
    *c.flag = 1;
    c.timer->RESTART();
    advance(c.duration + 0.999);
    expire_powerups();
    EXPECT_EQ(*c.flag, 1) << c.duration;
    advance(0.002);
    expire_powerups();
    EXPECT_EQ(*c.flag, 0) << c.duration;
  }
  // Size up shrinks the paddle and pulls held balls back on it.
  PADDLESIZE = 120;
  BLX[0] = 100;
  BLX[1] = 50;
  PADDLESIZETIMER->RESTART();
  advance(61.01);
  expire_powerups();
  EXPECT_EQ(PADDLESIZE, 80);
  EXPECT_EQ(BLX[0], 73);
  EXPECT_EQ(BLX[1], 50);
  // The extra games have shorter ones.
  GAMELEVELMODE = MODE_ENEMY_INVASION;
  set_powerup_durations();
  EXPECT_EQ(RAPIDTIME, 15);
  EXPECT_EQ(FREEZETIME, 10);
  EXPECT_EQ(PADDLESIZETIME, 20);
}

TEST_F(Frame, TheHoopRoundAndResultsSwitchEveryPowerUpOff) {
  FLAMEMODE = RAPIDMODE = SAFETYMODE = 1;
  PADDLESIZE = 120;
  for (TTIMER* t : {FLAMETIMER, RAPIDTIMER, SAFETYTIMER, PADDLESIZETIMER}) t->RESTART();
  LEVELMODE = 1;
  expire_powerups();
  EXPECT_EQ(FLAMEMODE + RAPIDMODE + SAFETYMODE, 0);
  EXPECT_EQ(PADDLESIZE, 80);
}

TEST_F(Frame, APauseKeepsThePowerUpsTimeLeft) {
  GAMELEVELMODE = MODE_CAMPAIGN;
  set_powerup_durations();
  FLAMEMODE = 1;
  FLAMETIMER->RESTART();
  advance(7.0);  // 4 seconds left (10 + 1 - 7)
  STOPTIMERS();
  advance(500.0);
  expire_powerups();
  EXPECT_EQ(FLAMEMODE, 1);
  STARTTIMERS();
  EXPECT_NEAR(FLAMETIMER->GETELAPSED(), 7.0, 0.01);
  advance(3.9);
  expire_powerups();
  EXPECT_EQ(FLAMEMODE, 1);
  advance(0.2);
  expire_powerups();
  EXPECT_EQ(FLAMEMODE, 0);
}

TEST_F(Frame, BallSpeedLimits) {
  struct Case {
    MZINTEGER gravity_switch;
    double xv, yv;
    double xv_after, yv_after;  // within 0.01
  };
  const double slowed = 20 / std::pow(1.05, 8);
  const Case cases[] = {
      {0, 0, 0, 0, std::pow(1.05, 23)},    // at rest: straight down
      {0, 20, 0, slowed, 0},               // slowed in steps
      {0, 6, 8, 6, 8},                     // inside the limits
      {1, 120, 5, 90, 5},                  // gravity: only the horizontal cap
      {1, -95, 0, -90, 0},
      {2, 0, 300, 0, 300},
  };
  for (const Case& c : cases) {
    GRAVITYSWITCH = c.gravity_switch;
    BALL = 3;
    ball(3, 10, 10, c.xv, c.yv);
    CHECKBALLSPEED();
    EXPECT_NEAR(BALLXV[3], c.xv_after, 0.01) << c.xv << "," << c.yv;
    EXPECT_NEAR(BALLYV[3], c.yv_after, 0.01) << c.xv << "," << c.yv;
  }
}
