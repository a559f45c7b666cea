// Stand-ins the game program uses until the units that own these services exist.
#include "brellies/bgame_standins.h"

#include <cmath>

#include "brellies/bgameglobals.h"
#include "brellies/bgraphics.h"
#include "brellies/blevelfile.h"
#include "brellies/bobjects.h"
#include "brellies/bplayer.h"
#include "brellies/bplaystate.h"
#include "brellies/bframe.h"
#include "brellies/bscore.h"
#include "brellies/bsprites.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "quelso2/qcolour.h"
#include "quelso2/qfiles.h"
#include "quelso2/qframe.h"
#include "quelso2/quelso2.h"

#define STANDIN [[gnu::weak]]

STANDIN MZINTEGER MESSAGEFONT = 95;

namespace gstandin {

namespace {

constexpr uint8_t kEscape = 27;

// Esc typed or newly pressed in the frame just latched.
bool escape_pressed() { return QKEY == kEscape || (QKEYS[kEscape] && !QKEYS0[kEscape]); }

}  // namespace

void level_end() {}

void lose_ball(MZINTEGER B) {
  BALLX[B] = -100.0;
  for (MZINTEGER b = 0; b <= BALLMAX; ++b)
    if (BALLX[b] > -99) return;
  BALLHELD[0] = 1;
  BALLXV[0] = BALLYV[0] = 0.0;
  BLX[0] = PADDLESIZE / 2 - 6;
  BALLX[0] = PADDLEX + BLX[0];
  BALLY[0] = PADDLEY - 12;
}

void draw_balls_and_paddle() {
  if (!VIDEO123) return;
  for (MZINTEGER b = 0; b <= BALLMAX; ++b)
    if (BALLX[b] > -99 && SPRITEP[2]) SPRITEP[2]->PASTE(VIDEO123, MZINTEGER(BALLX[b]), MZINTEGER(BALLY[b]));
  TIMAGE* paddle = SPRITEP[PADDLESIZE == 120 ? 126 : 102];
  if (GAMELEVELMODE < 102 && DEADPADDLEMODE == 0 && paddle) paddle->PASTE(VIDEO123, PADDLEX, PADDLEY);
}

void draw_score_and_health() {
  if (!VIDEO123) return;
  QFXTEXT(VIDEO123, 1, 10, 452, COMMAINT(GAMELEVELMODE > 0 ? QUICKSCORE : SCORE), 1);
  if (HEALTHSPRITE) HEALTHSPRITE->PASTE(VIDEO123, 350, 460);
  if (PADDLEHEALTH > 0)
    VIDEO123->BAR(353, 463, MZINTEGER(std::nearbyint(353 + PADDLEHEALTH * 93 / 100)), 472,
                  TCOLOUR(REALTOVIDEO(REALHSV(std::nearbyint(PADDLEHEALTH), 80, 80))));
}

void keys_of_play() {
  if (escape_pressed()) IQUIT = 1;
  // The throw: a held ball leaves with the paddle's velocity when it is jerked upwards.
  for (MZINTEGER b = 0; b <= BALLMAX; ++b)
    if (BALLX[b] > -99 && BALLHELD[b] == 1 && SY0 < -2.0) {
      BALLHELD[b] = 0;
      BALLXV[b] = SX0;
      BALLYV[b] = SY0;
      BALL = b;
      CHECKBALLSPEED();
    }
}

void CLEARHEAD() {}
void CHECKWINDOWONSCREEN() {}
void CENTERWINDOWPROC() {}

}  // namespace gstandin
