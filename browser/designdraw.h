// The design preview's picture: stitch cells as 2 x 2 blocks, the whole-factor enlargement, the
// objects as bars and soft lines, and the vertical stretch.
#pragma once

#include <cstdint>

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"

class TIMAGE;

// Largest side and pixel count of any picture the preview makes on the way.
constexpr int64_t DESIGN_MAX_SIDE = 8192;
constexpr int64_t DESIGN_MAX_PIXELS = 16777216;

// The enlargement factor of a picture whose longer side is M pixels: 1 to 10.
MZINTEGER design_factor(int64_t M);

// The sizes a grid of TW x TH cells passes through: the cell picture, the enlarged one and the
// stretched one. False when any is below 1 pixel or beyond the caps, or the stretch is not a
// finite positive number.
struct DesignSizes {
  int64_t w = 0, h = 0;  // 2 TW x 2 TH
  MZINTEGER F = 1;
  int64_t stretched_h = 0;
};
bool design_sizes(int64_t TW, int64_t TH, double SCALERATIO, DesignSizes& out);

// One cell's last layer: stitch type and its four colours.
struct CellColours {
  MZINTEGER TYPEIT = 0;
  TCOLOUR IT2 = 0, IT3 = 0, IT4 = 0, IT5 = 0;
};
// Sets the 2 x 2 pixels of the cell in column A, row B.
void draw_cell(TIMAGE* IMG, MZINTEGER A, MZINTEGER B, const CellColours& c, TCOLOUR CLOTHCOLOR);

// Replaces IMG by a copy F times as wide and high (nearest pixel); nothing when F is 1.
void enlarge_picture(TIMAGE*& IMG, MZINTEGER F);
// Replaces IMG by a copy NEWH pixels high; nothing when NEWH is its height.
void stretch_picture(TIMAGE*& IMG, int64_t NEWH);

// One object in COLORIT on the enlarged picture; points in hundredths of a cell.
struct DesignObject {
  int32_t LW = 0, X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};
void draw_object(TIMAGE* IMG, const DesignObject& o, MZINTEGER F, TCOLOUR COLORIT);

// Cuts the segment (x1,y1)-(x2,y2) to the box [left, right] x [top, bottom]; false when none of
// it lies inside.
bool clip_segment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                  double bottom);

// TAPLINEAA on IMG with the line first cut to the part that can touch the picture: a line far
// outside draws nothing, a long one only its visible stretch.
void clipped_tapline(TIMAGE* IMG, double X1, double Y1, double X2, double Y2, double WIDTH, TCOLOUR COL);
