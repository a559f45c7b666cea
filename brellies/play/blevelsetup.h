// Level set-up: the play state reset for a level, the level file chosen and loaded, the tiles, lights and switches counted.
#pragma once

#include "mz8suite/mz8types.h"

// Tiles still to break; traffic lights and those in their first, second and
// third state; brown switches and those in each of their three states (play
// area only).
extern MZINTEGER LEFT;
extern MZINTEGER LC1, LR1, LG1, LB1;
extern MZINTEGER LC2, LR2, LG2, LB2;

// The level-file name of a random level when the levels folder holds none: a
// file that exists nowhere, so the level is the empty one.
extern const char* const NO_LEVEL_FILE;

void SETUPLEVEL();
// MAPPATH := the levels folder, MAPFILENAME := one of its level files at random.
void GETRANDOMLEVEL();
void COUNTLEFT();
bool ISSOLID(MZINTEGER BLOCK);
