// The help pages: game keys, game rules and the menus' rules, with page buttons and BACK.
#pragma once

#include "mz8suite/mz8types.h"

// Shows page A (1 keys, 2 rules, 3 menus) and the pages its buttons lead to, until BACK, Esc
// or a close request; any other A returns at once.
void SHOWHELP(MZINTEGER A);
// One page each until a button or a request ends it: the next page, or 0 to leave the help.
MZINTEGER SHOWGAMEKEYS();
MZINTEGER SHOWGAMERULES();
MZINTEGER SHOWMENURULES();
