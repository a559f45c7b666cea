// The player's shots: lasers, gun shots and missiles hitting ships, ducks and tiles, and the accuracy counters.
#pragma once

#include "mz8suite/mz8types.h"

extern MZINTEGER ACCURACYCOUNT;  // shots resolved
extern MZINTEGER ACCURACYNOT;    // shots that hit no target

// The update of shot slot N of kind KIND (63, 119, 130 to 133) in the object pass.
void update_shot(MZINTEGER N, MZINTEGER KIND);
