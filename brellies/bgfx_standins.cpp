// Stand-ins for the toolkit's bevel frames and gradient bars, used by the game's graphics until the toolkit has them.
#include "brellies/bgfx_standins.h"

#include <algorithm>

#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qcolour.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

namespace gfx_standin {

namespace {

constexpr double kDepth = 1.2, kAngle = 0.12;

// For t from 0 to 1 this runs from 1.2 to 1.32; its reciprocal, used for the dark edges, from
// about 0.83 down to 0.76.
double factor(double t) { return kAngle * t + kDepth; }

// Each pass draws a ring one pixel further in. The lit edges are strongest towards the top left,
// the shaded ones towards the bottom right; sunken swaps the two. A zero W or H leaves the loops
// that divide by it empty.
void bevel(bool sunken, MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) {
  const double W = X2 - X1, H = Y2 - Y1;
  auto light = [&](double t) { return sunken ? 1.0 / factor(t) : factor(t); };
  auto shade = [&](double t) { return sunken ? factor(t) : 1.0 / factor(t); };
  for (MZINTEGER b = 0; b < S; ++b) {
    for (MZINTEGER x = X1 + 1 + b; x <= X2 - 1 - b; ++x) XPIXEL(x, Y1 + b, light((X2 - x) / W));
    // This row takes the bottom-right corner and the left column the top-left one; the other two
    // corners stay untouched.
    for (MZINTEGER x = X1 + 1 + b; x <= X2 - b; ++x) XPIXEL(x, Y2 - b, shade((x - X1) / W));
    for (MZINTEGER y = Y1 + b; y <= Y2 - 1 - b; ++y) XPIXEL(X1 + b, y, light((Y2 - y) / H));
    for (MZINTEGER y = Y1 + 1 + b; y <= Y2 - 1 - b; ++y) XPIXEL(X2 - b, y, shade((y - Y1) / H));
  }
}

}  // namespace

// The second colour sits at the top left and blends into the first at the bottom right; CV and CH
// weight the vertical and horizontal steps.
void BARFADE(TIMAGE* DEST, MZINTEGER RX1, MZINTEGER RY1, MZINTEGER RX2, MZINTEGER RY2, MZINTEGER CV, MZINTEGER CH,
             MZINTEGER R1, MZINTEGER G1, MZINTEGER B1, MZINTEGER R2, MZINTEGER G2, MZINTEGER B2) {
  TIMAGE* dst = DEST ? DEST : VIDEO123;
  if (!dst) return;
  TIMAGE* fmt = VIDEO123 ? VIDEO123 : dst;
  if (R1 == R2 && G1 == G2 && B1 == B2) {
    dst->BAR(RX1, RY1, RX2, RY2, fmt->RGB(uint8_t(R1), uint8_t(G1), uint8_t(B1)));
    return;
  }
  const int64_t pie = int64_t(RY2 - RY1) * CV + int64_t(RX2 - RX1) * CH;
  // Differing colours with no weighted distance, such as a single pixel, draw nothing, which also
  // avoids dividing by zero.
  if (pie <= 0) return;
  const bool noise = dst->MYDEPTH < 24;
  dst->LOCKASM();
  for (MZINTEGER pib = 0; pib <= RY2 - RY1; ++pib)
    for (MZINTEGER pia = 0; pia <= RX2 - RX1; ++pia) {
      // With CV 1, CH 0 and RY2 - RY1 = 100, row 50 gives 127, so the first colour has 127 parts
      // and the second 128.
      const int64_t pir = std::min<int64_t>(255, (int64_t(pia) * CH + int64_t(pib) * CV) * 255 / pie);
      const int64_t pis = 255 - pir;
      auto channel = [&](int64_t c1, int64_t c2, int64_t k) {
        if (!noise) return (c1 * pir) / 255 + (c2 * pis) / 255;
        // Dividing by 274 caps the blend at 237, leaving 18 for the noise before uint8_t wraps; k
        // gives each channel its own RANDMAP offset below the first row.
        return (c1 * pir) / 274 + (c2 * pis) / 274 + RANDMAP[(pib * k + pia) % 1000];
      };
      dst->PUTPIXEL(RX1 + pia, RY1 + pib,
                    fmt->RGB(uint8_t(channel(R1, R2, 584)), uint8_t(channel(G1, G2, 537)),
                             uint8_t(channel(B1, B2, 518))));
    }
  dst->UNLOCKASM();
}

void BUTTON(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) { bevel(false, S, X1, Y1, X2, Y2); }
void UNBUTTON(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) { bevel(true, S, X1, Y1, X2, Y2); }

}  // namespace gfx_standin
