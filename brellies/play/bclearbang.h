// The level-cleared sweep: a band climbing the playfield that hits every cell of its row as a ball in heat.
#pragma once

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"

extern double CB;      // the band's place in grid rows from the top
extern TCOLOUR CCOL;   // the band's colour, a device colour of the back buffer

// Starts the sweep: LEVELMODE PHASE_BLAST, the band at the bottom, CBT restarted, a random hue.
void start_clearbang();
// One frame of the sweep; LEVELMODE PHASE_BLAST_DONE once the band has passed the top.
void CLEARBANG();
