// Toolkit resampling: area-averaging scaling of images and dot sets, and the
// coarse mosaic of a region.
#include "quelso2/qscale.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "mz8suite/convert.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mzround.h"
#include "quelso2/dotsets.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"

const char* const SCALINGMESSAGEDEFAULT = "Scaling Image ...";
MZINTEGER QSCALEPROGRESS = 0;
MZSTRING SCALINGMESSAGE = SCALINGMESSAGEDEFAULT;

namespace {

const UnitState scale_state(quelso2_units(), QSCALEPROGRESS, SCALINGMESSAGE);

// The source cells under one destination column or row: the first cell and
// the covered length of each, min(s + 1, e1) - max(s, e0).
struct Span {
  MZINTEGER first = 0;
  std::vector<double> weight;
};

std::vector<Span> spans(double origin, double step, MZINTEGER count) {
  std::vector<Span> out(size_t(std::max(count, 0)));
  for (MZINTEGER i = 0; i < count; ++i) {
    double e0 = origin + i * step, e1 = origin + (i + 1) * step;
    Span& s = out[size_t(i)];
    s.first = trunc_to_int(e0);
    MZINTEGER last = trunc_to_int(e1);
    for (MZINTEGER c = s.first; c <= last; ++c)
      s.weight.push_back(std::min(c + 1.0, e1) - std::max(double(c), e0));
    // A cell the box only touches at its end adds nothing: leave it out.
    while (!s.weight.empty() && s.weight.back() == 0) s.weight.pop_back();
  }
  return out;
}

double limited(double v, double hi) { return std::isnan(v) ? 0 : std::clamp(v, 0.0, hi); }

MZINTEGER channel(double sum, double area) { return std::clamp(round_to_int(sum / area), 0, 255); }

// Checks the rectangle as both scalers do; false (after the report) when
// nothing is to be drawn.
bool rectangle_usable(double x, double y, double xx, double yy, double pw, double ph) {
  if (xx - x == 0) {
    QRUNTIMEERROR(MZSTRING("function: qScaleImagePart #1/n( xx-x=0 )") + XYINFO(x, y, xx, yy));
    return false;
  }
  if (yy - y == 0) {
    QRUNTIMEERROR(MZSTRING("function: qScaleImagePart #2/n( yy-y=0 )") + XYINFO(x, y, xx, yy));
    return false;
  }
  if (!(pw * ph > 0)) {
    QRUNTIMEERROR(MZSTRING("function: qScaleImagePart #3/npixelArea<=0") + XYINFO(x, y, xx, yy));
    return false;
  }
  return true;
}

// Area-weighted mean of the source under each destination pixel. READ(sx, sy,
// i, j) gives the source value (a device colour) or -1 for a cell to skip;
// WRITE(i, j, r, g, b) stores the result.
// The first and last source cells that the spans cover.
void span_bounds(const std::vector<Span>& v, MZINTEGER& lo, MZINTEGER& hi) {
  lo = INT32_MAX;
  hi = INT32_MIN;
  for (const Span& s : v) {
    if (s.weight.empty()) continue;
    lo = std::min(lo, s.first);
    hi = std::max(hi, s.first + MZINTEGER(s.weight.size()) - 1);
  }
}

// A 32-bit source whose every covered cell lies inside its clip rectangle and
// has no transparent key is read straight from its rows.
struct DirectRows {
  const uint8_t* base = nullptr;
  MZINTEGER pitch = 0;
};

template <class Read, class Write>
void resample(double x, double y, double pw, double ph, MZINTEGER w, MZINTEGER h, Read read, Write write,
              DirectRows direct = {}) {
  const double area = pw * ph;
  const uint32_t rm = RMASK, gm = GMASK, bm = BMASK;
  const int rs = RCSHIFT, gs = GCSHIFT, bs = BCSHIFT;
  std::vector<Span> cols = spans(x, pw, w), rows = spans(y, ph, h);
  // Sums of one destination row. Each pixel still adds its cells row by row
  // and, within a row, cell by cell; walking all columns per source row lets
  // the independent sums of neighbouring pixels overlap.
  std::vector<double> sr(size_t(std::max(w, 0))), sg(sr.size()), sb(sr.size());
  for (MZINTEGER j = 0; j < h; ++j) {
    const Span& row = rows[size_t(j)];
    std::fill(sr.begin(), sr.end(), 0.0);
    std::fill(sg.begin(), sg.end(), 0.0);
    std::fill(sb.begin(), sb.end(), 0.0);
    for (size_t ky = 0; ky < row.weight.size(); ++ky) {
      const MZINTEGER sy = row.first + MZINTEGER(ky);
      const double wy = row.weight[ky];
      const uint32_t* line =
          direct.base ? reinterpret_cast<const uint32_t*>(direct.base + int64_t(sy) * direct.pitch) : nullptr;
      for (MZINTEGER i = 0; i < w; ++i) {
        const Span& col = cols[size_t(i)];
        double r = sr[size_t(i)], g = sg[size_t(i)], b = sb[size_t(i)];
        for (size_t kx = 0; kx < col.weight.size(); ++kx) {
          const MZINTEGER sx = col.first + MZINTEGER(kx);
          int64_t p = line ? int64_t(line[sx] & 0xFFFFFF) : read(sx, sy, i, j);
          if (p < 0) continue;
          double wt = wy * col.weight[kx];
          r += wt * MZINTEGER((uint32_t(p) & rm) >> rs);
          g += wt * MZINTEGER((uint32_t(p) & gm) >> gs);
          b += wt * MZINTEGER(((uint32_t(p) & bm) << bs) & 0xFF);
        }
        sr[size_t(i)] = r;
        sg[size_t(i)] = g;
        sb[size_t(i)] = b;
      }
    }
    for (MZINTEGER i = 0; i < w; ++i)
      write(i, j, channel(sr[size_t(i)], area), channel(sg[size_t(i)], area), channel(sb[size_t(i)], area));
  }
}

}  // namespace

MZSTRING XYINFO(double X, double Y, double XX, double YY) {
  return MZSTRING("/nx = ") + I2S(round_to_int64(X)) + "/ny = " + I2S(round_to_int64(Y)) + "/nxx = " +
         I2S(round_to_int64(XX)) + "/nyy = " + I2S(round_to_int64(YY));
}

void QSCALEIMAGE(TIMAGE* SRC, TIMAGE* DST) {
  if (!SRC || !DST) return;
  QSCALEIMAGEPART(SRC, 0, 0, SRC->MYWIDTH, SRC->MYHEIGHT, DST);
}

void QSCALEIMAGEPART(TIMAGE* SRC, double X, double Y, double XX, double YY, TIMAGE* DST) {
  if (!SRC || !DST) return;
  X = limited(X, SRC->MYWIDTH);
  XX = limited(XX, SRC->MYWIDTH);
  Y = limited(Y, SRC->MYHEIGHT);
  YY = limited(YY, SRC->MYHEIGHT);
  const double pw = 1 / (DST->MYWIDTH / (XX - X)), ph = 1 / (DST->MYHEIGHT / (YY - Y));
  if (!rectangle_usable(X, Y, XX, YY, pw, ph)) return;
  const bool keyed = SRC->MYIMAGEFLAGS & IMAGE_TRANSPARENT;
  const uint32_t key = SRC->RGBBITMAP(SRC->TRANSPARENT) & 0xFFFFFF;
  SRC->LOCKASM();
  DST->LOCKASM();
  const uint8_t* base = SRC->pixels();
  const MZINTEGER size = SRC->MYPIXELSIZE;
  // Source pixels outside the clip rectangle count as the device colour 0.
  auto read = [&](MZINTEGER sx, MZINTEGER sy, MZINTEGER i, MZINTEGER j) -> int64_t {
    uint32_t p = 0;
    if (base && sx >= SRC->CLIPX1 && sx <= SRC->CLIPX2 && sy >= SRC->CLIPY1 && sy <= SRC->CLIPY2)
      p = TIMAGE::load_pixel(base + SRC->MEMOFFSET(sx, sy), size) & 0xFFFFFF;
    // A transparent pixel shows what the destination held before.
    if (keyed && p == key) p = DST->GETPIXEL(i, j) & 0xFFFFFF;
    return p;
  };
  auto write = [&](MZINTEGER i, MZINTEGER j, MZINTEGER r, MZINTEGER g, MZINTEGER b) {
    DST->PUTPIXEL(i, j, DST->RGB(uint8_t(r), uint8_t(g), uint8_t(b)));
  };
  DirectRows direct;
  if (base && size == 4 && !keyed) {
    MZINTEGER x0, x1, y0, y1;
    span_bounds(spans(X, pw, DST->MYWIDTH), x0, x1);
    span_bounds(spans(Y, ph, DST->MYHEIGHT), y0, y1);
    if (x0 <= x1 && y0 <= y1 && x0 >= SRC->CLIPX1 && x1 <= SRC->CLIPX2 && y0 >= SRC->CLIPY1 && y1 <= SRC->CLIPY2)
      direct = DirectRows{base, SRC->MYPITCH};
  }
  resample(X, Y, pw, ph, DST->MYWIDTH, DST->MYHEIGHT, read, write, direct);
  DST->UNLOCKASM();
  SRC->UNLOCKASM();
}

void QSCALEDOTSETPART(DOTSET* SRC, double X, double Y, double XX, double YY, TIMAGE* DST, MZINTEGER DX,
                      MZINTEGER DY, MZINTEGER DXX, MZINTEGER DYY) {
  if (!SRC || !DST) return;
  X = limited(X, SRC->WIDTH);
  XX = limited(XX, SRC->WIDTH);
  Y = limited(Y, SRC->HEIGHT);
  YY = limited(YY, SRC->HEIGHT);
  const int64_t w = int64_t(DXX) - DX + 1, h = int64_t(DYY) - DY + 1;
  const double pw = (XX - X) / double(w), ph = (YY - Y) / double(h);
  if (!rectangle_usable(X, Y, XX, YY, pw, ph)) return;
  // An inverted destination rectangle has no pixels to fill; pixels beyond
  // the image are outside every clip rectangle.
  if (w <= 0 || h <= 0 || w > IMAGE_MAX_SIDE || h > IMAGE_MAX_SIDE) return;
  DST->LOCKASM();
  auto read = [&](MZINTEGER sx, MZINTEGER sy, MZINTEGER, MZINTEGER) -> int64_t {
    if (sx >= SRC->WIDTH || sy >= SRC->HEIGHT) return -1;
    return uint32_t(SRC->GETPIXEL(sx, sy));
  };
  auto write = [&](MZINTEGER i, MZINTEGER j, MZINTEGER r, MZINTEGER g, MZINTEGER b) {
    DST->PUTPIXEL(DX + i, DY + j, DST->RGB(uint8_t(r), uint8_t(g), uint8_t(b)));
  };
  resample(X, Y, pw, ph, MZINTEGER(w), MZINTEGER(h), read, write);
  DST->UNLOCKASM();
}

MZINTEGER blur_side(int64_t side, double perc) {
  double v = std::nearbyint(double(side) * (100 - perc) / 100);
  return MZINTEGER(std::clamp(v, 1.0, double(IMAGE_MAX_SIDE)));
}

void QBLURIMAGEREGIONS(MZINTEGER SX1, MZINTEGER SY1, MZINTEGER SX2, MZINTEGER SY2, TIMAGE* SRC, double PERC,
                       MZINTEGER DX1, MZINTEGER DY1, MZINTEGER DX2, MZINTEGER DY2, TIMAGE* DST) {
  if (!SRC || !DST) return;
  PERC = std::isnan(PERC) ? 0 : std::clamp(PERC, 0.0, 100.0);
  MZINTEGER w = blur_side(std::llabs(int64_t(SX2) - SX1) + 1, PERC);
  MZINTEGER h = blur_side(std::llabs(int64_t(SY2) - SY1) + 1, PERC);
  std::unique_ptr<TIMAGE> tmp(CREATEIMAGE(w, h));
  SRC->PASTE_SCALE(SX1, SY1, SX2, SY2, tmp.get(), 0, 0, w - 1, h - 1);
  tmp->PASTE_SCALE(DST, DX1, DY1, DX2, DY2);
}
