// Stand-ins for toolkit routines the previews call before the units that own them exist: the
// two-stage progress display, the title-strip hook and the push button of the preview pane.
// Each does the least its caller relies on and records what it was asked; the owning unit
// replaces it.
#pragma once

#include <vector>

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"

namespace bstandin {

// The two-stage progress display: started, redrawn at a fraction, ended. Draws nothing.
void SETUPPROGRESS2(TCOLOUR BAR, TCOLOUR TEXT1, TCOLOUR TEXT2, const MZSTRING& S1, const MZSTRING& S2);
void DRAWPROGRESS2(double R);
void CLEARPROGRESS2();
extern MZINTEGER PROGRESS2SETUPS;  // how many displays were started
extern double PROGRESS2LAST;       // the last fraction drawn, -1 none

// Redraws the toolkit's own title strip; nil unless a host sets it.
using HeadProc = void (*)();
extern HeadProc DRAWMYHEADP;

// Font code of the captions of the buttons made next.
extern MZINTEGER BUTTONFONT;

// A push button of the current widget level, drawn as a framed box with its caption.
struct Button {
  MZINTEGER event, bevel, x, y, w, h;
  MZSTRING caption;
};
void QBUTTON(MZINTEGER EVENT, MZINTEGER BEVEL, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H,
             const MZSTRING& CAPTION);
// The button of event E, or nil.
Button* QBUTTONOF(MZINTEGER E);
void QCLEARBUTTON(MZINTEGER E);
std::vector<Button>& buttons();

}  // namespace bstandin
