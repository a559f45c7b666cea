// Flood fills from a seed, breadth-first over fixed point stores, and the seed finder of shape fills.
#include "quelso2/qfill.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "mz8suite/mz8image.h"
#include "quelso2/qerrwnd.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

MZINTEGER FILLPOINTX[FILLPOINTMAX + 1] = {}, FILLPOINTY[FILLPOINTMAX + 1] = {}, FILLPOINTC[FILLPOINTMAX + 1] = {};
MZINTEGER FILLPOINTX2[FILLPOINTMAX + 1] = {}, FILLPOINTY2[FILLPOINTMAX + 1] = {}, FILLPOINTC2[FILLPOINTMAX + 1] = {};
MZINTEGER FILLPOINTCOUNT = 0, FILLPOINTCOUNT2 = 0;
MZBOOLEAN FILLMEMORYMESSAGESHOWN = false;

const char* const FILL_OVERFLOW_TEXT =
    "The fill-shape buffer limit was exceeded./nThe filling process may not have worked correctly.";

namespace {

// The message is shown once a run, so the flag is not part of the reset.
const UnitState fill_state(quelso2_units(), FILLPOINTCOUNT, FILLPOINTCOUNT2);

struct Clip {
  MZINTEGER x1, y1, x2, y2;
  bool outside(MZINTEGER x, MZINTEGER y) const { return x < x1 || x > x2 || y < y1 || y > y2; }
};

Clip clip_of(TIMAGE* img) {
  Clip c{};
  img->GETCLIPREGION(c.x1, c.y1, c.x2, c.y2);
  // Points are read from the image's memory: keep the clip inside it.
  c.x1 = std::max<MZINTEGER>(c.x1, 0);
  c.y1 = std::max<MZINTEGER>(c.y1, 0);
  c.x2 = std::min<MZINTEGER>(c.x2, img->MYWIDTH - 1);
  c.y2 = std::min<MZINTEGER>(c.y2, img->MYHEIGHT - 1);
  return c;
}

// Stores a point of the next generation, or reports a full store once a run.
bool store_point(MZINTEGER x, MZINTEGER y, MZINTEGER c) {
  if (FILLPOINTCOUNT >= FILLPOINTMAX) {
    if (!FILLMEMORYMESSAGESHOWN) {
      FILLMEMORYMESSAGESHOWN = true;
      QRELEASEERROR(FILL_OVERFLOW_TEXT);
    }
    return false;
  }
  ++FILLPOINTCOUNT;
  FILLPOINTX[FILLPOINTCOUNT] = x;
  FILLPOINTY[FILLPOINTCOUNT] = y;
  FILLPOINTC[FILLPOINTCOUNT] = c;
  return true;
}

// Runs the generations: add(x, y, c) takes a neighbour of a stored point
// whose value was c.
template <class Add>
void spread(Add add) {
  while (FILLPOINTCOUNT > 0) {
    FILLPOINTCOUNT2 = FILLPOINTCOUNT;
    std::copy_n(FILLPOINTX + 1, FILLPOINTCOUNT, FILLPOINTX2 + 1);
    std::copy_n(FILLPOINTY + 1, FILLPOINTCOUNT, FILLPOINTY2 + 1);
    std::copy_n(FILLPOINTC + 1, FILLPOINTCOUNT, FILLPOINTC2 + 1);
    FILLPOINTCOUNT = 0;
    for (MZINTEGER i = 1; i <= FILLPOINTCOUNT2; ++i) {
      MZINTEGER x = FILLPOINTX2[i], y = FILLPOINTY2[i], c = FILLPOINTC2[i];
      add(x - 1, y, c);
      add(x + 1, y, c);
      add(x, y - 1, c);
      add(x, y + 1, c);
    }
  }
  FILLPOINTCOUNT2 = 0;
}

}  // namespace

void MYFILL(TIMAGE* DST, MZINTEGER X, MZINTEGER Y, uint32_t C) {
  FILLPOINTCOUNT = 0;
  if (!DST) return;
  const Clip clip = clip_of(DST);
  if (clip.outside(X, Y)) return;
  const uint32_t was = DST->GETPIXEL(X, Y);
  if (was == C) return;
  // A colour the picture stores as the one it replaces (0 reads back as black) would
  // leave every pixel fillable again: nothing can change, so the fill ends here.
  DST->PUTPIXEL(X, Y, C);
  if (DST->GETPIXEL(X, Y) == was) return;
  DST->PUTPIXEL(X, Y, was);
  auto add = [&](MZINTEGER x, MZINTEGER y, MZINTEGER) {
    if (clip.outside(x, y) || DST->GETPIXEL(x, y) != was) return;
    if (store_point(x, y, 0)) DST->PUTPIXEL(x, y, C);
  };
  add(X, Y, 0);
  spread(add);
}

void MYSHAPEFILL(TIMAGE* DST, MZINTEGER X, MZINTEGER Y, uint32_t) {
  FILLPOINTCOUNT = 0;
  if (!DST) return;
  const Clip clip = clip_of(DST);
  if (clip.outside(X, Y)) return;
  auto add = [&](MZINTEGER x, MZINTEGER y, MZINTEGER t) {
    if (clip.outside(x, y)) return;
    MZINTEGER v = green_of(DST->GETPIXEL(x, y));
    if (v < t || v == MZINTEGER(QGWHITE)) return;
    if (store_point(x, y, v)) DST->PUTPIXEL(x, y, QWHITE);
  };
  add(X, Y, green_of(DST->GETPIXEL(X, Y)));
  spread(add);
}

void GETLOWESTPIXEL(TIMAGE* IMAGE, double& X, double& Y, double DRAWWIDTH) {
  if (!IMAGE) return;
  auto cell = [](double v) { return int64_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)); };
  const Clip clip = clip_of(IMAGE);
  int64_t xa = std::max<int64_t>(cell(X - 0.5 - DRAWWIDTH / 2), clip.x1);
  int64_t xb = std::min<int64_t>(cell(X + 0.5 + DRAWWIDTH / 2), clip.x2);
  int64_t ya = std::max<int64_t>(cell(Y - 0.5 - DRAWWIDTH / 2), clip.y1);
  int64_t yb = std::min<int64_t>(cell(Y + 0.5 + DRAWWIDTH / 2), clip.y2);
  int64_t best = INT32_MAX;
  for (int64_t a = xa; a <= xb; ++a)
    for (int64_t b = ya; b <= yb; ++b) {
      int64_t v = int32_t(IMAGE->GETPIXEL(MZINTEGER(a), MZINTEGER(b)));
      if (v < best) {
        best = v;
        X = double(a);
        Y = double(b);
      }
    }
}
