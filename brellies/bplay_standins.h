// Stand-ins for the tile rules and level counts the object rules use, until their units exist.
#pragma once

#include "mz8suite/mz8types.h"

extern MZINTEGER REDKEY, GREENKEY, BLUEKEY;  // keys held
extern MZINTEGER LEFT;                       // tiles left; in the extras 1 while the time runs

// The tile response for the cell IX, IY hit with the given velocity.
bool CHECKSPOT(double XV, double YV);
