// Line-record shapes rendered into shape images, line-width expansion of shape images, and the XOR circle.
#include "quelso2/qshapes.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mz8suite/convert.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mzround.h"
#include "quelso2/qbevel.h"
#include "quelso2/qcolour.h"
#include "quelso2/qfill.h"
#include "quelso2/qlines.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

// Maps design records onto a shape image, strokes them, optionally thickens the strokes and then
// fills from seed points. MYSHAPE walks the record list twice: the first pass draws the real
// lines, the second uses the zero-length records as seeds, so outlines and their widening are
// complete before filling starts. EXPANDDRAWWIDTH does the widening by stamping a pen from
// expansion_pen around lit pixels. The globals DRAWWIDTH, AAWIDTH and SHAPEFULL steer both
// routines and must be set before the call. CIRCLEXOR stands apart and uses none of them.
MZINTEGER DRAWWIDTH = 0;
MZINTEGER AAWIDTH = 0;
MZINTEGER SHAPEFULL = 0;

namespace {

const UnitState shapes_state(quelso2_units(), DRAWWIDTH, AAWIDTH, SHAPEFULL);

// Runtime errors of one call: each kind is reported the first time only, so a
// fault met at every record or pixel opens one window, not thousands.
class CallReports {
 public:
  void report(const char* kind, const MZSTRING& text) {
    // Kinds are compared by pointer, not by text, so pass a string literal from one call site per
    // kind. The list lives as long as the object, so the next call reports afresh.
    if (std::find(shown_.begin(), shown_.end(), kind) != shown_.end()) return;
    shown_.push_back(kind);
    QRUNTIMEERROR(text);
  }

 private:
  std::vector<const char*> shown_;
};

struct PenOffset {
  MZINTEGER dx, dy;
};

// The pen of an expansion width, in stamping order: the discs of 1 to 4 row by
// row, the even squares of 5 to 7 column by column. Empty for other widths.
std::vector<PenOffset> make_pen(MZINTEGER width) {
  std::vector<PenOffset> pen;
  if (width >= 1 && width <= 4) {
    // Half the row's length by its distance from the middle row.
    static const MZINTEGER half[5][5] = {{}, {1, 0}, {2, 2, 1}, {3, 3, 2, 1}, {4, 4, 3, 2, 1}};
    // Width 2 gives rows of 3, 5, 5, 5 and 3 pixels, 21 offsets in all; width 1 gives a cross of
    // 5.
    for (MZINTEGER dy = -width; dy <= width; ++dy) {
      MZINTEGER h = half[width][std::abs(dy)];
      for (MZINTEGER dx = -h; dx <= h; ++dx) pen.push_back({dx, dy});
    }
  } else if (width >= 5 && width <= 7) {
    // The square has an even side, so it reaches one pixel further left and up than right and
    // down: width 5 gives s = 2, offsets -2 to 1, 16 in all.
    MZINTEGER s = 2 * (width - 4);
    for (MZINTEGER dx = -s; dx < s; ++dx)
      for (MZINTEGER dy = -s; dy < s; ++dy) pen.push_back({dx, dy});
  }
  return pen;
}

const std::vector<PenOffset>& expansion_pen(MZINTEGER width) {
  static const std::vector<PenOffset> pens[8] = {make_pen(0), make_pen(1), make_pen(2), make_pen(3),
                                                  make_pen(4), make_pen(5), make_pen(6), make_pen(7)};
  // Unsupported widths share the empty pen at index 0, which callers test for instead of checking
  // the range themselves.
  return pens[width >= 1 && width <= 7 ? width : 0];
}

}  // namespace

void MYSHAPE(TIMAGE* DST, PLINEREC LP0, MZINTEGER LPW, MZINTEGER LPH, MZINTEGER AA, MZINTEGER COL,
             MZINTEGER TOOLSTITCH) {
  if (!LP0 || LPW == 0 || LPH == 0 || !DST) return;
  CallReports reports;
  // The mapping divides by LPW - 2 and LPH - 2.
  if (LPW <= 2 || LPH <= 2) {
    reports.report("size", MZSTRING("myShape/nlpW and lpH must be greater than 2/nlpW = ") + I2S(LPW) +
                               "/nlpH = " + I2S(LPH));
    return;
  }
  // Selects the border left around the drawing. The two formulas match the reach of the disc pens
  // and the square pens, so that a widened line still fits in the image.
  const bool narrow = DRAWWIDTH <= 4 || TOOLSTITCH == 9 || TOOLSTITCH == 19;
  const double w = narrow ? double(DST->MYWIDTH) - 2.0 * DRAWWIDTH - 3 : double(DST->MYWIDTH) - 4.0 * (DRAWWIDTH - 4) - 2;
  const double h = narrow ? double(DST->MYHEIGHT) - 2.0 * DRAWWIDTH - 3 : double(DST->MYHEIGHT) - 4.0 * (DRAWWIDTH - 4) - 2;
  // One design unit is trimmed from each side. With LPW 12, DRAWWIDTH 2 and an image 47 wide, w is
  // 40: ENDX 50 lands on plain column 3 and ENDX 550 on column 43, so a pen reaching 2 pixels
  // stays within columns 1 to 45.
  auto map_x = [&](MZINTEGER v, double margin) { return (v / 50.0 - 1) * w / (LPW - 2.0) + margin; };
  auto map_y = [&](MZINTEGER v, double margin) { return (v / 50.0 - 1) * h / (LPH - 2.0) + margin; };
  auto is_point = [](const LINEREC& r) { return r.ENDX == r.ENDX2 && r.ENDY == r.ENDY2; };
  const double aa_margin = DRAWWIDTH + 1.5;
  const double plain_margin = narrow ? DRAWWIDTH + 1.0 : 2.0 * (DRAWWIDTH - 4) + 1;
  // Thousandths of a pixel of full width become a radius in pixels: 1500 gives 0.75.
  const double radius = AAWIDTH / 2000.0;
  const int64_t max_x = int64_t(LPW) * 50, max_y = int64_t(LPH) * 50;

  for (PLINEREC lp = LP0; lp; lp = lp->NEXT) {
    const LINEREC& r = *lp;
    // A record beyond the design size is only reported; it is still drawn. Points are checked here
    // too, before they are skipped.
    if (r.ENDX > max_x || r.ENDX2 > max_x || r.ENDY > max_y || r.ENDY2 > max_y)
      reports.report("exceeded", "myShape/nlpW or lpH has been exceeded");
    if (is_point(r) || AA < 0) continue;
    if (AA == 0) {
      if (narrow)
        MYSHAPELINE(DST, map_x(r.ENDX, aa_margin), map_y(r.ENDY, aa_margin), map_x(r.ENDX2, aa_margin),
                    map_y(r.ENDY2, aa_margin), radius, COL, TOOLSTITCH);
      else
        reports.report("width", "myShape - (1) drawwidth unsupported");
    } else if (AA == 1 || AA == 2) {
      const double x1 = map_x(r.ENDX, plain_margin), y1 = map_y(r.ENDY, plain_margin);
      const double x2 = map_x(r.ENDX2, plain_margin), y2 = map_y(r.ENDY2, plain_margin);
      if (!narrow && (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0)) reports.report("below", "here");
      DST->LINE(round_to_int(x1), round_to_int(y1), round_to_int(x2), round_to_int(y2), TCOLOUR(uint32_t(COL)));
    }
  }
  // Widening waits until the whole list is drawn, because it works on every lit pixel of the image
  // and would otherwise thicken earlier lines again.
  if (AA == 1) EXPANDDRAWWIDTH(DST, 0);
  if (AA == 2) EXPANDDRAWWIDTH(DST, 1);

  if (SHAPEFULL != 1 || AA < 0) return;
  for (PLINEREC lp = LP0; lp; lp = lp->NEXT) {
    const LINEREC& r = *lp;
    if (!is_point(r)) continue;
    if (AA == 0) {
      double x = map_x(r.ENDX, aa_margin), y = map_y(r.ENDY, aa_margin);
      if (DST->MYWIDTH > 5 && DST->MYHEIGHT > 5) GETLOWESTPIXEL(DST, x, y, radius);
      MYSHAPEFILL(DST, round_to_int(x), round_to_int(y), uint32_t(COL));
    } else if ((AA == 1 || AA == 2) && DRAWWIDTH >= 0 && DRAWWIDTH <= 7) {
      const double margin = DRAWWIDTH <= 4 ? DRAWWIDTH + 1.0 : 2.0 * (DRAWWIDTH - 4) + 1;
      MYSHAPEFILL(DST, round_to_int(map_x(r.ENDX, margin)), round_to_int(map_y(r.ENDY, margin)), uint32_t(COL));
    }
  }
}

void EXPANDDRAWWIDTH(TIMAGE*& SHAPEIMAGE, MZINTEGER N) {
  if (DRAWWIDTH == 0 || !SHAPEIMAGE) return;
  CallReports reports;
  const std::vector<PenOffset>& pen = expansion_pen(DRAWWIDTH);
  const MZINTEGER width = DRAWWIDTH;
  const double disc = width + 0.5;
  const double side = 2.0 * (width - 4) - 0.98;
  const uint32_t black = uint32_t(QBLACK) & 0xFFFFFFu;
  // Lit pixels are looked up in this copy while stamps go to the original; otherwise each stamped
  // pixel would be stamped in turn and the shape would keep growing.
  TIMAGE* copy = TIMAGE::DUPLICATE(SHAPEIMAGE);
  for (MZINTEGER b = 0; b < copy->MYHEIGHT; ++b)
    for (MZINTEGER a = 0; a < copy->MYWIDTH; ++a) {
      if ((uint32_t(copy->GETPIXEL(a, b)) & 0xFFFFFFu) == black) continue;
      if (pen.empty()) {
        reports.report("width", "expandDrawWidth - unsupported drawWidth");
        continue;
      }
      // ADDCOLOR: the stamp's weight falls off from the lit pixel (a, b).
      for (const PenOffset& o : pen) {
        const MZINTEGER x = a + o.dx, y = b + o.dy;
        double e;
        if (width <= 4) {
          // The extra half pixel in disc keeps the weight above 0 at the rim. For width 2, the
          // offset (1, 0) weighs 1 - 1 / 2.5 = 0.6, a grey of 153.
          e = 1 - std::hypot(double(o.dx), double(o.dy)) / disc;
        } else {
          // The two middle columns, a - 1 and a, both weigh 1, which centres the falloff on the
          // even square. For width 5 side is 1.02, so the outer columns weigh about 0.02, a grey
          // of 5. The lower of the two axis weights counts.
          double fx = x < a ? 1 - (a - 1 - x) / side : 1 - (x - a) / side;
          double fy = y < b ? 1 - (b - 1 - y) / side : 1 - (y - b) / side;
          e = std::min(fx, fy);
        }
        if (e > 1 || e < 0) reports.report("weight", MZSTRING("expandDrawWidth -> addColor/ne = ") + MYR2S(e));
        if (N == 0) {
          SHAPEIMAGE->PUTPIXEL(x, y, QWHITE);
        } else if (N == 1 && e > 0 && e * 255 > green_of(SHAPEIMAGE->GETPIXEL(x, y))) {
          // Overlapping stamps keep the brightest value, so the result doesn't depend on scan
          // order. Comparing green alone is enough for greys, whose channels are equal.
          const MZINTEGER v = round_to_int(e * 255);
          SHAPEIMAGE->PUTPIXEL(x, y, video_rgb(v, v, v));
        }
      }
    }
  delete copy;
}

void CIRCLEXOR(MZINTEGER X, MZINTEGER Y, double R, MZINTEGER C) {
  const MZINTEGER r = round_to_int(R);
  SETXLINE(X, MZINTEGER(int64_t(Y) + r));
  // Larger circles get more segments: a radius of 12 makes 20 of them, 18 degrees each. The sum is
  // 64-bit so that a huge radius cannot overflow it.
  const int64_t n = int64_t(r) + 8;
  for (int64_t i = 1; i <= n; ++i) {
    const double a = 6.2831 * double(i) / double(n);
    XLINE(round_to_int(X + R * std::sin(a)), round_to_int(Y + R * std::cos(a)), C);
  }
}
