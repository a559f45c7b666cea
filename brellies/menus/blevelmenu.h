// The level menu: a player's campaign board, custom and random levels, the extra games, the
// level editor, help, and changing the name or password or retiring.
#pragma once

#include "mz8suite/mz8types.h"

// The menu's modal loop. It leaves its outcome in LEVEL, GAMELEVELMODE and the chosen game's
// settings; the player file is written on entry and on leaving, unless the player retired.
void SHOWMENU();
