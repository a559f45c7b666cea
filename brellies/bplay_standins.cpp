// Stand-ins for the play state the object rules read, until the play-state unit provides it.
// Weak definitions: the play-state unit's own definitions replace them at link time.
#include "brellies/bplay_standins.h"

#include <cmath>

#define STANDIN [[gnu::weak]]

STANDIN MZINTEGER IX = 0, IY = 0;
STANDIN double BALLX[BALLMAX + 1] = {-100, -100, -100, -100, -100, -100};
STANDIN double BALLY[BALLMAX + 1] = {}, BALLXV[BALLMAX + 1] = {}, BALLYV[BALLMAX + 1] = {};
STANDIN MZINTEGER BALLHELD[BALLMAX + 1] = {}, BALLYO[BALLMAX + 1] = {};
STANDIN MZINTEGER PADDLEX = 0, PADDLEY = 0, PADDLESIZE = 80;
STANDIN double PADDLEHEALTH = 100.0;
STANDIN double GRAVITY = 0.0;
STANDIN MZINTEGER LEVELMODE = 0, FLAMEMODE = 0, EXPLOSIVEMODE = 0, MULTIMODE = 0, DEADPADDLEMODE = 0,
                  INVINCIBLEPADDLE = 0;
STANDIN MZINTEGER REDKEY = 0, GREENKEY = 0, BLUEKEY = 0;
STANDIN MZINTEGER LEFT = 0;

STANDIN void SETMINIMUMSPEED(double& XV, double& YV, double N) {
  for (int i = 0; i < 1000 && std::sqrt(XV * XV + YV * YV) < N; ++i) {
    if (XV == 0 && YV == 0) YV = 1.0;
    XV *= 1.05;
    YV *= 1.05;
  }
}

STANDIN void CHECKSPOT(double, double) {}

#include "brellies/breset.h"

namespace {
const UnitState play_standins_state(brellies_units(), IX, IY, BALLX, BALLY, BALLXV, BALLYV, BALLHELD, BALLYO,
                                    PADDLEX, PADDLEY, PADDLESIZE, PADDLEHEALTH, GRAVITY, LEVELMODE, FLAMEMODE,
                                    EXPLOSIVEMODE, MULTIMODE, DEADPADDLEMODE, INVINCIBLEPADDLE, REDKEY, GREENKEY,
                                    BLUEKEY, LEFT);
}  // namespace
