// Toolkit resampling: area-averaging scaling of images and dot sets, and the
// coarse mosaic of a region.
#pragma once

#include "mz8suite/mz8types.h"

class TIMAGE;
class DOTSET;

// 1: the area-averaging scalers show a progress display (nothing sets it).
extern MZINTEGER QSCALEPROGRESS;
extern MZSTRING SCALINGMESSAGE;
extern const char* const SCALINGMESSAGEDEFAULT;

// The whole of SRC into the whole of DST; DST's size sets the scale.
void QSCALEIMAGE(TIMAGE* SRC, TIMAGE* DST);
// The rectangle [X, XX) x [Y, YY) of SRC into the whole of DST.
void QSCALEIMAGEPART(TIMAGE* SRC, double X, double Y, double XX, double YY, TIMAGE* DST);
// The rectangle [X, XX) x [Y, YY) of a dot set of device colours into the
// inclusive rectangle DX, DY to DXX, DYY of DST.
void QSCALEDOTSETPART(DOTSET* SRC, double X, double Y, double XX, double YY, TIMAGE* DST, MZINTEGER DX,
                      MZINTEGER DY, MZINTEGER DXX, MZINTEGER DYY);
// A mosaic: the inclusive source rectangle shrunk by PERC percent with the
// nearest pixel and scaled back into the inclusive destination rectangle.
void QBLURIMAGEREGIONS(MZINTEGER SX1, MZINTEGER SY1, MZINTEGER SX2, MZINTEGER SY2, TIMAGE* SRC, double PERC,
                       MZINTEGER DX1, MZINTEGER DY1, MZINTEGER DX2, MZINTEGER DY2, TIMAGE* DST);
// The coordinates text of the scalers' reports.
MZSTRING XYINFO(double X, double Y, double XX, double YY);

// The side of the temporary image QBLURIMAGEREGIONS makes for a region side.
MZINTEGER blur_side(int64_t side, double perc);

