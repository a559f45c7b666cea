// Stand-ins for toolkit routines the previews call before the units that own them exist: the
// two-stage progress display and the title-strip hook.
// Each does the least its caller relies on and records what it was asked; the owning unit
// replaces it.
#pragma once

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

}  // namespace bstandin
