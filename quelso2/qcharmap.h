// The character map: a modal window with the 256 characters of an edit field's font in a
// scrollable grid, clicked into an output field whose text goes back to the edit field; and
// the masked recolouring that highlights its chosen cell.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

class TIMAGE;
struct TEDIT;

// Rebuilds the system text font after SELECTTEXTWIDTH or SELECTTEXTHEIGHT changed; nil: none.
using QTextChangeProc = void (*)();
extern QTextChangeProc TEXTCHANGEP;
// The current drawing-tool code; 0 while the map draws its grid.
extern MZINTEGER TOOLSTITCH;

// The grid of a map window WW x WH for a font whose largest character is TEXTW x TEXTH
// (each already plus 2 and at least 8): the view, the cells, the cells per row (at least one;
// wider cells are clipped), the rows and the grid image's height.
struct CharMapGrid {
  MZINTEGER VX = 20, VY = 40, VW = 0, VH = 0;
  MZINTEGER CW = 0, CH = 0, PERROW = 1, ROWS = 0, IH = 0;
};
CharMapGrid charmap_grid(MZINTEGER WW, MZINTEGER WH, MZINTEGER TEXTW, MZINTEGER TEXTH);
// The character code under the view point (PX, PY) with the grid scrolled by ISCR: -1 in the
// strip right of the last column and past code 255.
MZINTEGER charmap_code_at(const CharMapGrid& G, MZINTEGER PX, MZINTEGER PY, MZINTEGER ISCR);
// TEXTW and TEXTH of a font selector as the map measures them (-1 the system text font).
void charmap_measure(MZINTEGER EFONT, MZINTEGER& TEXTW, MZINTEGER& TEXTH);

// Opens the map for E's font and text; on return E's text is the output text. Nil E: nothing.
MZINTEGER CHARACTERMAP(const MZSTRING& TITLE, TEDIT* E);
// Every pixel of (X1, Y1)-(X2, Y2), both ends included, whose colour differs from MASK gets COL.
void MASKPIXELS(TIMAGE* DST, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, uint32_t MASK, uint32_t COL);
