// The level bonus text: the victory, the entry level attained, the score bonus and the hoop round's result.
#pragma once

#include "mz8suite/mz8types.h"

// Writes the results lines onto VIDEO123: with N 1 the level's lines only, with 0
// the hoop round's lines too. Nothing in the extra games 101 up or a test level.
void DISPLAYBONUS1(MZINTEGER N);
