// Scoring, the campaign entry level, blowing up the balls and the damage enemy ships do to the paddle.
#include "brellies/rules/bscore.h"

#include <cmath>

#include "brellies/core/bsounds.h"
#include "brellies/files/bconfig.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/core/bkinds.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bobjects.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "mz8suite/mzround.h"
#include "quelso2/qsound.h"

// Keeps points in one of two totals picked by the mode's number, and applies losses by writing the
// shared ball arrays and paddle health directly. No ball is removed here; its height and BALLHELD
// are overwritten while BALLX stays.
int64_t QUICKSCORE = 0;

namespace {
const UnitState score_state(brellies_units(), QUICKSCORE);

}  // namespace

void INCSCORE(int64_t VALUE) {
  int64_t& target = GAMELEVELMODE <= MODE_CAMPAIGN ? SCORE : QUICKSCORE;
  int64_t sum = 0;
  // The overflow test comes first because a wrapped sum could look like a valid score.
  if (__builtin_add_overflow(target, VALUE, &sum) || sum < 0 || sum > SCORECAP)
    target = SCORECAP;
  else
    target = sum;
}

void INCSCORE2(int64_t VALUE) {
  if (GAMELEVELMODE <= MODE_CAMPAIGN && VALUE > SCORE2) SCORE2 = VALUE;
}

void EXPLODEBALLS() {
  if (GAMELEVELMODE >= MODE_ENEMY_INVASION) return;
  bool exploded = false;
  for (MZINTEGER b = 0; b <= BALLMAX; ++b) {
    // Written as a negation so that a NaN position is skipped too.
    if (!(BALLX[b] > -99)) continue;
    NEWDUST(trunc_to_int(BALLX[b]), trunc_to_int(BALLY[b]), std::trunc(BALLXV[b]), std::trunc(BALLYV[b]), 3, 3, false);
    NEWOBJ(KIND_EXPLOSION, trunc_to_int(BALLX[b]) - 19, trunc_to_int(BALLY[b]) - 19, BALLXV[b], BALLYV[b], 0);
    // Moved only after the dust and explosion have taken their place from the old height.
    BALLY[b] = 600.0;
    BALLHELD[b] = 0;
    exploded = true;
  }
  if (exploded) PLAYSOUND(EXPLOSIONSOUND, 100);
}

void DESTROYBALL(MZINTEGER N) {
  if (N < 0 || N > BALLMAX) return;
  BALLY[N] = 480.0;
  BALLYO[N] = 480;
  BALLYV[N] = 1.0;
  BALLHELD[N] = 0;
}

// Halves are cut to whole numbers: N = 5 takes 2 and N = 1 takes nothing. Outside the extras, any
// other SHIPMODE costs no health.
void SHIPDAMAGE(MZINTEGER N) {
  if (GAMELEVELMODE >= MODE_ENEMY_INVASION || SHIPMODE == SHIPS_HALF_DAMAGE)
    PADDLEHEALTH -= N / 2;
  else if (SHIPMODE == SHIPS_FULL_DAMAGE)
    PADDLEHEALTH -= N;
}
