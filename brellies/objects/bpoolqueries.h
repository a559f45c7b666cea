// Queries over the world-object pool: what still flies at a level's end, the enemies on screen, and clearing them.
#pragma once

#include "mz8suite/mz8types.h"

// No live enemy or awaited pickup (its row in bpickupkinds.h says) above y 480.
bool NOPICKUPSORENEMIESLEFT();
// Live enemies anywhere; live enemies with y from 0 up to 430.
MZINTEGER SHIPCOUNT();
MZINTEGER SHIPCOUNTBELOWTOP();
// Frees every live enemy and every pickup whose row the level's end clears (not the keys).
void MAKENOPICKUPSORENEMIESLEFT();
// The enemy kinds: every ship family's kinds (bshipkinds.h) and the first two duck rows.
bool enemy_kind(MZINTEGER KIND);
