// Soft-edged lines: anti-aliased colour lines and the shape lines of grey coverage images.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

class TIMAGE;

// A line of pen radius WIDTH between two real end points, blended into DST
// with soft edges; the pen is a disc, so the ends are semicircles.
void QLINEAA(TIMAGE* DST, double RRX, double RRY, double RRX2, double RRY2, double WIDTH, uint32_t COL);
// The same line with its ends pulled in by the pen's radius, so that the
// round ends stop at the given points.
void TAPLINEAA(TIMAGE* DST, double RRX, double RRY, double RRX2, double RRY2, double WIDTH, uint32_t COL);
// A line of a shape image: each pixel keeps the strongest grey coverage any
// line gave it. TOOLSTITCH 9 gives the thread profile. COL is not used.
void MYSHAPELINE(TIMAGE* DST, double RRX, double RRY, double RRX2, double RRY2, double WIDTH, MZINTEGER COL,
                 MZINTEGER TOOLSTITCH);
