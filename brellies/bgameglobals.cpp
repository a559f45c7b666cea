// Game globals that several game units share before their own units exist: the mode and the current level file.
#include "brellies/bgameglobals.h"

#include "brellies/breset.h"

MZINTEGER GAMELEVELMODE = 0;
MZSTRING MAPPATH, MAPFILENAME;

namespace {
const UnitState gameglobals_state(brellies_units(), GAMELEVELMODE, MAPPATH, MAPFILENAME);
}  // namespace
