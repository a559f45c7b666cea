// The level bonus text: the victory, the entry level attained, the score bonus and the hoop round's result.
#include "brellies/play/bbonustext.h"

#include "brellies/play/bextragames.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/core/bmodes.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/files/bsprites.h"
#include "brellies/play/bsweep.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8graph.h"

namespace {

// The campaign tables' entry for LEVEL, 0 outside them.
int64_t table(const int64_t* t, MZINTEGER size) { return LEVEL >= 0 && LEVEL <= size ? t[LEVEL] : 0; }

void line(MZINTEGER x, MZINTEGER y, const MZSTRING& s) { QFXTEXT(VIDEO123, 1, x, y, s, 1); }

}  // namespace

void DISPLAYBONUS1(MZINTEGER N) {
  if (GAMELEVELMODE >= MODE_ENEMY_INVASION || TESTLEVEL != 0 || !VIDEO123) return;
  const int64_t unit = table(WINSCORE, WINSCOREMAX);
  if (FORCEBONUSROUND != 2) {
    line(40, 40, "victory");
    line(280, 40, MZSTRING("attained entry level ") + COMMAINT(table(WINPRIZE, CAMPAIGNMAX)));
    line(280, 70, MZSTRING("score bonus ") + COMMAINT(unit * 100));
  }
  if (N != 0) return;
  line(40, 130, "shoot the hoop");
  if (SHOTS == 1)
    line(320, 130, MZSTRING("got 1 shot out of ") + I2S(SHOTSOF));
  else
    line(320, 130, MZSTRING("got ") + I2S(SHOTS) + " shots out of " + I2S(SHOTSOF));
  if (FORCEBONUSROUND == 0) line(280, 170, COMMAINT(unit * SHOTS * 10) + " score bonus");
}
