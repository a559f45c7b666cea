// One frame of play: paddle history, power-up expiry, ball motion and speed limits, the safety line, the light and switch sweeps, the walls and the request codes.
#include "brellies/play/bframe.h"

#include <cmath>

#include "brellies/core/bsounds.h"
#include "brellies/rules/bblocks.h"
#include "brellies/rules/bcheats.h"
#include "brellies/files/bconfig.h"
#include "brellies/play/bdevrun.h"
#include "brellies/play/bextragames.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/rules/bhues.h"
#include "brellies/core/bkinds.h"
#include "brellies/play/blaunch.h"
#include "brellies/play/blevelend.h"
#include "brellies/files/blevelfile.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bobjpass.h"
#include "brellies/objects/bpickups.h"
#include "brellies/play/bplaydisplay.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/play/bsweep.h"
#include "brellies/rules/btiles.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8types.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qrandom.h"
#include "quelso2/qrecover.h"
#include "quelso2/qsound.h"
#include "quelso2/quelso2.h"

// Carries out one frame of play in a fixed order. game_frame copies the static playfield to the
// screen, notes the old paddle and ball positions, moves things, runs the checks, and only then
// draws and handles requests. The steps share the ball arrays and work on them in turn, so later
// ones correct what move_balls did, and they rely on the old positions noted at the top. A step
// that returns anything but FrameOutcome::Next ends the frame there and sends the game flow
// elsewhere.
MZBOOLEAN IGNORENEXTS = false;
MZINTEGER IQUIT = 0;

namespace {

const UnitState frame_state(brellies_units(), IGNORENEXTS, IQUIT);

constexpr double kSafetyLine = 433.0;

bool with_balls() { return GAMELEVELMODE < MODE_ENEMY_INVASION; }
// Balls that are gone sit at -100, while one in play may be left of the wall for part of a frame,
// hence a limit far outside the screen.
bool in_play(MZINTEGER b) { return BALLX[b] > -99; }

double elapsed(TTIMER* t) { return t ? t->GETELAPSED() : 0.0; }

// Heat for a hit that no ball makes: cell IX, IY struck, an explosion over it.
void blast_cell() {
  const HeatScope heat;
  CHECKSPOT(0.0, 0.0);
  explosion_at_cell(IX, IY);
}

// Every cell holding one of the three kinds blasted, then one sound.
void blast_all(MZINTEGER a, MZINTEGER b, MZINTEGER c) {
  // The loops run on the shared IX and IY because blast_cell works on the cell those name; local
  // counters would leave it striking one cell over and over.
  for (IY = 0; IY <= 14; ++IY)
    for (IX = 0; IX <= 15; ++IX) {
      const MZINTEGER k = SPOT[IX][IY];
      if (k == a || k == b || k == c) blast_cell();
    }
  PLAYSOUND(EXPLOSIONSOUND, 100);
}

// True when a single colour accounts for the whole count: a total of 3 with 3 red passes, 2 red
// and 1 green does not. A total of 0 is refused, since it would otherwise equal any colour count
// of 0.
bool all_one_colour(MZINTEGER all, MZINTEGER r, MZINTEGER g, MZINTEGER b) {
  return all != 0 && (all == r || all == g || all == b);
}

}  // namespace

void set_powerup_durations() {
  const bool extra = extra_game_mode();
  for (const PickupKind* p : kPowerUps) *p->power_up.duration = extra ? p->power_up.extra_seconds : p->power_up.seconds;
}

void CHECKBALLSPEED() {
  if (BALL < 0 || BALL > BALLMAX) return;
  double& xv = BALLXV[BALL];
  double& yv = BALLYV[BALL];
  if (GRAVITYSWITCH == GRAVITY_NONE) {
    SETMAXIMUMSPEED(xv, yv, 14.0);
    SETMINIMUMSPEED(xv, yv, 3.0);
  }
  // This sideways cap holds under every gravity setting. Together with the clamp to -1 in
  // move_balls it keeps a ball at -91 or higher, so a fast one is not mistaken for a gone one at
  // -99.
  if (xv > 90.0) xv = 90.0;
  if (xv < -90.0) xv = -90.0;
}

void STOPTIMERS() {
  for (const PickupKind* p : kPowerUps)
    if (TTIMER* t = *p->power_up.timer) t->STOP();
  if (INVINCIBLEPADDLETIMER) INVINCIBLEPADDLETIMER->STOP();
}

void STARTTIMERS() {
  for (const PickupKind* p : kPowerUps)
    if (TTIMER* t = *p->power_up.timer) t->START();
  if (INVINCIBLEPADDLETIMER) INVINCIBLEPADDLETIMER->START();
}

// SX and SY are half the mean of the last three paddle moves: three moves of 6 give 18 / 6 = 3.
// The shifts must run from the oldest to the newest, or one move would overwrite the others.
void update_paddle_history() {
  SX3 = SX2;
  SX2 = SX1;
  SX1 = PADDLEX - PADDLEX0;
  SX0 = SX;
  SX = (SX3 + SX2 + SX1) / 6.0;
  SY3 = SY2;
  SY2 = SY1;
  SY1 = PADDLEY - PADDLEY0;
  SY0 = SY;
  SY = (SY3 + SY2 + SY1) / 6.0;
  if (IGNORENEXTS) {
    SX1 = SX2 = SX3 = SY1 = SY2 = SY3 = 0;
    SX0 = SY0 = 0.0;
    IGNORENEXTS = false;
  }
}

void expire_powerups() {
  for (const PickupKind* row : kPowerUps) {
    const PowerUp& p = row->power_up;
    // A power-up outlives its duration by one second, so 20 ends once the timer passes 21. Any
    // phase beyond PHASE_PLAY ends the active ones at once, whatever their timers say.
    if (*p.flag != p.on || !(LEVELMODE > PHASE_PLAY || elapsed(*p.timer) > *p.duration + 1)) continue;
    *p.flag = p.off;
    // Held balls stay on the small paddle.
    if (row->kind == KIND_SIZE_UP && with_balls())
      for (MZINTEGER b = 0; b <= BALLMAX; ++b)
        if (BLX[b] > PADDLESIZE - 7) BLX[b] = PADDLESIZE - 7;
  }
}

void move_balls() {
  for (MZINTEGER b = 0; b <= BALLMAX; ++b) {
    if (!in_play(b)) continue;
    BALL = b;
    CHECKBALLSPEED();
    BALLYV[b] += GRAVITY;
    // Counts consecutive frames in which the ball hardly rises or falls. An ordinary arc crosses
    // this band in about 11 frames, so passing 100 means the ball is stuck or running level.
    if (BALLYV[b] >= -5 * GRAVITY && BALLYV[b] <= 5 * GRAVITY)
      ++BALLSTILL[b];
    else
      BALLSTILL[b] = 0;
    if (BALLSTILL[b] > 100) {
      // Redrawn until the sideways speed is at least 2 either way, so the kick cannot send the
      // ball straight up and down; the pair is then raised to a speed of at least 9.
      do {
        BALLXV[b] = RANDOM(13) - 6;
      } while (std::fabs(BALLXV[b]) <= 1);
      BALLYV[b] = RANDOM(13) - 6;
      SETMINIMUMSPEED(BALLXV[b], BALLYV[b], 9.0);
    }
    if (BALLX[b] < -1) BALLX[b] = -1.0;
    BALLX[b] += BALLXV[b];
    BALLY[b] += BALLYV[b];
  }
}

void safety_line_and_held_balls() {
  for (MZINTEGER b = 0; b <= BALLMAX; ++b) {
    if (!in_play(b)) continue;
    // Only a ball that crossed the line downward in this frame is caught: one going from 430 to
    // 440 is put back at 433 and sent up. One already below the line is left to fall.
    if (SAFETYMODE == 1 && DEADPADDLEMODE == 0 && BALLYO[b] <= kSafetyLine && BALLY[b] > kSafetyLine) {
      BALLY[b] = kSafetyLine;
      BALLYV[b] = -std::fabs(BALLYV[b]);
    }
    // Done after the motion and the safety line, so the paddle's position overrides whatever they
    // did to a held ball.
    if (BALLHELD[b] == 1) {
      BALLX[b] = PADDLEX + BLX[b];
      BALLY[b] = PADDLEY - 12;
    }
  }
}

void sweep_lights_and_switches() {
  if (all_one_colour(LC1, LR1, LG1, LB1)) blast_all(TILE_TRAFFIC_LIGHT1, TILE_TRAFFIC_LIGHT2, TILE_TRAFFIC_LIGHT3);
  if (with_balls()) COUNTLEFT();
  if (all_one_colour(LC2, LR2, LG2, LB2)) blast_all(TILE_BROWN_SWITCH1, TILE_BROWN_SWITCH2, TILE_BROWN_SWITCH3);
}

void bounce_off_walls() {
  for (MZINTEGER b = 0; b <= BALLMAX; ++b) {
    if (!in_play(b)) continue;
    if (BALLX[b] > 627.0) {
      // The sign is forced and not flipped, so a ball already heading inward is not turned back
      // into the wall. The limit of 627 leaves room for the ball's 12 pixels up to column 639.
      BALLXV[b] = -std::fabs(BALLXV[b]);
      BALLX[b] = 627.0;
    }
    if (BALLX[b] < 0.0) {
      BALLXV[b] = std::fabs(BALLXV[b]);
      BALLX[b] = 0.0;
    }
    if (BALLY[b] > 480.0) lose_ball(b);
    if (BALLY[b] < 0.0) {
      BALLYV[b] = std::fabs(BALLYV[b] / TILESTICK);
      BALLY[b] = 0.0;
    }
  }
}

FrameOutcome react_to_request() {
  if (leave_request_pending()) {
    QREBOOT = REQUEST_NONE;
    RELEASEMOUSECLIP();
    if (TESTLEVEL == 1) {
      // The editor asks about its unsaved work: the test ends, the request stays.
      QREBOOT = REQUEST_CLOSE;
      IQUIT = 1;
      return FrameOutcome::Next;
    }
    EXITQUELSO();
  }
  switch (QREBOOT) {
    case REQUEST_REDRAW: {
      const MZINTEGER x = QMX, y = QMY;
      QREBOOT = REQUEST_NONE;
      if (TMOUSE* mouse = MOUSE()) mouse->SETPOSITION(x, y);
      // Current and previous pointer positions are both set, so that putting the pointer back does
      // not count as a movement.
      QMX = QMX0 = x;
      QMY = QMY0 = y;
      return FrameOutcome::Redraw;
    }
    case REQUEST_MINIMISE:
      QREBOOT = REQUEST_NONE;
      RELEASEMOUSECLIP();
      MYMINIMIZE();
      return FrameOutcome::Next;
    default: return FrameOutcome::Next;
  }
}

FrameOutcome game_frame() {
  if (VIDEO123_2 && VIDEO123) VIDEO123_2->PASTE(VIDEO123, 0, 0);
  extra_game_step();
  // The old position must be kept before GETPADDLEXY reads the new one, because
  // update_paddle_history takes the move as their difference. developer_play_step follows the
  // reading so that its paddle position replaces the pointer's.
  PADDLEX0 = PADDLEX;
  PADDLEY0 = PADDLEY;
  GETPADDLEXY();
  developer_play_step();
  if (with_balls())
    for (MZINTEGER b = 0; b <= BALLMAX; ++b) {
      if (!in_play(b)) continue;
      // Taken before move_balls: the safety line compares BALLYO with the new height. The held
      // flags shift down one place a frame, BALLHELD to BALLHELD0 to BALLHELD1.
      BALLXO[b] = MZINTEGER(BALLX[b]);
      BALLYO[b] = MZINTEGER(BALLY[b]);
      BALLHELD1[b] = BALLHELD0[b];
      BALLHELD0[b] = BALLHELD[b];
    }
  update_paddle_history();
  expire_powerups();
  if (with_balls()) move_balls();
  CHECK();
  if (with_balls()) safety_line_and_held_balls();
  sweep_lights_and_switches();
  const FrameOutcome ended = level_end();
  if (ended != FrameOutcome::Next) return ended;
  lose_extra_life();
  if (with_balls()) {
    bounce_off_walls();
    throw_held_balls();
  }
  GETBITS();
  draw_balls_and_paddle();
  SETBITS();
  draw_score_and_health();
  game_over();
  draw_hoop_front_and_sight();
  if (GAMELEVELMODE == MODE_TARGET_INVASION || GAMELEVELMODE == MODE_DUCK_SHOOTING_RANGE)
    SETBOUNDS2(0, 0, VIDEO123->MYWIDTH - 1, VIDEO123->MYHEIGHT - 1);
  else if (LEVELMODE == PHASE_HOOP)
    SETBOUNDS2(0, 200, 200, 460);
  else
    SETBOUNDS2(0, 320, 639, 460);
  QMPT = -1;
  CHECKCHEATS();
  heartbeat();
  SETSPRITESCOLOR();
  QUELSOPROCESSMISSSLOWTIMES();
  const FrameOutcome outcome = react_to_request();
  if (outcome != FrameOutcome::Next) return outcome;
  return keys_of_play();
}
