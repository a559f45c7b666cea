// Level set-up: the play state reset for a level, the level file chosen and loaded, the tiles, lights and switches counted.
#pragma once

#include "mz8suite/mz8types.h"

// The level-file name of a random level when the levels folder holds none: a
// file that exists nowhere, so the level is the empty one.
extern const char* const NO_LEVEL_FILE;

void SETUPLEVEL();
// MAPPATH := the levels folder, MAPFILENAME := one of its level files at random.
void GETRANDOMLEVEL();
void COUNTLEFT();
bool ISSOLID(MZINTEGER BLOCK);
