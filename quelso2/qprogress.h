// The progress box of long computations: a 300 x 100 panel in the middle of the screen with a
// bar of the fraction done that carries one or two text lines.
#pragma once

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"

// The two-stage display does nothing while false.
extern MZBOOLEAN QDRAWPROGRESS2;
// Fill of the done part and the colours of the two text lines on it; the two lines.
extern TCOLOUR PROGRESS2_C1, PROGRESS2_C2, PROGRESS2_C3;
extern MZSTRING PROGRESS2_S1, PROGRESS2_S2;
// The last fraction asked for.
extern double PROGRESS2_R;
// A part task's fraction shown in a sub-range of the bar, in percent: START + SIZE x fraction.
extern MZINTEGER JOINTPROGRESSSTART, JOINTPROGRESSSIZE;
// 1 once the text-rendering progress box of the current edit-field text is open.
extern MZINTEGER DRAWPR1;

// Wait pointer, the colours and texts kept, the screen under the box saved into PROGRESSIMAGE2
// (put back by put_back_progress_background, which DRAWHEAD calls). Draws nothing.
void SETUPPROGRESS2(TCOLOUR C1, TCOLOUR C2, TCOLOUR C3, const MZSTRING& S1, const MZSTRING& S2);
// Draws the box at fraction R (0 to 1) and presents it.
void DRAWPROGRESS2(double R);
// Draws the box again at the last fraction.
void REDRAWPROGRESS2();
// Ends a display: restarts the progress throttle. The screen is left as it is.
void CLEARPROGRESS2();
// The box itself; a fraction outside 0 to 1 (before or after the part-task mapping) is
// reported and draws nothing.
void DRAWPROGRESS(double R, TCOLOUR C1, TCOLOUR C2, TCOLOUR C3, const MZSTRING& S1, const MZSTRING& S2);
// Puts the screen saved under the box back, over the whole screen whatever the clip, and frees it;
// nothing when none is saved.
void put_back_progress_background();
// Opens the text-rendering progress box ("Rendering Text Object ...", red bar); DRAWPR1 := 1.
void SETUPPR1();
