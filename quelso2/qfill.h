// Flood fills from a seed, breadth-first over fixed point stores, and the seed finder of shape fills.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

class TIMAGE;

constexpr MZINTEGER FILLPOINTMAX = 8000;

// The current generation (entries 1..FILLPOINTCOUNT) and the previous one
// (1..FILLPOINTCOUNT2); x, y and, for the shape fill, the point's green value.
extern MZINTEGER FILLPOINTX[FILLPOINTMAX + 1], FILLPOINTY[FILLPOINTMAX + 1], FILLPOINTC[FILLPOINTMAX + 1];
extern MZINTEGER FILLPOINTX2[FILLPOINTMAX + 1], FILLPOINTY2[FILLPOINTMAX + 1], FILLPOINTC2[FILLPOINTMAX + 1];
extern MZINTEGER FILLPOINTCOUNT, FILLPOINTCOUNT2;
// Set the first time a store overflows; the overflow message shows once a run.
extern MZBOOLEAN FILLMEMORYMESSAGESHOWN;

// Repaints the 4-connected region of the seed's exact colour with C.
void MYFILL(TIMAGE* DST, MZINTEGER X, MZINTEGER Y, uint32_t C);
// Fills a shape image white from the seed, spreading only to pixels at least
// as bright (green value) as the pixel they are reached from. C is not used.
void MYSHAPEFILL(TIMAGE* DST, MZINTEGER X, MZINTEGER Y, uint32_t C);
// Moves (X, Y) onto the darkest pixel of the window of DRAWWIDTH around it
// (leftmost, then topmost among equals); unchanged when no pixel is in the clip.
void GETLOWESTPIXEL(TIMAGE* IMAGE, double& X, double& Y, double DRAWWIDTH);

// The text the fills show when a store overflows.
extern const char* const FILL_OVERFLOW_TEXT;
