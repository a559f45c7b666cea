// Ducks of the Duck Shooting Range: three rows crossing the screen, each duck sending the next of its row.
#pragma once

#include "mz8suite/mz8types.h"

// The rows' heights.
constexpr MZINTEGER DUCKROW1 = 107, DUCKROW2 = 234, DUCKROW3 = 361;

// The update of duck slot N, whose kind before the update was KIND (121 to 124), in the object pass.
void update_duck(MZINTEGER N, MZINTEGER KIND);
