// The title screen: a picture revealed out of a shrinking mosaic while the program loads, then faded to black.
#pragma once

#include "mz8suite/mz8types.h"

// N 0, the opening call: reveals TITLENAME (relative to MAINDIR) within one
// second and shows "Loading ..."; the pointer stays hidden. Any other N, the
// closing call: shows the picture until TIMEOUT seconds have passed since the
// opening call began, or a click or key, then fades it to black and leaves the
// wait pointer. A click, a key or a screen request ends any animation at once;
// a picture that cannot be loaded is reported by the opening call only.
void DISPLAYTITLESCREEN(double TIMEOUT, MZINTEGER N, const MZSTRING& TITLENAME);

