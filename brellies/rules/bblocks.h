// Block operations: a cell advanced to its next stage or cleared with its picture redrawn, explosions over a cell and its neighbours, the detonators' chains and joined locks opened together.
#pragma once

#include "mz8suite/mz8types.h"

// True while an explosion applies its hit to its centre cell (charges explode only then).
extern MZBOOLEAN EXPLODINGAT;

// The static playfield's redraw of a changing cell, handed in by the playfield images (set by
// LOADGRAPHICS): called on cell (X, Y) before its change and again after it (AFTER), it redraws
// the playfield where the cell drew before and draws after. Unset, nothing is redrawn.
extern void (*cell_redraw_hook)(MZINTEGER X, MZINTEGER Y, MZBOOLEAN AFTER);

// On the cell IX, IY: N = 1 clears tile and pickup, N = 2 the tile, any other N
// nothing; then the tile becomes its successor (or empty) and the static
// playfield is redrawn where the cell drew, before and after, as the full redraw draws it.
void CLEARBLOCK(MZINTEGER N);
// N2 rounds of hits in heat on cell (X, Y), and its four neighbours when N > 0,
// each with an explosion object. IX, IY, FLAMEMODE and EXPLOSIVEMODE are kept.
void EXPLODEAT(MZINTEGER N, MZINTEGER X, MZINTEGER Y, MZINTEGER N2);
// An explosion object over cell (X, Y), centred on it.
void explosion_at_cell(MZINTEGER X, MZINTEGER Y);
// Explodes every cell of tile kind N (a detonator's charges), with one sound.
void EXPLODEALLOF(MZINTEGER N);
// Opens the lock KEY at IX, IY and every lock of that kind joined to it by edges.
void CLEARKEYS(MZINTEGER KEY);

// The tile that an advance turns KIND into (0 for every kind without a successor).
MZINTEGER successor_tile(MZINTEGER KIND);