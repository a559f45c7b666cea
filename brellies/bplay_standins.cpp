// Stand-ins the keys of play and the level's end use until the units that own these services exist.
#include "brellies/bplay_standins.h"

#include "brellies/bbonustext.h"
#include "brellies/bflow.h"
#include "brellies/bframe.h"
#include "brellies/bgraphics.h"
#include "brellies/bpickups.h"
#include "brellies/bplaystate.h"
#include "brellies/bsprites.h"
#include "brellies/bsweep.h"
#include "mz8suite/mz8image.h"

namespace pstandin {


// Sets up and steps a hoop round played with ball 0, through LEVELMODE: it starts at 1, goes from
// 3 back to 1 once the ball is back, and becomes 2 when the balls run out.
void setup_hoop_round() {
  LEVELMODE = 1;
  BALLHELD[0] = 1;
  BALLXV[0] = BALLYV[0] = 0.0;
  for (MZINTEGER b = 1; b <= BALLMAX; ++b) BALLX[b] = -100.0;
  if (FORCEBONUSROUND == 1) FORCEBONUSROUND = 2;
  SHOTS = SHOTSOF = 0;
  BALLS0 = BALLS;
  if (SPRITEP[38] && VIDEO123_2) SPRITEP[38]->PASTE(VIDEO123_2, 510, 280);
  IGNORENEXTS = true;
  // The held ball's offset comes first, as BALLX uses it: a PADDLESIZE of 80 gives 34.
  BLX[0] = PADDLESIZE / 2 - 6;
  BALLX[0] = PADDLEX + BLX[0];
  BALLY[0] = PADDLEY - 12;
  DEADPADDLEMODE = 0;
  PADDLEHEALTH = 100.0;
}

void hoop_round_frame() {
  if (LEVELMODE == 1 && BALLHELD1[0] == 1 && BALLHELD[0] == 0) {
    --BALLS;
    ++SHOTSOF;
  }
  const bool back = BALLY[0] > 480.0 || BALLHELD[0] == 1;
  // BALLS must drop below zero, so a round begun with 2 ends after the third throw, once that ball
  // is back.
  if ((LEVELMODE == 1 || LEVELMODE == 3) && BALLS < 0 && back)
    LEVELMODE = 2;
  else if (LEVELMODE == 3 && back)
    LEVELMODE = 1;
}

void draw_extra_results() {}

}  // namespace pstandin
