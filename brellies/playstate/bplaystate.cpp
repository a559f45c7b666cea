// Play state: the ball slots, the paddle and its movement history, the mouse box, gravity, the level phase, the level's counts, paddle placement, speed limits, frame pacing and the Multiball clone.
#include "brellies/playstate/bplaystate.h"

#include <cmath>
#include <limits>
#include <new>

#include "brellies/core/bgameglobals.h"
#include "brellies/core/bkinds.h"
#include "brellies/core/bmodes.h"
#include "brellies/core/breset.h"
#include "brellies/files/bsprites.h"
#include "brellies/files/bconfig.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/mzround.h"
#include "platform/platform.h"
#include "quelso2/qframe.h"
#include "quelso2/qrandom.h"

double BALLX[BALLSLOTS] = {-100.0, -100.0, -100.0, -100.0, -100.0, -100.0};
double BALLY[BALLSLOTS] = {}, BALLXV[BALLSLOTS] = {}, BALLYV[BALLSLOTS] = {};
double BALLZV[BALLSLOTS] = {}, BALLWV[BALLSLOTS] = {};
MZINTEGER BALLHELD[BALLSLOTS] = {}, BALLHELD0[BALLSLOTS] = {}, BALLHELD1[BALLSLOTS] = {};
MZINTEGER BLX[BALLSLOTS] = {};
MZINTEGER BALLXO[BALLSLOTS] = {}, BALLYO[BALLSLOTS] = {};
MZINTEGER BALLSTILL[BALLSLOTS] = {};
MZINTEGER BALL = 0;

MZINTEGER PADDLEX = 0, PADDLEY = 0, PADDLEX0 = 0, PADDLEY0 = 0;
MZINTEGER PADDLESIZE = 80;
double PADDLEHEALTH = 100.0;
MZINTEGER SX1 = 0, SX2 = 0, SX3 = 0, SY1 = 0, SY2 = 0, SY3 = 0;
double SX = 0.0, SY = 0.0, SX0 = 0.0, SY0 = 0.0;

MZINTEGER MXB1 = 0, MYB1 = 0, MXB2 = 639, MYB2 = 479;

// As the default gravity setting (1) gives them.
double GRAVITY = 0.15, TILESTICK = 1.5, BALLSTICK = 1.5;

TTIMER* SPEEDTIMER = nullptr;
double SPEEDLASTTIME = 0.0;

MZINTEGER LEVELMODE = PHASE_PLAY, FORCEBONUSROUND = 0;
MZINTEGER DEADPADDLEMODE = 0, INVINCIBLEPADDLE = 0;
MZINTEGER GAMETIMERMODE = GAMETIMER_NONE;
MZINTEGER BALLS0 = 0;
MZINTEGER TIME = 0;
MZINTEGER IX = 0, IY = 0;
MZINTEGER LEFT = 0;
MZINTEGER LC1 = 0, LR1 = 0, LG1 = 0, LB1 = 0;
MZINTEGER LC2 = 0, LR2 = 0, LG2 = 0, LB2 = 0;
TTIMER* MULTITIMER2 = nullptr;

namespace {

void free_play_timers() {
  MZFREECLASS(SPEEDTIMER);
  MZFREECLASS(MULTITIMER2);
}

const UnitReset playstate_teardown(brellies_units(), free_play_timers);
const UnitState balls_state(brellies_units(), BALLX, BALLY, BALLXV, BALLYV, BALLZV, BALLWV, BALLHELD, BALLHELD0,
                            BALLHELD1, BLX, BALLXO, BALLYO, BALLSTILL, BALL);
const UnitState paddle_state(brellies_units(), PADDLEX, PADDLEY, PADDLEX0, PADDLEY0, PADDLESIZE, PADDLEHEALTH, SX1,
                             SX2, SX3, SY1, SY2, SY3, SX, SY, SX0, SY0, MXB1, MYB1, MXB2, MYB2);
const UnitState play_state(brellies_units(), GRAVITY, TILESTICK, BALLSTICK, SPEEDLASTTIME, LEVELMODE,
                           FORCEBONUSROUND, DEADPADDLEMODE, INVINCIBLEPADDLE, TIME, IX, IY, GAMETIMERMODE, BALLS0);
const UnitState counts_state(brellies_units(), LEFT, LC1, LR1, LG1, LB1, LC2, LR2, LG2, LB2);

constexpr double kFrameTime = 1.0 / 30.0;
constexpr double kSlowFrame = 0.04;
constexpr double kSpeedStep = 1.05;
// More steps than any finite length needs between the largest double and the
// smallest normal one; only an absurd limit (infinite, or 0 and below for the
// maximum) reaches it.
constexpr int kMaxSpeedSteps = 32768;

// A component that a 1.05 step can no longer change counts as 0; an infinite
// one becomes the largest finite value of its sign with the finite one dropped,
// so the vector keeps its heading and the steps can bring it down.
void tame_components(double& XV, double& YV) {
  if (std::isinf(XV) || std::isinf(YV)) {
    const double big = std::numeric_limits<double>::max();
    XV = std::isinf(XV) ? std::copysign(big, XV) : 0.0;
    YV = std::isinf(YV) ? std::copysign(big, YV) : 0.0;
    return;
  }
  if (std::fpclassify(XV) == FP_SUBNORMAL) XV = 0.0;
  if (std::fpclassify(YV) == FP_SUBNORMAL) YV = 0.0;
}

}  // namespace

void SETBOUNDS2(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) {
  MOUSE()->SETBOUNDS(X1, Y1, X2, Y2);
  MXB1 = X1;
  MYB1 = Y1;
  MXB2 = X2;
  MYB2 = Y2;
}

void GETPADDLEXY() {
  MZINTEGER x = QMX, y = QMY;
  if (x < MXB1) x = MXB1;
  if (y < MYB1) y = MYB1;
  if (x > MXB2) x = MXB2;
  if (y > MYB2) y = MYB2;
  if (GAMELEVELMODE >= MODE_TARGET_INVASION) {
    // The pointer is the middle of the gun sight (a missing sight counts as 0 x 0).
    const TIMAGE* sight = SPRITEP[GUNSIGHTKIND];
    const MZINTEGER w = sight ? sight->MYWIDTH : 0, h = sight ? sight->MYHEIGHT : 0;
    PADDLEX = x - w / 2 - 1;
    PADDLEY = y - h / 2 - 1;
  } else {
    PADDLEX = x - PADDLESIZE / 2;
    PADDLEY = y;
  }
}

void SETMINIMUMSPEED(double& XV, double& YV, double N) {
  tame_components(XV, YV);
  for (int step = 0; step < kMaxSpeedSteps && std::sqrt(XV * XV + YV * YV) < N; ++step) {
    if (XV == 0.0 && YV == 0.0) YV = 1.0;
    XV *= kSpeedStep;
    YV *= kSpeedStep;
  }
}

void SETMAXIMUMSPEED(double& XV, double& YV, double N) {
  tame_components(XV, YV);
  for (int step = 0; step < kMaxSpeedSteps && std::sqrt(XV * XV + YV * YV) > N; ++step) {
    XV /= kSpeedStep;
    YV /= kSpeedStep;
  }
}

void UPDATEGRAVITY() {
  switch (GRAVITYSWITCH) {
    case GRAVITY_NONE: GRAVITY = 0.0; break;
    case GRAVITY_LIGHT: GRAVITY = 0.15; break;
    case GRAVITY_MEDIUM: GRAVITY = 0.25; break;
    case GRAVITY_HIGH: GRAVITY = 0.5; break;
    case GRAVITY_EXTREME: GRAVITY = 1.0; break;
    default: break;  // an unknown setting keeps the gravity it had
  }
  TILESTICK = BALLSTICK = GRAVITYSWITCH == GRAVITY_NONE ? 1.0 : 1.5;
}

void CHECKMOUSEINPLACE() {
  // The platform takes client coordinates in a window and full screen alike and
  // adds the window's frame itself.
  if (!platform::window_exists()) return;
  platform::confine_pointer(MXB1, MYB1, MXB2, MYB2);
}

namespace {

// The time, in seconds of the platform's counter (which the rule timers count), at
// which the timer first reads more than a frame. The timer reads its count as a float,
// so the count is found by that very reading rather than by rounding the frame time.
double frame_deadline(const TTIMER& timer) {
  const int64_t freq = timer.RAW_FREQ > 0 ? timer.RAW_FREQ : 1;
  const auto over = [freq](int64_t count) {
    return static_cast<double>(static_cast<float>(static_cast<long double>(count) / static_cast<long double>(freq))) >
           kFrameTime;
  };
  int64_t count = static_cast<int64_t>(kFrameTime * static_cast<double>(freq));
  while (count > 0 && over(count - 1)) --count;
  while (!over(count)) ++count;
  return static_cast<double>(timer.RAW_START + count) / static_cast<double>(platform::counter_frequency());
}

}  // namespace

void QUELSOPROCESSMISSSLOWTIMES() {
  TTIMER* timer = rule_timer(SPEEDTIMER);
  if (SPEEDLASTTIME > kSlowFrame) {
    PROCESSDONTUPDATEVIDEO123 = true;
    QUELSOPROCESS();
    SPEEDLASTTIME = kSlowFrame;
    timer->RESTART();
  } else {
    QUELSOPROCESS();
    double elapsed = timer->GETELAPSED();
    SPEEDLASTTIME = elapsed;
    if (!(elapsed > kFrameTime)) {
      SPEEDLASTTIME = kFrameTime;
      // Sleep to the first count at which the timer reads more than a frame; the
      // check stays the timer's own, so the loop only repeats on an early wake.
      const double deadline = frame_deadline(*timer);
      do {
        platform::sleep_until(deadline);
        elapsed = timer->GETELAPSED();
      } while (!(elapsed > kFrameTime));
    }
    timer->RESTART();
  }
  if (WINSHELLACTIVE) CHECKMOUSEINPLACE();
}

TTIMER* rule_timer(TTIMER*& slot) {
  if (!slot) {
    try {
      slot = new TTIMER();
    } catch (const std::bad_alloc&) {
      slot = nullptr;
    }
    if (!slot) FATAL("unable to create timer");
    slot->RESTART();
  }
  return slot;
}

MZINTEGER BALLCOUNT() {
  MZINTEGER n = 0;
  for (int b = 0; b <= BALLMAX; ++b)
    if (BALLX[b] > -100) ++n;
  return n;
}

void SPAWNBALLS(MZINTEGER BALL) {
  TTIMER* timer = rule_timer(MULTITIMER2);
  if (timer->GETELAPSED() < 0.2 || MULTIMODE == 0 || LEVELMODE != PHASE_PLAY) return;
  timer->RESTART();
  if (BALLCOUNT() >= 3 || BALL < 0 || BALL > BALLMAX) return;
  for (int i = 0; i <= BALLMAX; ++i) {
    if (BALLX[i] != -100.0) continue;
    BALLX[i] = BALLX[BALL];
    BALLY[i] = BALLY[BALL];
    BALLXO[i] = BALLXO[BALL];
    BALLYO[i] = BALLYO[BALL];
    const double s = RANDOM(2) * 2 - 1;
    BALLXV[i] = BALLXV[BALL] * (1 + 0.7 * s);
    BALLYV[i] = BALLYV[BALL] * 1.1;
    return;
  }
}

MZINTEGER trunc_position(double v) {
  // Far beyond the playfield either way; keeps the conversion defined.
  constexpr double kLimit = 1e8;
  if (!(v > -kLimit)) return MZINTEGER(-kLimit);
  if (!(v < kLimit)) return MZINTEGER(kLimit);
  return trunc_to_int(v);
}
