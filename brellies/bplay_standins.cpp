// Stand-ins for the tile rules and level counts the object rules use, until their units exist.
// Weak definitions: the owning units' own definitions replace them at link time.
#include "brellies/bplay_standins.h"

#include "brellies/breset.h"

#define STANDIN [[gnu::weak]]

STANDIN MZINTEGER REDKEY = 0, GREENKEY = 0, BLUEKEY = 0;
STANDIN MZINTEGER LEFT = 0;

STANDIN bool CHECKSPOT(double, double) { return false; }

namespace {
const UnitState play_standins_state(brellies_units(), REDKEY, GREENKEY, BLUEKEY, LEFT);
}  // namespace
