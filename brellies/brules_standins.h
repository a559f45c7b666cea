// Stand-ins the game rules use until the units that own these services exist.
#pragma once

#include "mz8suite/mz8types.h"

// The width and height of sprite KIND; 0 x 0 while no sprite table is loaded.
void sprite_size(MZINTEGER KIND, MZINTEGER& W, MZINTEGER& H);
