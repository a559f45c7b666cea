// The design preview's picture.
#include "browser/designdraw.h"

#include <algorithm>
#include <cmath>

#include "mz8suite/mz8image.h"
#include "quelso2/qlines.h"
#include "quelso2/qvideo_globals.h"

namespace {

bool within_caps(int64_t w, int64_t h) {
  // The sides are tested before the product, which therefore cannot overflow. 8192 x 2048 is
  // exactly the pixel limit and passes; 8192 x 2049 does not.
  return w >= 1 && h >= 1 && w <= DESIGN_MAX_SIDE && h <= DESIGN_MAX_SIDE && w * h <= DESIGN_MAX_PIXELS;
}

// The bounds lie far beyond the longest side allowed, so a bar cut to them looks the same inside
// the picture.
MZINTEGER clamp32(int64_t v) { return MZINTEGER(std::clamp<int64_t>(v, -1000000, 1000000)); }

}  // namespace

// Liang-Barsky.
bool clip_segment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                  double bottom) {
  // t0 and t1 bound the part still inside, as fractions of the segment. From (-10,5) to (30,5)
  // with x limited to 0..20, the left edge raises t0 to 0.25 and the right lowers t1 to 0.75,
  // giving x from 0 to 20.
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: the segment lies wholly on one side, and on the edge itself counts as
    // inside. A single point takes this branch for all four edges.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    // Returns before the ends are written, so a rejected segment keeps its coordinates.
    if (t0 > t1) return false;
  }
  // Both new ends are measured from the old start, which the next lines overwrite.
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}

MZINTEGER design_factor(int64_t M) {
  if (M <= 0) return 10;
  // Small pictures grow, large ones stay: M = 20 is held to 10, 100 gives 3, 200 gives 2 and from
  // 201 on it is 1.
  return MZINTEGER(std::min<int64_t>(10, 200 / M + 1));
}

bool design_sizes(int64_t TW, int64_t TH, double SCALERATIO, DesignSizes& out) {
  if (!std::isfinite(SCALERATIO) || !(SCALERATIO > 0)) return false;
  // Each stage is checked before the next is computed. A grid of 60 x 40 with ratio 1.5 gives 120
  // x 80, factor 2, then 240 x 160, and a stretched height of 240.
  out.w = 2 * TW;
  out.h = 2 * TH;
  if (!within_caps(out.w, out.h)) return false;
  out.F = design_factor(std::max(out.w, out.h));
  const int64_t fw = out.w * out.F, fh = out.h * out.F;
  if (!within_caps(fw, fh)) return false;
  out.stretched_h = fh;
  if (SCALERATIO != 1) {
    const double sh = std::nearbyint(double(fh) * SCALERATIO);
    // Tested while still a double, because converting a value too large for the integer type is
    // undefined.
    if (!(sh >= 1 && sh <= double(DESIGN_MAX_SIDE))) return false;
    out.stretched_h = int64_t(sh);
    if (!within_caps(fw, out.stretched_h)) return false;
  }
  return true;
}

void draw_cell(TIMAGE* IMG, MZINTEGER A, MZINTEGER B, const CellColours& c, TCOLOUR CLOTHCOLOR) {
  // mix is the even average of IT2 and IT3, shade two parts IT2 to one part cloth. Red 200 and 100
  // mix to 150; red 200 over cloth 50 shades to 150.
  auto mix = [&] {
    return IMG->RGB(uint8_t((red_of(c.IT2) + red_of(c.IT3)) / 2), uint8_t((green_of(c.IT2) + green_of(c.IT3)) / 2),
                    uint8_t((blue_of(c.IT2) + blue_of(c.IT3)) / 2));
  };
  auto shade = [&] {
    return IMG->RGB(uint8_t((2 * red_of(c.IT2) + red_of(CLOTHCOLOR)) / 3),
                    uint8_t((2 * green_of(c.IT2) + green_of(CLOTHCOLOR)) / 3),
                    uint8_t((2 * blue_of(c.IT2) + blue_of(CLOTHCOLOR)) / 3));
  };
  // All four pixels start as IT2 and a case changes only those that differ, so type 0 is a plain
  // block. Types 1 and 2 split along opposite diagonals, with the mix on the two pixels between
  // the colours.
  TCOLOUR tl = c.IT2, tr = c.IT2, bl = c.IT2, br = c.IT2;
  switch (c.TYPEIT) {
    case 1: tr = bl = mix(), br = c.IT3; break;
    case 2: tl = br = mix(), bl = c.IT3; break;
    case 3: tl = br = shade(), tr = bl = CLOTHCOLOR; break;
    case 4: tr = bl = shade(), tl = br = CLOTHCOLOR; break;
    case 5: tr = c.IT3, bl = c.IT4, br = c.IT5; break;
    case 6: bl = br = c.IT3; break;
    case 7: tr = br = c.IT3; break;
    default: break;
  }
  const MZINTEGER x = 2 * A, y = 2 * B;
  IMG->PUTPIXEL(x, y, tl);
  IMG->PUTPIXEL(x + 1, y, tr);
  IMG->PUTPIXEL(x, y + 1, bl);
  IMG->PUTPIXEL(x + 1, y + 1, br);
}

void enlarge_picture(TIMAGE*& IMG, MZINTEGER F) {
  if (F <= 1) return;
  auto* big = new TIMAGE(IMG->MYWIDTH * F, IMG->MYHEIGHT * F);
  // The corners are inclusive, hence the minus 1. The old picture is the source and is freed only
  // afterwards; the caller's pointer then moves to the new one.
  IMG->PASTE_SCALE(big, 0, 0, big->MYWIDTH - 1, big->MYHEIGHT - 1);
  delete IMG;
  IMG = big;
}

void stretch_picture(TIMAGE*& IMG, int64_t NEWH) {
  if (NEWH == IMG->MYHEIGHT) return;
  // The width is kept; only the height changes.
  auto* tall = new TIMAGE(IMG->MYWIDTH, MZINTEGER(NEWH));
  IMG->PASTE_SCALE(tall, 0, 0, tall->MYWIDTH - 1, tall->MYHEIGHT - 1);
  delete IMG;
  IMG = tall;
}

void clipped_tapline(TIMAGE* IMG, double X1, double Y1, double X2, double Y2, double WIDTH, TCOLOUR COL) {
  const double w = double(IMG->MYWIDTH), h = double(IMG->MYHEIGHT), e = std::max(WIDTH, 0.0);
  // The stroke reaches e + 0.5 beyond its axis: a line that never comes that near draws nothing.
  const double near = e + 1;
  // The first cut works on copies and only decides whether to draw; the line is cut again from its
  // original ends. Width 4 gives margins of 5 and 16.
  double a = X1, b = Y1, c = X2, d = Y2;
  if (!clip_segment(a, b, c, d, -near, -near, w + near, h + near)) return;
  // Cut to a wider box, so that the pulled-in ends and round caps of a cut line stay outside and
  // a cut line stays longer than twice its width.
  const double far = 3 * e + 4;
  a = X1, b = Y1, c = X2, d = Y2;
  clip_segment(a, b, c, d, -far, -far, w + far, h + far);
  TAPLINEAA(IMG, a, b, c, d, WIDTH, COL);
}

void draw_object(TIMAGE* IMG, const DesignObject& o, MZINTEGER F, TCOLOUR COLORIT) {
  const int64_t x1 = o.X1, y1 = o.Y1, x2 = o.X2, y2 = o.Y2;
  // This flag is tested first and wins over the next. Dividing by 50 before multiplying snaps to
  // half cells, two to a cell: with F = 3, both 250 and 270 land on 15.
  if (o.LW & 0x100000) {
    IMG->BAR(clamp32(std::min(x1, x2) / 50 * F), clamp32(std::min(y1, y2) / 50 * F),
             clamp32(std::max(x1, x2) / 50 * F), clamp32(std::max(y1, y2) / 50 * F), COLORIT);
    return;
  }
  if (o.LW & 0x4000) {
    // A square about the first point, reaching a quarter cell each way before snapping: x = 250
    // with F = 3 covers 11 to 15.
    IMG->BAR(clamp32((x1 - 25) / 50 * F - 1), clamp32((y1 - 25) / 50 * F - 1), clamp32((x1 + 25) / 50 * F),
             clamp32((y1 + 25) / 50 * F), COLORIT);
    return;
  }
  // The low 14 bits are the width in hundredths: 200 with F = 3 is 6 pixels. Unlike the bars,
  // lines keep fractions of a pixel.
  const double width = double(o.LW & 0x3FFF) * F / 100;
  const double ax = double(x1) / 50 * F, ay = double(y1) / 50 * F, bx = double(x2) / 50 * F, by = double(y2) / 50 * F;
  // A line without length is drawn at its exact point; others are moved by half a pixel each way.
  if (x1 == x2 && y1 == y2) clipped_tapline(IMG, ax, ay, bx, by, width, COLORIT);
  else clipped_tapline(IMG, ax + 0.5, ay + 0.5, bx + 0.5, by + 0.5, width, COLORIT);
}
