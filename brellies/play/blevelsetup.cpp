// Level set-up: the play state reset for a level, the level file chosen and loaded, the tiles, lights and switches counted.
#include "brellies/play/blevelsetup.h"

#include <string>
#include <vector>

#include "brellies/core/bdatapaths.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/core/bkinds.h"
#include "brellies/files/blevelfile.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bobjects.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/core/btilekinds.h"
#include "mz8suite/mz8os.h"
#include "mz8suite/reg.h"
#include "quelso2/qfiles.h"
#include "quelso2/qrandom.h"

const char* const NO_LEVEL_FILE = "-";

namespace {

// The level files of the folder in the order the platform lists them.
std::vector<std::string> level_files(const MZSTRING& folder) { return os_list_names(folder.view(), "*.qlev", false); }

}  // namespace

void SETUPLEVEL() {
  clear_objects();
  if (FORCEBONUSROUND == 0) LEVELMODE = PHASE_PLAY;
  TIME = 0;
  BALLHELD[0] = 1;
  BALLXV[0] = 0;
  BALLYV[0] = 0;
  SX1 = SX2 = SX3 = SY1 = SY2 = SY3 = 0;
  SX0 = SY0 = 0.0;
  GETPADDLEXY();
  BLX[0] = PADDLESIZE / 2 - 6;
  for (int b = 1; b <= BALLMAX; ++b) BALLX[b] = -100.0;
  SETCURRENTDIR(MAINDIR);
  if (GAMELEVELMODE == MODE_RANDOM_LEVELS) GETRANDOMLEVEL();
  if (!MAPFILENAME2.empty())
    LOADMAP(MAPPATH2, MAPFILENAME2);
  else
    LOADMAP(MAPPATH, MAPFILENAME);
  SCENE = SCENE_LEVEL;
  LOADGRAPHICS();
  COUNTLEFT();
}

void GETRANDOMLEVEL() {
  MAPPATH = MAINDIR + levels_folder();
  const std::vector<std::string> names = level_files(MAPPATH);
  if (names.empty()) {
    // Nothing to choose from: the empty level, under a name no file has (an
    // empty name would make the folder itself the level file).
    MAPFILENAME = NO_LEVEL_FILE;
    return;
  }
  MAPFILENAME = MZSTRING(names[size_t(RANDOM(MZINTEGER(names.size())))]);
}

void COUNTLEFT() {
  LEFT = LC1 = LR1 = LG1 = LB1 = LC2 = LR2 = LG2 = LB2 = 0;
  for (MZINTEGER y = 0; y <= 14; ++y)
    for (MZINTEGER x = 0; x <= 15; ++x) {
      const MZINTEGER k = SPOT[x][y];
      if (tile_to_break(k)) ++LEFT;
      if (k >= TILE_TRAFFIC_LIGHT1 && k <= TILE_TRAFFIC_LIGHT3) {
        ++LC1;
        if (k == TILE_TRAFFIC_LIGHT1) ++LR1;
        if (k == TILE_TRAFFIC_LIGHT2) ++LG1;
        if (k == TILE_TRAFFIC_LIGHT3) ++LB1;
      }
      if (k >= TILE_BROWN_SWITCH1 && k <= TILE_BROWN_SWITCH3) {
        ++LC2;
        if (k == TILE_BROWN_SWITCH1) ++LR2;
        if (k == TILE_BROWN_SWITCH2) ++LG2;
        if (k == TILE_BROWN_SWITCH3) ++LB2;
      }
    }
}

bool ISSOLID(MZINTEGER BLOCK) {
  const TileKind* t = tile_kind(BLOCK);
  return t && t->solid;
}
