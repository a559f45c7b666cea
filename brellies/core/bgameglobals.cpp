// Game globals that several game units share: the mode, the level and its file, ship speed.
#include "brellies/core/bgameglobals.h"

#include "brellies/core/bmodes.h"
#include "brellies/core/breset.h"

// Defines the globals the game units share, with their starting values, and looks up the points
// unit of the current level.
MZINTEGER GAMELEVELMODE = MODE_CAMPAIGN;
MZSTRING MAPPATH, MAPFILENAME, MAPPATH2, MAPFILENAME2;
MZINTEGER LEVEL = 0;
int64_t WINSCORE[WINSCOREMAX + 1] = {};
MZINTEGER SHIPSPEED = 100, SHIPDIFFICULTY = 1;
int64_t WINPRIZE[CAMPAIGNMAX + 1] = {}, ENTRYFEE[CAMPAIGNMAX + 1] = {};
TFONT* FONT1 = nullptr;
double BUTTONDELAY = 1.4;
MZINTEGER INVINCIBLETIME = 3;
MZINTEGER LASTLISTLOCATION = -1;
MZINTEGER TESTLEVEL = 0;
TTIMER* CBT = nullptr;
TTIMER* GAMETIMER = nullptr;
TTIMER* SHIPTIMER = nullptr;
TTIMER* BEATTIMER = nullptr;
TTIMER* INVINCIBLEPADDLETIMER = nullptr;

// LEVEL can hold menu codes such as 9999, so it is checked before indexing; 200 is the last valid
// entry.
int64_t level_points_unit() { return LEVEL >= 0 && LEVEL <= WINSCOREMAX ? WINSCORE[LEVEL] : 0; }

namespace {
// Stands after the strings so that they are constructed first; the font and timer pointers are not
// in the list.
const UnitState gameglobals_state(brellies_units(), GAMELEVELMODE, MAPPATH, MAPFILENAME, MAPPATH2, MAPFILENAME2,
                                  LEVEL, WINSCORE, SHIPSPEED, SHIPDIFFICULTY, WINPRIZE, ENTRYFEE, BUTTONDELAY,
                                  INVINCIBLETIME, LASTLISTLOCATION, TESTLEVEL);
}  // namespace
