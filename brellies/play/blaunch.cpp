// Launching a held ball with a jerk of the mouse, the launch hint, firing by mode and power-up, and the keys of play.
#include "brellies/play/blaunch.h"

#include <algorithm>

#include "brellies/core/bsounds.h"
#include "brellies/rules/bcheats.h"
#include "brellies/play/bextragames.h"
#include "brellies/play/bframe.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/core/bkinds.h"
#include "brellies/play/blevelend.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/rules/bscore.h"
#include "brellies/files/bsprites.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8types.h"
#include "mz8suite/mz8win32.h"
#include "platform/vkeys.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qplacement.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qsound.h"

// Turns mouse and key input into the actions of play: a jerk throws held balls, the left button
// fires, and keys open help, pause or the quit question. keys_of_play runs the hint and the firing
// on each call and only then looks at the keys, which it ignores during the results and the final
// wait. SHOOT and SHOOT2 carry the arming of the gun from one call to the next. throw_held_balls
// stands apart from that path and reads the movement samples in SX0 to SX3 and SY0 to SY3.
MZINTEGER SHOOT = 0, SHOOT2 = 0, MESSAGESHOWN = 0;
void (*help_page_hook)(MZINTEGER PAGE) = nullptr;

namespace {

const UnitState launch_state(brellies_units(), SHOOT, SHOOT2, MESSAGESHOWN, help_page_hook);


// Slots out of play are parked at x = -100, so an x above -99 marks a live ball.
bool in_play(MZINTEGER b) { return BALLX[b] > -99; }
bool left_down() { return (QMB & MOUSE_LEFTBUTTON) != 0; }

// BALL is set before CHECKBALLSPEED, which takes no argument, and the first step is added only
// afterwards, so it uses the velocity as that call leaves it.
void release(MZINTEGER b) {
  BALLHELD[b] = 0;
  BALLYV[b] = SY0;
  BALLXV[b] = SX0;
  BALL = b;
  CHECKBALLSPEED();
  BALLX[b] += BALLXV[b];
  BALLY[b] += BALLYV[b];
}

// Up is negative. The stronger of two samples must pass -10 and differ from SY1 by more than 10:
// SY2 = -25, SY3 = -5, SY1 = -8 gives -8 + 25 = 17, a throw; with SY1 = -20 the difference is 5
// and the ball stays.
bool upward_jerk() {
  const MZINTEGER low = std::min(SY2, SY3);
  return low < -10 && SY1 - low > 10;
}

bool sideways_jerk() {
  const MZINTEGER low = std::min(SX2, SX3), high = std::max(SX2, SX3);
  return ((low < -14 && SX1 - low > 14) || (high > 14 && high - SX1 > 14)) && SY0 < 0;
}

// Lasers or missiles of KIND from the paddle: two from the big one, one from the small.
void paddle_shots(MZINTEGER kind, MZINTEGER small_x) {
  const MZINTEGER y = PADDLEY + 13;
  // At size 120 the pair starts at PADDLEX + 36 and PADDLEX + 76, and small_x is not used.
  if (PADDLESIZE == 120) {
    NEWOBJ(kind, PADDLEX + 1 + (PADDLESIZE - 50) / 2, y, 0.0, 0.0, 0);
    NEWOBJ(kind, PADDLEX + 41 + (PADDLESIZE - 50) / 2, y, 0.0, 0.0, 0);
  } else {
    NEWOBJ(kind, small_x, y, 0.0, 0.0, 0);
  }
}

void fire() {
  if (GAMELEVELMODE == MODE_TARGET_INVASION || GAMELEVELMODE == MODE_DUCK_SHOOTING_RANGE) {
    const TIMAGE* sight = SPRITEP[GUNSIGHTKIND];
    const MZINTEGER w = sight ? sight->MYWIDTH : 0, h = sight ? sight->MYHEIGHT : 0;
    NEWOBJ(KIND_GUN_SHOT, PADDLEX + w / 2 - 2, PADDLEY + h / 2 - 2, 0.0, 0.0, 2);
    PLAYSOUND(SHOTSOUND, 85);
    SHOOT = 0;
  } else if (MISSILEMODE == 1) {
    // With the button up SHOOT2 rests at 3, so a new press fires at once. The count then restarts
    // at 0, and in RAPIDMODE a held button fires again on the fourth call.
    if (++SHOOT2 > 3) {
      paddle_shots(KIND_MISSILE, PADDLEX + (PADDLESIZE - 10) / 2);
      PLAYSOUND(MISSILESOUND, 60);
      SHOOT2 = 0;
      SHOOT = 0;
    }
  } else {
    paddle_shots(KIND_LASER, PADDLEX + 21 + (PADDLESIZE - 50) / 2);
    PLAYSOUND(SHOTSOUND, 85);
    SHOOT = 0;
  }
}

}  // namespace

void throw_held_balls() {
  if (GAMELEVELMODE >= MODE_ENEMY_INVASION) return;
  // Held balls stay put for the first second on this timer, so it has to be running before they
  // can be thrown.
  if (INVINCIBLEPADDLETIMER && INVINCIBLEPADDLETIMER->GETELAPSED() <= 1.0) return;
  for (MZINTEGER b = 0; b <= BALLMAX; ++b) {
    if (!in_play(b) || BALLHELD[b] != 1) continue;
    if (upward_jerk() || (LEVELMODE == PHASE_HOOP && sideways_jerk())) release(b);
  }
}

void launch_hint() {
  if (GAMELEVELMODE >= MODE_ENEMY_INVASION || MESSAGESHOWN != 0) return;
  if (!((QMB & MOUSE_RIGHTBUTTON) != 0 && (QMB0 & MOUSE_RIGHTBUTTON) == 0)) return;
  bool held = false;
  for (MZINTEGER b = 0; b <= BALLMAX; ++b) held = held || (in_play(b) && BALLHELD[b] == 1);
  if (!held) return;
  // Set only once a held ball was found, so a right click without one does not use up the hint.
  MESSAGESHOWN = 1;
  QMESSAGEWND(-1, -1, "/hInfo/nTo launch the brelly, move the mouse up to throw it upwards.");
}

void fire_and_arm() {
  // Firing comes before arming: a shot clears SHOOT, and the next line may set it again for the
  // following call, which limits rapid fire to one shot per call.
  if (left_down() && SHOOT > 0 && GAMETIMERMODE == GAMETIMER_NONE && DEADPADDLEMODE == 0 && LEVELMODE <= PHASE_PLAY) fire();
  if ((!left_down() || RAPIDMODE == 1) && SHOOT == 0) SHOOT = 1;
  if (!left_down()) SHOOT2 = 3;
}

void record_key(unsigned char KEY) {
  // Runs from the top down so that no entry is overwritten before it is copied; the newest key
  // ends in slot 1 and the oldest drops out.
  for (int i = KEYSTORESIZE; i >= 2; --i) KEYSTORE[i] = KEYSTORE[i - 1];
  KEYSTORE[1] = KEY;
}

void pause_game() {
  const PointerParked parked = park_pointer_for_window();
  {
    const TimersStopped stopped;
    {
      // The inner scope ends the dress before CLEARHEAD; the clocks start again after that, and
      // the pointer returns last.
      const MessageWindowDress dress;
      const MZSTRING text =
          MZSTRING("/hPaused/nThe game is Paused/b&Continue#") + char(VK_ESCAPE) + "#P#" + char(VK_PAUSE);
      if (QMESSAGEWND(-1, -1, text) == MESSAGE_CLOSED) QREBOOT = REQUEST_WINDOW;
    }
    CLEARHEAD();
  }
  restore_parked_pointer(parked);
}

FrameOutcome keys_of_play() {
  launch_hint();
  fire_and_arm();
  if (LEVELMODE == PHASE_RESULTS || GAMETIMERMODE == GAMETIMER_FINAL) return FrameOutcome::Next;
  if (QKEY7 == VK_F1 || (QKEY7 >= VK_LEFT && QKEY7 <= VK_DOWN)) {
    const MZINTEGER x = QMX, y = QMY;
    RELEASEMOUSECLIP();
    if (help_page_hook) help_page_hook(1);
    restore_parked_pointer({x, y});
    return FrameOutcome::Redraw;
  }
  // These tests do not exclude each other: a 'p' is recorded and then pauses.
  if (QKEY == 'x' || QKEY == 'X') EXPLODEBALLS();
  if (QKEY != NO_KEY) record_key(QKEY);
  if (QKEY == 'p' || QKEY == 'P' || QKEY7 == VK_PAUSE) pause_game();
  if (QKEY7 == VK_ESCAPE) return quit_question();
  return FrameOutcome::Next;
}
