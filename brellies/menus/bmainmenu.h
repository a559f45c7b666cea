// The main menu: the title screen that creates players, lets stored ones in by their
// passwords, and opens the options, the help, the level-editor menu and the web address.
#pragma once

#include "mz8suite/mz8types.h"

class TSTRLIST;

// The title screen's modal loop: 1 when the program is to end, 0 when a player was created
// or continued, or an editor test level is to be played (TESTLEVEL not 0).
MZINTEGER SHOWMAINMENU();
// Fills LIST with the stored players' names, sorted, and highlights the current player
// (LISTBOXLOCATION); the number of names.
MZINTEGER FINDPLAYERS(TSTRLIST& LIST);
// Whether the window, while windowed, does not show its whole RESX x RESY screen: its client
// area has another size, or the desktop is smaller.
bool window_does_not_fit();
