// Line-record shapes rendered into shape images, line-width expansion of shape images, and the XOR circle.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

class TIMAGE;
class DOTSET;
struct LOGFONT;

// One element of a drawn design; end points in fiftieths of a design unit. A
// record whose two ends are equal is a point (a fill seed). The records are
// made and owned by the caller; the shape routines only read ENDX..ENDY2 and NEXT.
struct LINEREC;
using PLINEREC = LINEREC*;
struct LINEREC {
  MZINTEGER ENDX = 0, ENDY = 0;
  MZINTEGER ENDX2 = 0, ENDY2 = 0;
  MZINTEGER C = 0, TEXTC = 0, STROKE = 0, WIDTH = 0;
  uint8_t ALPHA = 0;
  PLINEREC PREV = nullptr;
  PLINEREC NEXT = nullptr;
  PLINEREC LAYER1 = nullptr, HASHNEXT = nullptr;
  MZSTRING* STRNG = nullptr;
  LOGFONT* LOG = nullptr;
  DOTSET* DOTIMAGE = nullptr;
};

// Extra line width of the expansion in pixels (0 to 7 supported, 0 none), the
// shape lines' pen width in thousandths of a pixel, and 1 to fill the shapes
// from their point records. All 0 at start-up.
extern MZINTEGER DRAWWIDTH;
extern MZINTEGER AAWIDTH;
extern MZINTEGER SHAPEFULL;

// Renders the list from LP0 into the shape image DST: AA 0 anti-aliased shape
// lines, 1 plain lines expanded hard, 2 plain lines expanded soft (negative:
// nothing). LPW and LPH, the design's size in design units, must be above 2:
// 0 returns silently, 1, 2 and negative sizes are reported and draw nothing.
// Each kind of report shows at most once per call.
void MYSHAPE(TIMAGE* DST, PLINEREC LP0, MZINTEGER LPW, MZINTEGER LPH, MZINTEGER AA, MZINTEGER COL,
             MZINTEGER TOOLSTITCH);

// Widens everything lit in a shape image by stamping the pen of DRAWWIDTH
// around each lit pixel of a copy: N 0 hard white, N 1 soft grey (a pixel only
// brightens). An unsupported width is reported once per call and stamps nothing.
void EXPANDDRAWWIDTH(TIMAGE*& SHAPEIMAGE, MZINTEGER N);

// A circle outline of XOR segments on VIDEO123, from its bottom point round
// through the right, top and left points; drawing it twice restores the image.
void CIRCLEXOR(MZINTEGER X, MZINTEGER Y, double R, MZINTEGER C);

