// The end of a level: cleared, swept, results, paid and routed; lost balls and lives, the paddle destroyed, game over and the quit question.
#include "brellies/play/blevelend.h"

#include "brellies/core/bsounds.h"
#include "brellies/play/bbonustext.h"
#include "brellies/play/bclearbang.h"
#include "brellies/play/bextragames.h"
#include "brellies/play/bframe.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/core/bkinds.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bpickups.h"
#include "brellies/files/bplayer.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/objects/bpoolqueries.h"
#include "brellies/core/breset.h"
#include "brellies/rules/bscore.h"
#include "brellies/files/bsprites.h"
#include "brellies/play/bsweep.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8types.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qplacement.h"
#include "quelso2/qsound.h"
#include "quelso2/qsprites.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

// Takes a level from its last tile to the next screen and handles the other ways play stops: lost
// balls, a destroyed paddle, game over and quitting. level_end runs its steps in order, and
// LEVELMODE and GAMETIMERMODE tell each step whether it is due. The results wait and the final
// wait share GAMETIMER, with GAMETIME2 as the moment from which a mouse button may dismiss them.
// BALLS counts the spares; once it is below 0, game_over either ends the loop through IQUIT or, in
// an extra game, lets the level finish.
double GAMETIME = 0.0, GAMETIME2 = 0.0;
MZINTEGER MYC = 0;

namespace {

const UnitState levelend_state(brellies_units(), GAMETIME, GAMETIME2, MYC);


bool in_play(MZINTEGER b) { return BALLX[b] > -99; }
// The phases from the sweep to the results, in which neither a lost ball nor a destroyed paddle
// costs anything.
bool on_results(MZINTEGER mode) { return mode == PHASE_BLAST || mode == PHASE_BLAST_DONE || mode == PHASE_RESULTS; }
double elapsed(TTIMER* t) { return t ? t->GETELAPSED() : 0.0; }
void restart(TTIMER* t) {
  if (t) t->RESTART();
}

// True only in the frame in which the last button goes up, so one click cannot dismiss two screens
// in a row.
bool button_released() { return QMB0 != 0 && QMB == 0; }

void press_any_button() {
  if (VIDEO123) QFXTEXT(VIDEO123, 1, 100, 350, "press any button to continue", 1);
}

// The level's pay: 100 score units and 10 for each ball through the ring.
void pay_level() {
  // SHOTS is widened to 64 bits before the multiplication. Three balls through the ring give 10 *
  // 3 + 100 = 130 times the level's unit.
  INCSCORE(level_points_unit() * (10 * int64_t(SHOTS) + 100));
  // The range test guards the WINPRIZE index; a level outside the campaign adds 0.
  INCSCORE2(LEVEL >= 0 && LEVEL <= CAMPAIGNMAX ? WINPRIZE[LEVEL] : 0);
}

// BLX is the ball's offset from the paddle's left edge: at PADDLESIZE 120 it is 54. It has to be
// set before BALLX, which is built from it.
void hold_on_paddle(MZINTEGER b) {
  BALLY[b] = QMY - 12;
  BALLXV[b] = 0.0;
  BALLYV[b] = -1.0;
  BALLHELD[b] = 1;
  BLX[b] = PADDLESIZE / 2 - 6;
  BALLX[b] = PADDLEX + BLX[b];
}

// A results wait GAMETIMER's BUTTONDELAY from now.
void start_wait() {
  restart(GAMETIMER);
  GAMETIME2 = elapsed(GAMETIMER) + BUTTONDELAY;
}

void level_cleared() {
  // Lights and switches count as well as tiles: all three counters must be 0.
  if (LEFT != 0 || LC1 != 0 || LC2 != 0 || LEVELMODE != PHASE_PLAY) return;
  start_clearbang();
  if (GAMELEVELMODE < MODE_ENEMY_INVASION)
    for (MZINTEGER b = 0; b <= BALLMAX; ++b) {
      BALLHELD[b] = 0;
      // y = 500 lies below the 480 lines of the screen, so the live balls are out of the picture
      // during the sweep.
      if (in_play(b)) BALLY[b] = 500.0;
    }
}

void sweep_and_wait() {
  if (LEVELMODE == PHASE_BLAST && FORCEBONUSROUND == 0) {
    // Without a spare count of at least 0 the sweep is skipped and the phase moves straight on.
    if (BALLS >= 0)
      CLEARBANG();
    else
      LEVELMODE = PHASE_BLAST_DONE;
  }
  // Both the present and the previous button state must be clear, so a button still held from play
  // cannot count as the click that dismisses the results.
  if (QMB != 0 || QMB0 != 0) return;
  // A destroyed paddle ends the wait for pickups and enemies early, and a forced bonus round does
  // not wait at all.
  if (!(FORCEBONUSROUND == 1 || (LEVELMODE == PHASE_BLAST_DONE && (NOPICKUPSORENEMIESLEFT() || DEADPADDLEMODE != 0)))) return;
  MAKENOPICKUPSORENEMIESLEFT();
  if (TESTLEVEL == 1) {
    // A test level has neither results nor hoop round.
    BALLHELD[0] = 1;
    BALLXV[0] = BALLYV[0] = 0.0;
    SX1 = SX2 = SX3 = SY1 = SY2 = SY3 = 0;
    SX0 = SY0 = 0.0;
    for (MZINTEGER b = 1; b <= BALLMAX; ++b) BALLX[b] = -100.0;
    // pay_and_final_wait picks this phase up in the same level_end call, so a test level goes
    // straight to the pay and the final wait.
    LEVELMODE = PHASE_ROUND_OVER;
    return;
  }
  LEVELMODE = PHASE_RESULTS;
  start_wait();
}

// The results wait; the level menu once an extra game's results are dismissed.
FrameOutcome results_wait() {
  if (LEVELMODE != PHASE_RESULTS) return FrameOutcome::Next;
  const bool waited = elapsed(GAMETIMER) > GAMETIME2;
  if (FORCEBONUSROUND != 1 && waited) {
    if (extra_game_mode())
      draw_extra_results();
    else
      DISPLAYBONUS1(1);
    press_any_button();
  }
  // A key dismisses the results at once, while a mouse button counts only after BUTTONDELAY.
  if (!((button_released() && waited) || QKEYPRESSED || FORCEBONUSROUND == 1)) return FrameOutcome::Next;
  if (extra_game_mode()) return FrameOutcome::LevelMenu;
  setup_hoop_round();
  return FrameOutcome::Next;
}

// Where the flow goes once a level's final results are dismissed.
FrameOutcome route_after_level() {
  switch (GAMELEVELMODE) {
    case MODE_CAMPAIGN:
    case MODE_SHOOT_THE_HOOP:
      if (LEVEL >= 0 && LEVEL <= LEVELCOMPLETE_MAX) ++LEVELCOMPLETE[LEVEL];
      return FrameOutcome::LevelMenu;
    // Random levels follow one another without the level menu, each starting with the spare balls
    // in BALLS0.
    case MODE_RANDOM_LEVELS: BALLS = BALLS0; return FrameOutcome::NextLevel;
    case MODE_TEST_LEVEL: return FrameOutcome::MainMenu;
    default: return FrameOutcome::LevelMenu;
  }
}

FrameOutcome pay_and_final_wait() {
  // The pay happens once: setting GAMETIMERMODE to GAMETIMER_FINAL closes this branch for the
  // calls that follow.
  if (LEVELMODE == PHASE_ROUND_OVER && GAMETIMERMODE == GAMETIMER_NONE) {
    pay_level();
    start_wait();
    GAMETIMERMODE = GAMETIMER_FINAL;
  }
  if (GAMETIMERMODE != GAMETIMER_FINAL) return FrameOutcome::Next;
  if (TESTLEVEL != 1) DISPLAYBONUS1(0);
  GAMETIME = elapsed(GAMETIMER);
  // Unlike in results_wait, a key also has to wait for the delay here, and no button may be down.
  if (!(GAMETIME > GAMETIME2 && QMB == 0)) return FrameOutcome::Next;
  press_any_button();
  if (button_released() || QKEYPRESSED) return route_after_level();
  return FrameOutcome::Next;
}

}  // namespace

MessageWindowDress::MessageWindowDress() {
  DRAWHEAD(PROGRAMNAME, QIMAGE[109]);
  DRAWBACK();
  MESSAGEFONT = 98;
  MESSAGEBUTTONFONT = 98;
  if (VIDEO123) MESSAGETEXTCOLOR = VIDEO123->RGB(80, 80, 80);
}

// Puts back fixed values, not those found by the constructor, so two dresses must not be nested:
// the end of the inner one would undo the outer one.
MessageWindowDress::~MessageWindowDress() {
  MESSAGETEXTCOLOR = QBLACK;
  MESSAGEFONT = 95;
  MESSAGEBUTTONFONT = 1;
}

PointerParked park_pointer_for_window() {
  // The position is taken before the pointer is moved to the middle, as restore_parked_pointer
  // needs the place it had in play.
  const PointerParked p{QMX, QMY};
  RELEASEMOUSECLIP();
  SETBOUNDS2(0, 0, 639, 479);
  if (TMOUSE* mouse = MOUSE(); mouse && VIDEO123) mouse->SETPOSITION(VIDEO123->MYWIDTH / 2, VIDEO123->MYHEIGHT / 2);
  return p;
}

void restore_parked_pointer(PointerParked P) {
  if (TMOUSE* mouse = MOUSE()) mouse->SETPOSITION(P.x, P.y);
  // Present and previous position are set together, so the jump back leaves no difference that
  // could pass for a movement of the mouse.
  QMX = QMX0 = P.x;
  QMY = QMY0 = P.y;
}

// The order matters, because a step may set the phase that a later one tests within the same call.
// An outcome other than Next from the results skips the hoop round and the pay.
FrameOutcome level_end() {
  level_cleared();
  sweep_and_wait();
  const FrameOutcome results = results_wait();
  if (results != FrameOutcome::Next) return results;
  if (LEVELMODE == PHASE_HOOP || LEVELMODE == PHASE_BASKET) hoop_round_frame();
  return pay_and_final_wait();
}

void lose_extra_life() {
  if (!extra_game_mode() || DEADPADDLEMODE <= 0 || on_results(LEVELMODE)) return;
  restart(INVINCIBLEPADDLETIMER);
  INVINCIBLEPADDLE = 1;
  // Clearing DEADPADDLEMODE makes each destruction cost one life, since the test above needs it
  // over 0.
  DEADPADDLEMODE = 0;
  PADDLEHEALTH = 100.0;
  --BALLS;
}

void lose_ball(MZINTEGER B) {
  MZINTEGER live = 0;
  for (MZINTEGER b = 0; b <= BALLMAX; ++b)
    if (in_play(b)) ++live;
  // False once play has nothing left to clear; the last ball may then fall without cost.
  const bool going = LEFT != 0 || LC1 != 0 || LC2 != 0 || LEVELMODE != PHASE_PLAY;
  // live includes B itself, so below 2 means no other ball is left. In all other cases B just
  // leaves play.
  if (!(live < 2 && going && GAMETIMERMODE == GAMETIMER_NONE && !on_results(LEVELMODE))) {
    BALLX[B] = -100.0;
    return;
  }
  if (DEADPADDLEMODE != 0) {
    // A destroyed paddle returns with the ball. The restarted timer also makes throw_held_balls
    // wait a second before this ball can be thrown.
    restart(INVINCIBLEPADDLETIMER);
    INVINCIBLEPADDLE = 1;
  }
  DEADPADDLEMODE = 0;
  PADDLEHEALTH = 100.0;
  if (LEVELMODE > PHASE_PLAY) {
    hold_on_paddle(B);  // the hoop round: no cost
    return;
  }
  // With BALLS = 1 the ball returns and 0 spares remain; with BALLS = 0 it is not put back and the
  // count drops to -1, which game_over looks for.
  if (BALLS > 0) hold_on_paddle(B);
  --BALLS;  // below 0: game over follows, and the ball leaves in a later frame
}

void destroy_dead_paddle() {
  // DEADPADDLEMODE becomes 3 below, so the burst happens once even though the health stays at 0
  // over many frames.
  if (PADDLEHEALTH > 0 || DEADPADDLEMODE != 0) return;
  if (GAMELEVELMODE == MODE_TARGET_INVASION || GAMELEVELMODE == MODE_DUCK_SHOOTING_RANGE) {
    const TIMAGE* sight = SPRITEP[GUNSIGHTKIND];
    const MZINTEGER w = sight ? sight->MYWIDTH : 0, h = sight ? sight->MYHEIGHT : 0;
    // Centres a 50 x 50 square on the sight: a sight 60 wide shifts it by 5.
    NEWOBJ(KIND_EXPLOSION, PADDLEX + (w - 50) / 2, PADDLEY + (h - 50) / 2, 0.0, 0.0, 0);
  } else {
    NEWOBJ(KIND_EXPLOSION, PADDLEX + (PADDLESIZE - 50) / 2, PADDLEY - 15, 0.0, 0.0, 0);
  }
  DEADPADDLEMODE = 3;
  switch_off_power_ups();
  PLAYSOUND(PADDLELOSTSOUND, 100);
  EXPLODEBALLS();
  if (GAMELEVELMODE < MODE_ENEMY_INVASION)
    for (MZINTEGER b = 0; b <= BALLMAX; ++b)
      if (in_play(b)) BALLHELD[b] = 0;
}

void game_over() {
  if (BALLS < 0 && GAMETIMERMODE == GAMETIMER_NONE) {
    if (extra_game_mode()) {
      // An extra game ends through the results instead of the message: LEFT = 0 helps
      // level_cleared to pass, BALLS below 0 skips the sweep, and the nonzero DEADPADDLEMODE skips
      // the wait for enemies.
      DEADPADDLEMODE = 1;
      LEFT = 0;
    } else if (LEVELMODE <= PHASE_PLAY || BALLY[0] > 480.0) {
      restart(GAMETIMER);
      GAMETIMERMODE = GAMETIMER_GAME_OVER;
    }
  }
  // The message comes in a later call, once 0.8 seconds have passed since the timer was restarted
  // above.
  if (GAMETIMERMODE != GAMETIMER_GAME_OVER || elapsed(GAMETIMER) <= 0.8) return;
  {
    const MessageWindowDress dress;
    MZSTRING text = "/hGame Over/nYou ran out of brellies.";
    // The entry level goes down by one but not below 1.
    if (SCORE2 > 1) {
      --SCORE2;
      text += MZSTRING("/n/nENTRY LEVEL DECREASED TO ") + I2S(SCORE2);
    }
    if (QMESSAGEWND(-1, -1, text) == MESSAGE_CLOSED) QREBOOT = REQUEST_WINDOW;
  }
  IQUIT = 1;
  GAMETIMERMODE = GAMETIMER_NONE;
}

FrameOutcome quit_question() {
  const PointerParked parked = park_pointer_for_window();
  {
    // Every answer starts the clocks again: after Yes they would stay stopped
    // into the next level, where a held ball could never be thrown.
    const TimersStopped stopped;
    {
      const MessageWindowDress dress;
      MZSTRING warning;
      if (GAMELEVELMODE == MODE_CAMPAIGN && LEVELMODE == PHASE_PLAY && SCORE2 > 1)
        warning = "/n/nYOU WILL LOSE ONE ENTRY LEVEL.";
      MYC = QMESSAGEWND(-1, -1, MZSTRING("/hQuit/nAre you sure you want to quit?") + warning + "/b&Yes/b&No");
      if (MYC == MESSAGE_CLOSED) QREBOOT = REQUEST_WINDOW;
    }
    CLEARHEAD();
  }
  if (MYC == 1) {
    IQUIT = 1;
    // Quitting after the level was cleared still pays it and counts it as completed, as the usual
    // way out is cut short here.
    if (LEVELMODE != PHASE_PLAY) {
      pay_level();
      if (LEVEL >= 0 && LEVEL <= LEVELCOMPLETE_MAX) ++LEVELCOMPLETE[LEVEL];
    } else if (SCORE2 > 1) {
      --SCORE2;
    }
    return FrameOutcome::Next;
  }
  // Reached for No and for a closed window alike; only Yes leaves the pointer where the window had
  // it.
  restore_parked_pointer(parked);
  return FrameOutcome::Reload;
}
