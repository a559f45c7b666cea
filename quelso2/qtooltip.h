// Tooltips: the pale yellow box that unrolls 20 pixels below a pointer resting over a button
// with a tooltip text, and is taken away again when the pointer moves or a key or button is
// pressed.
#pragma once

#include "mz8suite/mz8types.h"

class TIMAGE;

// Tooltips are shown only while 1.
extern MZINTEGER TOOLTIPS;
// Font of the text: 0 RAWFONT1, 1 F1, 2 to 200 the TrueType slot.
extern MZINTEGER TTIPFONT;
// Seconds the pointer has rested, and the value before the last increase.
extern double TTIPTIMER, TTIPTIMER0;
// The pointer at the previous step, and where it was at the last press or clear.
extern MZINTEGER TTIPX0, TTIPY0, TTIPX00, TTIPY00;
// The box, corners included.
extern MZINTEGER TTIPX, TTIPY, TTIPX2, TTIPY2;
// The back buffer under the box, and 1 while it waits to be put back.
extern TIMAGE* TTIPREDRAWIMAGE;
extern MZINTEGER TTIPREDRAW;

// Rest times in seconds: the box is placed, starts to unroll, is complete.
constexpr double TTIP_PLACE = 3.0 / 255, TTIP_UNROLL = 159.0 / 255, TTIP_COMPLETE = 180.0 / 255;

// One step: rest time, placing, unrolling and drawing the box of TTIPSTR, and taking it away.
void DOTOOLTIP();
// Takes the box away; no new one until the pointer has moved off its present place.
void CLEARTOOLTIP();
// Puts the saved background back once the rest was broken.
void DOTOOLTIP2();
// After a screen change: the saved background is freed without being put back.
void free_tooltip_background();
