// Stand-ins for the toolkit's bevel frames and gradient bars, used by the game's graphics until the toolkit has them.
#pragma once

#include "mz8suite/mz8types.h"

class TIMAGE;

namespace gfx_standin {

// Two-colour gradient over the inclusive rectangle of DEST (the back buffer when
// nil): the first colour at (RX2, RY2), the second at (RX1, RY1).
void BARFADE(TIMAGE* DEST, MZINTEGER RX1, MZINTEGER RY1, MZINTEGER RX2, MZINTEGER RY2, MZINTEGER CV, MZINTEGER CH,
             MZINTEGER R1, MZINTEGER G1, MZINTEGER B1, MZINTEGER R2, MZINTEGER G2, MZINTEGER B2);
// Bevel frames of S rings on the drawing target: raised and sunken.
void BUTTON(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2);
void UNBUTTON(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2);

}  // namespace gfx_standin
