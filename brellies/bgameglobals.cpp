// Game globals that several game units share before their own units exist: the mode and the current level file.
#include "brellies/bgameglobals.h"

MZINTEGER GAMELEVELMODE;
MZSTRING MAPPATH, MAPFILENAME;

void bgameglobals_reset() {
  GAMELEVELMODE = 0;
  MAPPATH = MZSTRING();
  MAPFILENAME = MZSTRING();
}
