// The campaign board of the level menu: four cells of campaign levels with their thumbnails,
// victories and locked look, scrolled by the board position.
#pragma once

#include "mz8suite/mz8types.h"

extern MZINTEGER SCRSIZ, SCRM;  // campaign board rows shown, campaign levels

// The board position brought into 0 .. SCRM - SCRSIZ, as the scroll bar keeps it (a damaged
// player file can hold anything).
void clamp_board_position();
// Draws the four cells from level SCRN + 1 and makes their buttons (event = level number),
// replacing the cells' buttons of the current instance.
void DRAWCAMPAIGN();
