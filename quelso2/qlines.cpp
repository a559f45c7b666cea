// Soft-edged lines: anti-aliased colour lines and the shape lines of grey coverage images.
#include "quelso2/qlines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "mz8suite/mz8image.h"
#include "mz8suite/mzround.h"
#include "quelso2/qcolour.h"
#include "quelso2/qvideo_globals.h"

namespace {

// What one line derives from its end points and pen, shared by the pixel rules.
struct Pen {
  double x1, y1, x2, y2;
  double e, r, intensity, len, sin_ang, cos_ang;
  bool circle;
  MZINTEGER cx1, cy1, cx2, cy2;
};

Pen make_pen(TIMAGE* dst, double x1, double y1, double x2, double y2, double width, const char* error_text) {
  Pen p{x1, y1, x2, y2, width, 0, 0, 0, 0, 0, false, 0, 0, 0, 0};
  if (width < 0) {
    QRUNTIMEERROR(error_text);
    p.e = 0;
  }
  double e2 = p.e < 0.5 ? 0.5 - p.e : 0;
  p.r = p.e + e2;
  p.intensity = 2 * (0.5 - e2);
  p.len = std::hypot(x2 - x1, y2 - y1);
  double l = p.len == 0 ? 1 : p.len;
  p.sin_ang = std::sin(std::asin(std::clamp((x2 - x1) / l, -1.0, 1.0)));
  p.cos_ang = std::cos(std::asin(std::clamp((x2 - x1) / l, -1.0, 1.0)));
  p.circle = x1 == x2 && y1 == y2;
  dst->GETCLIPREGION(p.cx1, p.cy1, p.cx2, p.cy2);
  return p;
}

double end_distance(const Pen& p, double cx, double cy) {
  return std::min(std::hypot(cx - p.x1, cy - p.y1), std::hypot(cx - p.x2, cy - p.y2));
}

// Distance from the line's axis; for a horizontal line, from its height.
double side_distance(const Pen& p, double cx, double cy) {
  if (p.y1 != p.y2) return std::fabs(cx - (p.x1 + (cy - p.y1) * (p.x2 - p.x1) / (p.y2 - p.y1))) * p.cos_ang;
  return std::fabs(cy - p.y2);
}

// The coverage of a pixel at distance d from the pen's middle, or a negative
// value when it lies beyond the soft border.
double coverage(const Pen& p, double d) {
  if (!(d < p.r + 0.5)) return -1;
  return d < p.r - 0.5 ? p.intensity : (p.r + 0.5 - d) * p.intensity;
}

// The row scan: each row between the ends (widened by the pen) is painted as
// one run around a seed column; at(px, py) treats one pixel and says whether
// it belongs to the line.
template <class At>
void scan_rows(const Pen& p, At at) {
  if (p.cx1 > p.cx2 || p.cy1 > p.cy2) return;
  MZINTEGER top = trunc_to_int(p.y1), bot = trunc_to_int(p.y2);
  if (top > bot) std::swap(top, bot);
  int64_t ew = trunc_to_int(p.e);
  int64_t t = std::max<int64_t>(int64_t(top) - ew - 2, p.cy1);
  int64_t b = std::min<int64_t>(int64_t(bot) + ew + 3, p.cy2);
  double upper_x = p.y1 < p.y2 ? p.x1 : p.x2;
  double lower_x = p.y1 > p.y2 ? p.x1 : (p.y1 < p.y2 ? p.x2 : p.x1);
  auto accepts = [&](int64_t x, MZINTEGER y) {
    return x >= p.cx1 && x <= p.cx2 && at(MZINTEGER(x), y);
  };
  for (int64_t row = t; row <= b; ++row) {
    MZINTEGER y = MZINTEGER(row);
    double yd = double(y);
    int64_t a;
    if (yd <= p.y1 && yd <= p.y2) a = trunc_to_int(upper_x);
    else if (yd >= p.y1 && yd >= p.y2) a = trunc_to_int(lower_x);
    else a = trunc_to_int(p.x1 + (p.x2 - p.x1) * (yd - p.y1) / (p.y2 - p.y1));
    a = std::clamp<int64_t>(a, p.cx1, p.cx2);
    // Each walk goes on past its first pixel whether or not that one was
    // taken, and stops at the first refused pixel after it.
    accepts(a, y);
    for (int64_t x = a - 1; accepts(x, y); --x) {
    }
    accepts(a + 1, y);
    for (int64_t x = a + 2; accepts(x, y); ++x) {
    }
  }
}

}  // namespace

void QLINEAA(TIMAGE* DST, double RRX, double RRY, double RRX2, double RRY2, double WIDTH, uint32_t COL) {
  if (!DST) return;
  const Pen p = make_pen(DST, RRX, RRY, RRX2, RRY2, WIDTH, "qLineAA/ne<0");
  const double mx = (RRX + RRX2) / 2, my = (RRY + RRY2) / 2;
  const double reach = std::sqrt(p.len * p.len / 4 + p.e * p.e);
  scan_rows(p, [&](MZINTEGER px, MZINTEGER py) {
    double cx = px + 0.5, cy = py + 0.5, d;
    if (p.circle) d = std::hypot(cx - RRX, cy - RRY);
    else if (std::hypot(cx - mx, cy - my) > reach) d = end_distance(p, cx, cy);
    else d = side_distance(p, cx, cy);
    double g = coverage(p, d);
    if (g < 0) return false;
    ZPIXELDST(DST, px, py, COL, std::min(g, 1.0));
    return true;
  });
}

void TAPLINEAA(TIMAGE* DST, double RRX, double RRY, double RRX2, double RRY2, double WIDTH, uint32_t COL) {
  double e = WIDTH;
  if (WIDTH < 0) {
    QRUNTIMEERROR("qLineAA/ne<0");
    e = 0;
  }
  double len = std::hypot(RRX2 - RRX, RRY2 - RRY);
  if (len == 0) len = 1;
  double ang = std::asin(std::clamp((RRX2 - RRX) / len, -1.0, 1.0));
  if (2 * e < len) {
    RRX += e * std::sin(ang);
    RRX2 -= e * std::sin(ang);
    if (RRY2 > RRY) {
      RRY += e * std::cos(ang);
      RRY2 -= e * std::cos(ang);
    } else {
      RRY -= e * std::cos(ang);
      RRY2 += e * std::cos(ang);
    }
  } else {
    RRX = RRX2 = (RRX + RRX2) / 2;
    RRY = RRY2 = (RRY + RRY2) / 2;
  }
  // A negative width was reported above; the line itself draws nothing.
  QLINEAA(DST, RRX, RRY, RRX2, RRY2, std::max(WIDTH, 0.0), COL);
}

void MYSHAPELINE(TIMAGE* DST, double RRX, double RRY, double RRX2, double RRY2, double WIDTH, MZINTEGER,
                 MZINTEGER TOOLSTITCH) {
  if (!DST) return;
  const Pen p = make_pen(DST, RRX, RRY, RRX2, RRY2, WIDTH, "myShapeLine/ne<0");
  const double mx = (RRX + RRX2) / 2, my = (RRY + RRY2) / 2;
  const bool thread = TOOLSTITCH == 9 && p.e != 0;
  scan_rows(p, [&](MZINTEGER px, MZINTEGER py) {
    double cx = px + 0.5, cy = py + 0.5, d;
    if (p.circle) {
      d = std::hypot(cx - RRX, cy - RRY);
    } else {
      double along = std::fabs((cx - mx) * (RRX2 - RRX) + (cy - my) * (RRY2 - RRY)) / p.len;
      d = along >= p.len / 2 ? end_distance(p, cx, cy) : side_distance(p, cx, cy);
    }
    double g = coverage(p, d);
    if (g < 0) return false;
    if (thread) g *= std::sin((1 - d / (p.r + 0.5)) * std::numbers::pi / 2);
    MZINTEGER c = round_to_int(std::min(g, 1.0) * 255);
    if (red_of(DST->GETPIXEL(px, py)) < c) DST->PUTPIXEL(px, py, video_rgb(c, c, c));
    return true;
  });
}
