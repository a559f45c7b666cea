// Small maths routines of the media library: choices, clamping, bit scans and distances.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

MZBOOLEAN POINTINREGION(MZINTEGER x, MZINTEGER y, MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2);
// Swaps the two when small > large.
void XASCEND(MZINTEGER& small, MZINTEGER& large);
void XSWAPVAR(MZINTEGER& x, MZINTEGER& y);
// value limited to at most maximum, then to at least minimum (minimum wins).
MZINTEGER XRANGE(MZINTEGER minimum, MZINTEGER value, MZINTEGER maximum);
inline MZINTEGER XLARGER(MZINTEGER v1, MZINTEGER v2) { return v1 > v2 ? v1 : v2; }
inline MZINTEGER XSMALLER(MZINTEGER v1, MZINTEGER v2) { return v1 < v2 ? v1 : v2; }
inline MZINTEGER XSELECT(MZBOOLEAN value, MZINTEGER v1, MZINTEGER v2) { return value ? v1 : v2; }
inline MZINTEGER XSIGN(MZINTEGER x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
// 0-based number of the lowest set bit; -1 for 0.
MZINTEGER FIRSTSETBIT(uint32_t n);
// 1-based number of the highest set bit; -1 for 0.
MZINTEGER LASTSETBIT(uint32_t n);
inline float FLARGER(float f1, float f2) { return f1 < f2 ? f2 : f1; }
float POINT_DISTANCE(MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2);
