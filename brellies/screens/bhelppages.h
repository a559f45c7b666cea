// The help pages: game keys, game rules and the menus' rules, with page buttons and BACK.
#pragma once

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"

class TFONT;
class TIMAGE;

// Shows page A (1 keys, 2 rules, 3 menus) and the pages its buttons lead to, until BACK, Esc
// or a close request; any other A returns at once.
void SHOWHELP(MZINTEGER A);
// One page each until a button or a request ends it: the next page, or 0 to leave the help.
MZINTEGER SHOWGAMEKEYS();
MZINTEGER SHOWGAMERULES();
MZINTEGER SHOWMENURULES();

// OUTLINETEXT at (X, Y); a text wider than ROOM (the outline included) is drawn with narrower
// glyphs of FONT at the same height, so it keeps its place and ends inside ROOM. FONT keeps its size.
void fitted_outline_text(TFONT* FONT, TIMAGE* DST, MZINTEGER X, MZINTEGER Y, const MZSTRING& TEXT, TCOLOUR COL,
                         TCOLOUR COL2, MZINTEGER ROOM);
