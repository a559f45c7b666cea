// The list box: a drop-down list of strings unfolding from a point, scrolled by its bar, the
// arrow and page keys, returning the chosen row.
#pragma once

#include "mz8suite/mz8types.h"

class TIMAGE;
class TSTRLIST;

// Draws symbol A of a kind-253 row into IMAGE (set by no part of the program).
using PrintSymbolProc = void (*)(TIMAGE* IMAGE, MZINTEGER A, MZINTEGER B, MZINTEGER C, MZINTEGER X, MZINTEGER Y,
                                 MZINTEGER W, MZINTEGER H);
extern PrintSymbolProc PRINTSYMBOLP;

// Scripted answers for tests, as for menus: the hook gets the list and its item count.
using QListBoxResponderProc = bool (*)(TSTRLIST* LIST, MZINTEGER TOTAL, MZINTEGER& RESULT);
extern QListBoxResponderProc QLISTBOXRESPONDERP;

// Shows rows of H pixels, N at once, of the items 1 to TOTAL of STRLIST at (X, Y), W wide (-1:
// QMENUFORCEWIDTH, no measuring); the chosen item, or 0. LISTBOXLOCATION is -1 afterwards.
MZINTEGER QLISTBOX(MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, MZINTEGER N, MZINTEGER TOTAL,
                   TSTRLIST* STRLIST);
