// The per-frame pass over the object pool: dispatch by kind, debris and dust, and the sprite helpers the kinds share.
#pragma once

#include "mz8suite/mz8types.h"

// Moves, tests, removes and draws every live object once, in slot order.
void SETBITS();
// The update of one live object of slot N and kind KIND, as the pass makes it.
void update_object(MZINTEGER N, MZINTEGER KIND);
// Nothing (the frame loop calls it before the balls are drawn).
void GETBITS();

// Width and height of sprite KIND; 0 for a kind outside the table or an empty slot.
MZINTEGER sprite_w(MZINTEGER KIND);
MZINTEGER sprite_h(MZINTEGER KIND);
// Pastes sprite KIND with its top-left at (trunc(X), trunc(Y)) into VIDEO123,
// black transparent; nothing for a missing sprite or a place far off the screen.
void paste_sprite(MZINTEGER KIND, double X, double Y);
// Whether the opaque box of sprite KIND placed at slot N's position overlaps the
// rectangle from (X1, Y1) to (X2, Y2), all comparisons strict.
bool box_overlaps(MZINTEGER N, MZINTEGER KIND, double X1, double Y1, double X2, double Y2);
// Removes slot N (BITX := -100.0).
void remove_object(MZINTEGER N);

// The two particle updates of slot N, whose kind before the update was KIND.
void update_debris(MZINTEGER N, MZINTEGER KIND);
void update_dust(MZINTEGER N, MZINTEGER KIND);
