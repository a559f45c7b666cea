// The messages that tell the user a design goes beyond a limit of the design product.
#pragma once

#include "mz8suite/mz8types.h"

// The limits; 0 at start, and nothing here changes them. MAXLINESN[2] is the largest number of
// special stitches and objects.
extern MZINTEGER MAXWIDTH, MAXHEIGHT;
extern MZINTEGER MAXLINESN[5];

// "Maximum Design Size" with the current size, after the markup S.
void MAXSIZEMESSAGE(const MZSTRING& S);
// "Maximum Special Stitch & Objects" with the current limit.
void MAXIMUMSPECIALSTITCHANDOBJECTS();
