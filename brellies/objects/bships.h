// Enemy ships: the four families' movement, ramming the paddle, the screen edges and the bottom line.
#pragma once

#include "mz8suite/mz8types.h"

// The update of ship slot N, whose kind before the update was KIND, in the object pass.
void update_ship(MZINTEGER N, MZINTEGER KIND);
// The image a ship of slot N shows (its box and size): the diving ship's by its sideways speed.
MZINTEGER ship_image(MZINTEGER N);
// The damage a ship of kind KIND does to the paddle.
MZINTEGER ship_damage(MZINTEGER KIND);
