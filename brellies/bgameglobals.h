// Game globals that several game units share before their own units exist: the mode and the current level file.
#pragma once

#include "mz8suite/mz8types.h"

// The game mode: 0 campaign, 4 custom level, 5 random levels, 6 test level,
// 100 to 103 the extra games (103 the Duck Shooting Range).
extern MZINTEGER GAMELEVELMODE;

// The current level file: MAPPATH (a folder with its trailing "\") + MAPFILENAME.
// The extra games set both to "-", a file that does not exist.
extern MZSTRING MAPPATH, MAPFILENAME;
