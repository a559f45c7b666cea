// Queries over the world-object pool: what still flies at a level's end, the enemies on screen, and clearing them.
#pragma once

#include "mz8suite/mz8types.h"

// No live enemy or waiting pickup (85, 94, 95, 97) above y 480.
bool NOPICKUPSORENEMIESLEFT();
// Live enemies anywhere; live enemies with y from 0 up to 430.
MZINTEGER SHIPCOUNT();
MZINTEGER SHIPCOUNTBELOWTOP();
// Frees every live enemy and every pickup 85 to 97.
void MAKENOPICKUPSORENEMIESLEFT();
// The enemy kinds: 57, 121, 122, 139 to 144, 152 to 161.
bool enemy_kind(MZINTEGER KIND);
