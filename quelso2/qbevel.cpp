// Drawing below the widgets: bevelled frames, frame bars, gradient bars, the hue swatch, the
// brightness fade and XOR lines and rectangles.
#include "quelso2/qbevel.h"

#include <algorithm>
#include <cmath>

#include "mz8suite/convert.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qcolour.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

// Draws shading and figures pixel by pixel, mostly on VIDEO123 or an image given by the caller;
// without an image to draw on, nothing is drawn. The four bevel calls end in BUTTON2, which
// applies brightness factors built from BUTTONDEPTH and BUTTONANGLE. Both gradient bars share
// for_gradient, which works out each colour and leaves the storing to a callback. XLINE chains XOR
// segments from the point kept in XLINEX and XLINEY, so SETXLINE has to give the start first.
double BUTTONDEPTH = 1.2;
double BUTTONANGLE = 0.12;
MZINTEGER XLINEX = 0, XLINEY = 0;

namespace {

const UnitState bevel_state(quelso2_units(), BUTTONDEPTH, BUTTONANGLE, XLINEX, XLINEY);

// With the initial settings the factor runs from 1.2 at t = 0 to 1.32 at t = 1, its reciprocal
// from about 0.83 to 0.76.
double bevel_factor(double t) { return BUTTONANGLE * t + BUTTONDEPTH; }

// The result is null when DEST and VIDEO123 both are, so callers test it.
TIMAGE* target_of(TIMAGE* dest) { return dest ? dest : VIDEO123; }

// The screen image itself is no drawing target: its pixels are the display's surface.
void check_not_screen(TIMAGE* dest) {
  // This reports but does not stop the caller: if QRUNTIMEERROR returns, the bar is still drawn.
  if (dest && VIDEOACTIVE() && dest == VIDEO()) QRUNTIMEERROR("barfade - pass video123 instead of video, or it may freeze!");
}

// The clamp must precede the narrowing, since 260 cast to a byte would become 4. The target's own
// format serves when there is no VIDEO123.
uint32_t device_rgb(TIMAGE* target, MZINTEGER r, MZINTEGER g, MZINTEGER b) {
  TIMAGE* fmt = VIDEO123 ? VIDEO123 : target;
  return fmt->RGB(uint8_t(std::clamp(r, 0, 255)), uint8_t(std::clamp(g, 0, 255)), uint8_t(std::clamp(b, 0, 255)));
}

// Calls PUT(x, y, colour) for every pixel of the gradient. A weight sum of 0 or below has no
// direction: the whole bar takes the second colour.
template <class Put>
void for_gradient(TIMAGE* target, MZINTEGER RX1, MZINTEGER RY1, MZINTEGER RX2, MZINTEGER RY2, MZINTEGER CV,
                  MZINTEGER CH, const MZINTEGER c1[3], const MZINTEGER c2[3], Put put) {
  // The weight reached at the far corner, used as the divisor. With CV = 0, CH = 1 and RX2 - RX1 =
  // 100, column 0 gives pir 0, column 50 gives 127 and column 100 gives 255. The bar thus starts
  // in the second colour and ends in the first.
  const int64_t pie = int64_t(RY2 - RY1) * CV + int64_t(RX2 - RX1) * CH;
  static constexpr int64_t k[3] = {584, 537, 518};
  for (MZINTEGER pib = 0; pib <= RY2 - RY1; ++pib)
    for (MZINTEGER pia = 0; pia <= RX2 - RX1; ++pia) {
      int64_t pir = 0;
      // Weights of opposite sign can push the quotient outside 0 to 255 even when their sum is
      // positive, hence the clamp.
      if (pie > 0) pir = std::clamp<int64_t>((int64_t(pia) * CH + int64_t(pib) * CV) * 255 / pie, 0, 255);
      const int64_t pis = 255 - pir;
      MZINTEGER ch[3];
      for (int i = 0; i < 3; ++i) {
        // Low colour depths add noise from RANDMAP. The divisor 274 makes room for it: a full 255
        // comes to 237. The factors in k start each channel elsewhere in the table, row 1 at 584,
        // 537 and 518, so the channels do not share one pattern.
        if (BPP < 24)
          ch[i] = MZINTEGER(c1[i] * pir / 274 + c2[i] * pis / 274 + RANDMAP[(int64_t(pib) * k[i] + pia) % 1000]);
        else
          ch[i] = MZINTEGER(c1[i] * pir / 255 + c2[i] * pis / 255);
      }
      put(RX1 + pia, RY1 + pib, device_rgb(target, ch[0], ch[1], ch[2]));
    }
}

}  // namespace

// ---------------------------------------------------------------- bevels

void BUTTON2(MZINTEGER UP, MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) {
  TIMAGE* img = QVIDEO123;
  if (!img) return;
  MZINTEGER cx1, cy1, cx2, cy2;
  img->GETCLIPREGION(cx1, cy1, cx2, cy2);
  if (PIXELCLIP && (X1 < cx1 || Y1 < cy1 || X2 > cx2 || Y2 > cy2)) {
    QRUNTIMEERROR("function button2/nSCREEN CLIPPING ERROR/ncx1 = " + I2S(cx1) + "/ncy1 = " + I2S(cy1) +
                  "/ncx2 = " + I2S(cx2) + "/ncy2 = " + I2S(cy2) + "/n/nx1 = " + I2S(X1) + "/ny1 = " + I2S(Y1) +
                  "/nx2 = " + I2S(X2) + "/ny2 = " + I2S(Y2));
    // Switches the test off after one report, so a badly placed frame does not raise an error at
    // every redraw. Drawing continues.
    PIXELCLIP = false;
  }
  // Neither can cause a division by zero: when one is 0, the loops that divide by it have no
  // passes.
  const double w = double(X2) - X1, h = double(Y2) - Y1;
  const bool raised = UP == 0;
  // Lit edges (top, left) take the factor when raised; shaded ones its reciprocal.
  auto lit = [&](double t) { return raised ? bevel_factor(t) : 1.0 / bevel_factor(t); };
  auto shaded = [&](double t) { return raised ? 1.0 / bevel_factor(t) : bevel_factor(t); };
  // Each pass draws a ring one pixel further in. The loop limits keep the sides from sharing a
  // corner, so no pixel of an ordinary ring gets two factors; the top right and bottom left
  // corners stay as they are. For X1 = 0, X2 = 10, the raised top edge falls from 1.308 at x = 1
  // to 1.212 at x = 9.
  for (MZINTEGER b = 0; b < S; ++b) {
    for (MZINTEGER x = X1 + 1 + b; x <= X2 - 1 - b; ++x) XPIXEL(x, Y1 + b, lit((X2 - x) / w));
    for (MZINTEGER x = X1 + 1 + b; x <= X2 - b; ++x) XPIXEL(x, Y2 - b, shaded((x - X1) / w));
    for (MZINTEGER y = Y1 + b; y <= Y2 - 1 - b; ++y) XPIXEL(X1 + b, y, lit((Y2 - y) / h));
    for (MZINTEGER y = Y1 + 1 + b; y <= Y2 - 1 - b; ++y) XPIXEL(X2 - b, y, shaded((y - Y1) / h));
  }
}

void BUTTON(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) { BUTTON2(0, S, X1, Y1, X2, Y2); }
void UNBUTTON(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) { BUTTON2(1, S, X1, Y1, X2, Y2); }
void BUTTONWH(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER W, MZINTEGER H) {
  // Corners are inclusive, so X1 = 10 and W = 5 end at 14.
  BUTTON2(0, S, X1, Y1, X1 + W - 1, Y1 + H - 1);
}
void UNBUTTONWH(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER W, MZINTEGER H) {
  BUTTON2(1, S, X1, Y1, X1 + W - 1, Y1 + H - 1);
}

// ---------------------------------------------------------------- bars

void BOXBAR(TIMAGE* DST, MZINTEGER X, MZINTEGER Y, MZINTEGER X2, MZINTEGER Y2, MZINTEGER X3, MZINTEGER Y3,
            MZINTEGER X4, MZINTEGER Y4, uint32_t COL) {
  // Four bars that do not overlap surround the hole, which must lie inside the outer box. For an
  // outer box 0 to 9 and a hole 3 to 6, rows 0 to 2 and 7 to 9 are full width, and rows 3 to 6 get
  // columns 0 to 2 and 7 to 9.
  if (!DST) return;
  DST->BAR(X, Y, X2, Y3 - 1, COL);
  DST->BAR(X, Y3, X3 - 1, Y4, COL);
  DST->BAR(X4 + 1, Y3, X2, Y4, COL);
  DST->BAR(X, Y4 + 1, X2, Y2, COL);
}

void BARFADE(TIMAGE* DEST, MZINTEGER RX1, MZINTEGER RY1, MZINTEGER RX2, MZINTEGER RY2, MZINTEGER CV, MZINTEGER CH,
             MZINTEGER R1, MZINTEGER G1, MZINTEGER B1, MZINTEGER R2, MZINTEGER G2, MZINTEGER B2) {
  check_not_screen(DEST);
  TIMAGE* target = target_of(DEST);
  if (!target) return;
  // Equal colours make one flat bar, free of the gradient's rounding and noise.
  if (R1 == R2 && G1 == G2 && B1 == B2) {
    target->BAR(RX1, RY1, RX2, RY2, target->RGB(uint8_t(R1), uint8_t(G1), uint8_t(B1)));
    return;
  }
  const MZINTEGER c1[3] = {R1, G1, B1}, c2[3] = {R2, G2, B2};
  for_gradient(target, RX1, RY1, RX2, RY2, CV, CH, c1, c2,
               [&](MZINTEGER x, MZINTEGER y, uint32_t c) { target->PUTPIXEL(x, y, c); });
}

void BARFADETINT(TIMAGE* DEST, MZINTEGER RX1, MZINTEGER RY1, MZINTEGER RX2, MZINTEGER RY2, MZINTEGER CV,
                 MZINTEGER CH, double Z, MZINTEGER R1, MZINTEGER G1, MZINTEGER B1, MZINTEGER R2, MZINTEGER G2,
                 MZINTEGER B2) {
  check_not_screen(DEST);
  TIMAGE* target = target_of(DEST);
  if (!target) return;
  const MZINTEGER c1[3] = {R1, G1, B1}, c2[3] = {R2, G2, B2};
  // Equal colours get no shortcut here, because each pixel has to pass through ZPIXELDST with Z.
  for_gradient(target, RX1, RY1, RX2, RY2, CV, CH, c1, c2,
               [&](MZINTEGER x, MZINTEGER y, uint32_t c) { ZPIXELDST(target, x, y, c, Z); });
}

void BARRAINBOW(MZINTEGER WX, MZINTEGER WY, MZINTEGER CW, MZINTEGER CH) {
  // The minimum sizes keep both divisors above 0: CW = 1 would give CW - 1 = 0, and CH = 2 would
  // give (CH - 1) - half = 0.
  if (!VIDEO123 || CW < 2 || CH < 3) return;
  const MZINTEGER half = CH / 2;
  for (MZINTEGER y = 0; y < CH; ++y)
    for (MZINTEGER x = 0; x < CW; ++x) {
      // Hue runs from -10 in the first column to 360 in the last.
      const double hue = x * 370.0 / (CW - 1) - 10;
      double sat = 100, val = 100;
      // For CH = 100, saturation climbs from 0 in row 0 to 98 in row 49; then brightness drops
      // from 100 in row 50 to 0 in row 99.
      if (y < half)
        sat = y * 100.0 / half;
      else
        val = 100 - (y - half) * 100.0 / ((CH - 1) - half);
      VIDEO123->PUTPIXEL(WX + x, WY + y, uint32_t(REALTOVIDEO(REALHSV(hue, sat, val))));
    }
}

void COLFADEH(MZINTEGER X, MZINTEGER Y, MZINTEGER XX, MZINTEGER YY, MZINTEGER R, MZINTEGER G, MZINTEGER B) {
  if (!VIDEO123) return;
  // Summed in 64 bits so that large coordinates cannot overflow. X = -1 and XX = 0 give a middle
  // of 0, equal to XX, which the next test rejects.
  const MZINTEGER xmid = MZINTEGER((int64_t(X) + XX) / 2);
  // Division truncates toward zero, so XX > X alone does not keep both halves wide.
  if (int64_t(xmid) - X <= 0 || int64_t(XX) - xmid <= 0) return;
  double h, s, v;
  RGBTOHSV(R, G, B, h, s, v);
  for (MZINTEGER ia = X; ia <= XX; ++ia) {
    // Brightness goes from 0 through the colour's own v at xmid to 100 at XX. With v = 60 over
    // columns 0 to 100, column 25 gets 30, column 50 gets 60 and column 75 gets 80.
    const double value = ia < xmid ? v * (ia - X) / (xmid - X) : v + (100 - v) * (ia - xmid) / (XX - xmid);
    VIDEO123->VLINE(ia, Y, YY, uint32_t(REALTOVIDEO(REALHSV(h, s, value))));
  }
}

// ---------------------------------------------------------------- XOR figures

void MYXORLINE(MZINTEGER IX0, MZINTEGER IY0, MZINTEGER IX, MZINTEGER IY, uint32_t COL) {
  if (!VIDEO123) return;
  // Stepping along the longer axis leaves no gaps. From (0, 0) to (4, 2) there are five points
  // with y = 0, 0, 1, 1, 2.
  const int64_t cl = std::max(std::llabs(int64_t(IX) - IX0), std::llabs(int64_t(IY) - IY0));
  // A single point is handled apart, as the steps below would divide 0 by 0.
  if (cl == 0) {
    VIDEO123->XORPIXEL(IX0, IY0, COL);
    return;
  }
  for (int64_t c = 0; c <= cl; ++c) {
    const double a = IX0 + double(int64_t(IX) - IX0) * double(c) / double(cl);
    const double b = IY0 + double(int64_t(IY) - IY0) * double(c) / double(cl);
    VIDEO123->XORPIXEL(MZINTEGER(std::trunc(a)), MZINTEGER(std::trunc(b)), COL);
  }
}

void RECTANGLEXOR(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, uint32_t C) {
  if (!VIDEO123) return;
  if (X2 < X1) std::swap(X1, X2);
  if (Y2 < Y1) std::swap(Y1, Y2);
  // The horizontal sides leave out the corners, which belong to the vertical ones; a corner XORed
  // twice would vanish.
  VIDEO123->XORBAR(X1 + 1, Y1, X2 - 1, Y1, C);
  VIDEO123->XORBAR(X1 + 1, Y2, X2 - 1, Y2, C);
  VIDEO123->XORBAR(X1, Y1, X1, Y2, C);
  VIDEO123->XORBAR(X2, Y1, X2, Y2, C);
}

void SETXLINE(MZINTEGER X, MZINTEGER Y) {
  XLINEX = X;
  XLINEY = Y;
}

void XLINE(MZINTEGER X, MZINTEGER Y, uint32_t C) {
  MYXORLINE(X, Y, XLINEX, XLINEY, C);
  // XORs the new end point a second time, which cancels it. The next segment draws that point
  // again as its own end, so a joint is inverted once overall instead of disappearing.
  if (VIDEO123) VIDEO123->XORPIXEL(X, Y, C);
  SETXLINE(X, Y);
}
