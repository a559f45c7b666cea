// Level files (*.qlev, the campaign's level<N>.qfx, test.qfx): the four layers of the level grid and the background.
#pragma once

#include "mz8suite/mz8types.h"

// One layer of the level grid, indexed [column][row]: columns -3 to 18, rows -3
// to 21; the play area is columns 0 to 15 and rows 0 to 14.
class TLEVELLAYER {
 public:
  static constexpr int MINX = -3, MAXX = 18, MINY = -3, MAXY = 21;
  static constexpr int COLUMNS = MAXX - MINX + 1, ROWS = MAXY - MINY + 1;

  MZINTEGER* operator[](int x) { return cells_[x - MINX] - MINY; }
  const MZINTEGER* operator[](int x) const { return cells_[x - MINX] - MINY; }

 private:
  MZINTEGER cells_[COLUMNS][ROWS] = {};
};

// The level grid: tile kind, pickup kind, 1 when the pickup is hidden, ship kind.
extern TLEVELLAYER SPOT, SPOT2, SPOT3, SPOT4;
// The level's background image: BACKGROUNDPATH (a folder with its trailing "\")
// + BACKGROUNDFILENAME; both empty for the plain backdrop.
extern MZSTRING BACKGROUNDFILENAME, BACKGROUNDPATH;

// Reads PATH + FNAME into the play area of the grid and the background. A file
// that is missing gives the empty level (rows 0 to 20 cleared) and the default
// background; one that cannot be read gives the same and the "Error Loading Map"
// message window.
void LOADMAP(const MZSTRING& PATH, const MZSTRING& FNAME);
// Writes the grid's play area and the background to MAPPATH + MAPFILENAME; 0 when
// written, 1 after a failure and its message window (the old file is then kept).
MZINTEGER SAVEMAP();
// Loads and saves again every campaign and custom level file; a file that fails
// to load is left as it is.
void LOADSAVEALL();

// LOADMAP with its outcome: true when the file was read whole.
bool load_map(const MZSTRING& PATH, const MZSTRING& FNAME);
