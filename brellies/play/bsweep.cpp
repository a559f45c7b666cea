// The ball sweep: balls and the paddle moved in whole-pixel sub-steps against the hoop, the tiles and the paddle; the paddle sound and the rules' stopwatches.
#include "brellies/play/bsweep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "brellies/core/bgameglobals.h"
#include "brellies/core/bmodes.h"
#include "brellies/core/bsounds.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/rules/btiles.h"
#include "mz8suite/mz8suite.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mzround.h"
#include "quelso2/qrandom.h"

// Carries each live ball and the paddle together from last frame's place to this frame's in small
// steps and settles the first contact found. CHECK hands each live slot to sweep_ball, which at a
// sub-step tries the hoop, then the tiles, then the paddle; a Stop ends that ball's sweep with its
// velocity and place already rewritten. BALLXO, BALLYO, PADDLEX0 and PADDLEY0 must hold the old
// places beforehand. The tests share globals: IX and IY name the probed cell, and PLAYPADDLESOUND
// finds its ball through BALL.
TTIMER* HOOPTIMER = nullptr;
TTIMER* PADDLESOUNDTIMER = nullptr;
double PADDLESOUNDA = 0.0;
MZINTEGER SHOTS = 0;
void (*sweep_substep_hook)(MZINTEGER BALL, MZINTEGER BX, MZINTEGER BY, MZINTEGER PX, MZINTEGER PY) = nullptr;

namespace {

void free_sweep_timers() {
  MZFREECLASS(HOOPTIMER);
  MZFREECLASS(PADDLESOUNDTIMER);
}

const UnitReset sweep_teardown(brellies_units(), free_sweep_timers);
const UnitState sweep_state(brellies_units(), PADDLESOUNDA, SHOTS, sweep_substep_hook);

// Hoop geometry: the front rim's centre and radius, the basket line, the backboard.
constexpr int kRimX = 512, kRimY = 368;
constexpr double kRimRadius = 7.0;
constexpr int kBasketY = 362, kBoardLeft = 546, kBoardRight = 560, kBoardTop = 276, kBoardBottom = 385;

enum class Outcome { Go, Stop };

// Test A: the rim, the basket and the backboard.
Outcome hoop_test(int b, int bx, int by) {
  bool ring = false;
  const int64_t cx = bx + 6 - kRimX, cy = by + 6 - kRimY;
  const double d = std::max<double>(1.0, double(cx * cx + cy * cy));
  // Half a second must pass between ring hits, so one touch does not slow the ball again at every
  // frame. A ball centre 4 right and 3 below the rim's centre is 5 away, inside the radius of 7.
  if (rule_timer(HOOPTIMER)->GETELAPSED() > 0.5 && std::sqrt(d) < kRimRadius) {
    // The velocity's own sign decides only for a centre at x 510 to 513 (y 367 to 370 below);
    // elsewhere the ball is sent away from the rim's centre.
    double sx = BALLXV[b] > 0 ? 1.0 : -1.0;
    if (bx + 6 > 513) sx = 1.0;
    if (bx + 6 <= 509) sx = -1.0;
    double sy = BALLYV[b] > 0 ? 1.0 : -1.0;
    if (by + 6 > 370) sy = 1.0;
    if (by + 6 <= 366) sy = -1.0;
    BALLXV[b] = std::fabs(BALLXV[b] / 1.4) * sx;
    BALLYV[b] = std::fabs(BALLYV[b] / 1.4) * sy;
    BALLX[b] = bx;
    BALLY[b] = by;
    HOOPTIMER->RESTART();
    PLAYHITSOUND(BALLXV[b], BALLYV[b]);
    ring = true;
  }
  // The ball must start the frame above the line, and PHASE_BASKET keeps it from counting twice. A
  // ball ending at 361.4 still reaches 362 through the lengthened step, so BALLY is then set to
  // the line.
  if (LEVELMODE != PHASE_BASKET && BALLXO[b] < 547 && bx > 511 && by >= kBasketY && BALLYO[b] < 363) {
    ++SHOTS;
    if (BALLY[b] < kBasketY) BALLY[b] = kBasketY;
    LEVELMODE = PHASE_BASKET;
  }
  const bool board_rows = by > kBoardTop && by < kBoardBottom;
  if (board_rows && bx > kBoardLeft && BALLXO[b] <= kBoardLeft) {
    BALLXV[b] = -BALLXV[b] * 0.7;
    BALLX[b] = kBoardLeft;
    BALLY[b] = by;
    PLAYHITSOUND(BALLXV[b], BALLYV[b]);
    return Outcome::Stop;
  }
  if (board_rows && bx < kBoardRight && BALLXO[b] >= kBoardRight) {
    BALLXV[b] = -BALLXV[b] * 0.7;
    BALLX[b] = kBoardRight;
    BALLY[b] = by;
    PLAYHITSOUND(BALLXV[b], BALLYV[b]);
    return Outcome::Stop;
  }
  return ring ? Outcome::Stop : Outcome::Go;
}

// Test B: the four probes, top, bottom, left, right.
Outcome tile_test(int b, int bx, int by) {
  struct Probe {
    int dx, dy;
  };
  static constexpr Probe kProbes[4] = {{5, 0}, {5, 11}, {0, 5}, {11, 5}};
  for (int p = 0; p < 4; ++p) {
    // CHECKSPOT is passed only the velocity, so the cell goes through IX and IY; the placements
    // below use them too.
    IX = (bx + kProbes[p].dx) / 40;
    IY = (by + kProbes[p].dy) / 20;
    if (!CHECKSPOT(BALLXV[b], BALLYV[b])) continue;
    switch (p) {
      case 0:
        BALLYV[b] = std::fabs(BALLYV[b]) / TILESTICK;
        BALLXV[b] = BALLXV[b] / TILESTICK;
        BALLX[b] = bx;
        // With by at 95 the probe finds row 4, y 80 to 99, and the ball goes to 100, just beneath
        // it.
        BALLY[b] = IY * 20 + 20;
        break;
      case 1:
        BALLYV[b] = -std::fabs(BALLYV[b]) / TILESTICK;
        BALLXV[b] = BALLXV[b] / TILESTICK;
        BALLX[b] = bx;
        BALLY[b] = IY * 20 - 12;
        break;
      case 2:
        BALLXV[b] = std::fabs(BALLXV[b]) / TILESTICK;
        BALLYV[b] = BALLYV[b] / TILESTICK;
        BALLX[b] = IX * 40 + 40;
        BALLY[b] = by;
        break;
      default:
        BALLXV[b] = -std::fabs(BALLXV[b]) / TILESTICK;
        BALLYV[b] = BALLYV[b] / TILESTICK;
        BALLX[b] = IX * 40 - 12;
        BALLY[b] = by;
        break;
    }
    return Outcome::Stop;
  }
  return Outcome::Go;
}

// Test C: the paddle's underside, its two ends, or its top with the catch.
Outcome paddle_test(int b, int bx, int by, int px, int py) {
  if (DEADPADDLEMODE != 0) return Outcome::Go;
  if (!(px < bx + 11 && px + PADDLESIZE > bx && py < by + 11 && py + PADDLEHEIGHT > by)) return Outcome::Go;
  // Must run before the responses below, because the strength comes from the incoming BALLYV.
  PLAYPADDLESOUND();
  const double bs = BALLSTICK;
  if (py + 10 < by) {
    BALLXV[b] = (SX - BALLXV[b]) / 2.0 + BALLXV[b] / bs;
    BALLYV[b] = std::fabs(BALLYV[b] / bs) + SY;
    BALLY[b] = PADDLEY + PADDLEHEIGHT;
  } else if (px - 5 > bx) {
    BALLZV[b] = SY - (BALLXV[b] / 2.0 + BALLYV[b] / 2.0) / bs;
    BALLWV[b] = SX - (BALLYV[b] / 2.0) / bs;
    // Left and up are negative, so min keeps the speed that leads away from this end faster; the
    // right end uses max for x.
    BALLXV[b] = std::min(BALLXV[b], BALLWV[b]);
    BALLYV[b] = std::min(BALLYV[b], BALLZV[b]);
    if (BALLY[b] > PADDLEY - 6) BALLX[b] = PADDLEX - 12;
  } else if (px + PADDLESIZE - 8 < bx) {
    BALLZV[b] = (BALLXV[b] / 2.0 - BALLYV[b] / 2.0) / bs + SY;
    BALLWV[b] = (BALLYV[b] / 2.0) / bs + SX;
    BALLXV[b] = std::max(BALLXV[b], BALLWV[b]);
    BALLYV[b] = std::min(BALLYV[b], BALLZV[b]);
    if (BALLY[b] > PADDLEY - 6) BALLX[b] = PADDLEX + PADDLESIZE;
  } else {
    // With a still paddle and a divisor of 1.5, a fall of 6 becomes a rise of 4. A fall of 1
    // leaves at about 0.67, under the 0.8 limit, and is caught if the sideways speed is small too.
    BALLYV[b] = BALLYV[b] > 0 ? SY - BALLYV[b] / bs : SY;
    BALLXV[b] = BALLXV[b] / 3.0 + SX;
    BALLY[b] = PADDLEY - 12;
    if (BALLHELD[b] == 0 && std::fabs(BALLYV[b]) < 0.8 && std::fabs(BALLXV[b]) < 0.2) {
      BALLHELD[b] = 1;
      BLX[b] = trunc_position(round_half_even(BALLX[b])) - PADDLEX;
    }
  }
  return Outcome::Stop;
}

// The lengthened step of one axis: one pixel further, away from zero.
int64_t lengthened(int64_t d) { return d >= 0 ? d + 1 : d - 1; }

void sweep_ball(int b) {
  const int64_t dx = lengthened(int64_t(trunc_position(BALLX[b])) - BALLXO[b]);
  const int64_t dy = lengthened(int64_t(trunc_position(BALLY[b])) - BALLYO[b]);
  const int64_t pdx = int64_t(PADDLEX) - PADDLEX0, pdy = int64_t(PADDLEY) - PADDLEY0;
  // The longest movement sets the count, so neither box moves more than one pixel per axis in a
  // sub-step.
  const int64_t n = std::max<int64_t>({std::llabs(pdx), std::llabs(pdy), std::llabs(dx), std::llabs(dy), 1});
  for (int64_t i = 1; i <= n; ++i) {
    const int bx = int(BALLXO[b] + dx * i / n), by = int(BALLYO[b] + dy * i / n);
    const int px = int(PADDLEX0 + pdx * i / n), py = int(PADDLEY0 + pdy * i / n);
    if (sweep_substep_hook) sweep_substep_hook(b, bx, by, px, py);
    if (LEVELMODE > PHASE_PLAY && hoop_test(b, bx, by) == Outcome::Stop) return;
    if (BALLHELD[b] == 0 && tile_test(b, bx, by) == Outcome::Stop) return;
    if (paddle_test(b, bx, by, px, py) == Outcome::Stop) return;
  }
}

}  // namespace

void CHECK() {
  if (GAMELEVELMODE >= MODE_ENEMY_INVASION) return;
  // The global BALL is the loop variable because PLAYPADDLESOUND reads it.
  for (BALL = 0; BALL <= BALLMAX; ++BALL) {
    if (BALLX[BALL] <= -99) continue;
    sweep_ball(BALL);
  }
  // The loop leaves BALL at 6, one past the last slot.
  BALL = BALLMAX;
}

void PLAYPADDLESOUND() {
  if (BALL < 0 || BALL > BALLMAX) return;
  const double a = std::fabs(2.0 * SY - BALLYV[BALL]);
  TTIMER* timer = rule_timer(PADDLESOUNDTIMER);
  // Within 0.2 s only an equal or stronger hit is accepted, which keeps a resting ball from
  // repeating the sound.
  if (timer->GETELAPSED() < 0.2 && a < PADDLESOUNDA) return;
  PADDLESOUNDA = a;
  if (BALLHELD0[BALL] == 0 && a > 2.0) {
    // A strength of 10 gives 50, while 3 gives 15 and is lifted to 25.
    const double v = round_half_even(5.0 * std::min(a, 1000.0));
    rule_sound(PADDLESOUND, MZINTEGER(std::clamp(v, 25.0, 93.0)));
  }
  timer->RESTART();
}

void make_rule_timers() {
  // rule_timer fills only empty slots, so a second call leaves running timers alone.
  for (TTIMER** t : {&SPEEDTIMER, &HOOPTIMER, &PADDLESOUNDTIMER, &MULTITIMER2, &TRAFFICLIGHTTIMER, &BROWNSWITCHTIMER})
    rule_timer(*t);
}
