// Text in the system's fonts (handles from CreateFontIndirect) written into images and dot
// sets, plain, centred or anti-aliased, and measured.
#include "quelso2/qgditext.h"

#include <string_view>
#include <vector>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8image.h"
#include "quelso2/dotsets.h"
#include "quelso2/qcolour.h"
#include <cstdint>
#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"
#include "quelso2/logfont.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qupdate.h"
#include "quelso2/qwidgets.h"
#include "quelso2/qwindow.h"
#include "quelso2/qpresent.h"
#include "quelso2/qsysfont.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qprogress.h"

namespace {

// The text as the system's calls take it: cut at its first NUL.
std::string_view upto_nul(const MZSTRING& s) {
  const std::string_view v = s.view();
  // Without a NUL, find gives npos and substr keeps the whole text. The view points into s, which
  // must outlive it.
  return v.substr(0, v.find('\0'));
}

// The working raster of a writer: the text followed by three spaces, rasterised; empty when
// there is nothing to draw. A raster too large to make is reported.
struct Raster {
  int32_t W = 0, H = 0, TW = 0, TH = 0;
  std::vector<uint8_t> bits;
  // Only the upper bounds are tested, so callers must pass x and y of at least 0. Places past the
  // right or lower edge count as unset, which the anti-aliased writer relies on for its last
  // blocks.
  bool on(int64_t x, int64_t y) const { return x < W && y < H && bits[size_t(y) * size_t(W) + size_t(x)] != 0; }
};

bool make_raster(uintptr_t font, const MZSTRING& str, MZINTEGER extra, Raster& r) {
  const std::string_view text = upto_nul(str);
  if (str.empty()) return false;
  // The three spaces only widen the raster, leaving room for strokes that reach past the text's
  // advance width; the text itself is rasterised without them.
  std::string padded(text);
  padded += "   ";
  if (!gdi_text_extent(font, padded, r.W, r.H) || r.W <= 0 || r.H <= 0) return false;
  // Computed in 64 bits so that the product cannot wrap before the comparison. The anti-aliased
  // writer passes its factor as extra, since it rounds the raster up to whole blocks.
  if ((int64_t(r.W) + extra) * (int64_t(r.H) + extra) > GDI_MAX_RASTER) {
    QRUNTIMEERROR("writeMyImage - BMPHandle = 0");
    return false;
  }
  // The size without the spaces, used for centring; with r.W the text would sit too far left.
  gdi_text_extent(font, text, r.TW, r.TH);
  r.bits = gdi_text_raster(font, text, r.W, r.H);
  return true;
}

// Whether DOTSET.PUTPIXEL takes the dot without a report.
bool dot_inside(const DOTSET* d, MZINTEGER x, MZINTEGER y) {
  if ((d->MODE != 0 && d->MODE != 3) || !d->PIXELS || x < 0 || x >= d->WIDTH) return false;
  // Rows have no limit of their own; the memory size bounds them, at four bytes a dot. With WIDTH
  // 100 the dot (5, 2) is number 205 and needs ALLMEM to be at least 824. A negative y makes p
  // negative.
  const int64_t p = int64_t(y) * d->WIDTH + x;
  return p >= 0 && 4 * p + 4 <= int64_t(d->ALLMEM);
}

// Stores a dot; a dot set too small for the text is reported once per rendering.
void put_dot(DOTSET* d, MZINTEGER x, MZINTEGER y, uint32_t col, bool& reported) {
  if (!d) return;
  if (!dot_inside(d, x, y)) {
    if (reported) return;
    // The first dot outside still goes on to PUTPIXEL, which makes the report; the later ones are
    // dropped above.
    reported = true;
  }
  d->PUTPIXEL(x, y, MZINTEGER(col));
}

void measure(uintptr_t font, const MZSTRING& str, MZINTEGER& w, MZINTEGER& h, const char* failure) {
  int32_t W = 0, H = 0;
  if (!gdi_text_extent(font, upto_nul(str), W, H)) FATAL(failure);
  w = W;
  h = H;
}

}  // namespace

void WRITEMYIMAGE2(uintptr_t WINFONT, DOTSET* DOTS, TIMAGE* DEST, MZINTEGER X, MZINTEGER Y, MZINTEGER X2,
                   MZINTEGER Y2, const MZSTRING& STR, uint32_t COL, MZINTEGER N) {
  Raster r;
  if (!make_raster(WINFONT, STR, 0, r)) return;
  // For X 10, X2 110 and a text 60 wide, ox is 20 and the text starts at 30. A text wider than its
  // box gets a negative offset and overhangs on both sides.
  const MZINTEGER ox = N == 1 ? (X2 - X - r.TW) / 2 : 0, oy = N == 1 ? (Y2 - Y - r.TH) / 2 : 0;
  bool reported = false;
  for (int32_t i = 0; i < r.W; ++i) {
    if (N == 10) {
      if (DRAWPR1 == 0 && TIMETOUPDATEPROGRESS()) SETUPPR1();
      // The rendering takes the first third of the progress: column 50 of 100 shows 0.165.
      if (DRAWPR1 == 1 && TIMETOUPDATEPROGRESS()) DRAWPROGRESS2(0.33 * double(i) / double(r.W));
    }
    for (int32_t j = 0; j < r.H; ++j) {
      if (!r.on(i, j)) continue;
      if (N == 10)
        put_dot(DOTS, X + i + ox, Y + j + oy, COL, reported);
      else if (DEST)
        DEST->PUTPIXEL(X + i + ox, Y + j + oy, COL);
    }
  }
}

void WRITEMYIMAGE(uintptr_t WINFONT, TIMAGE* DEST, MZINTEGER X, MZINTEGER Y, const MZSTRING& STR, uint32_t COL) {
  WRITEMYIMAGE2(WINFONT, nullptr, DEST, X, Y, 0, 0, STR, COL, 0);
}

void WRITEMYIMAGECENTER(uintptr_t WINFONT, TIMAGE* DEST, MZINTEGER X, MZINTEGER Y, MZINTEGER X2, MZINTEGER Y2,
                        const MZSTRING& STR, uint32_t COL) {
  WRITEMYIMAGE2(WINFONT, nullptr, DEST, X, Y, X2, Y2, STR, COL, 1);
}

void WRITEMYIMAGETODOTS(uintptr_t WINFONT, DOTSET* DEST, MZINTEGER X, MZINTEGER Y, const MZSTRING& STR,
                        uint32_t COL) {
  WRITEMYIMAGE2(WINFONT, DEST, nullptr, X, Y, 0, 0, STR, COL, 10);
}

// Each target pixel stands for a block of Z by Z raster pixels, and the share of set pixels in it
// becomes the pixel's opacity. WINFONT must already be Z times the wanted size; the text size is
// divided by Z here for centring.
void WRITEMYAAIMAGE2(uintptr_t WINFONT, DOTSET* DOTS, TIMAGE* DEST, MZINTEGER X, MZINTEGER Y, MZINTEGER X2,
                     MZINTEGER Y2, MZINTEGER Z, const MZSTRING& STR, uint32_t COL, MZINTEGER N) {
  if (Z < 1) Z = 1;
  Raster r;
  if (!make_raster(WINFONT, STR, Z, r)) return;
  const MZINTEGER ox = N == 1 ? (X2 - X - r.TW / Z) / 2 : 0, oy = N == 1 ? (Y2 - Y - r.TH / Z) / 2 : 0;
  // Rounded up so that a partial last block is kept: 10 columns with Z 4 give 3 blocks, the last
  // reading columns 8 to 11, where 10 and 11 count as unset.
  const MZINTEGER cols = (r.W + Z - 1) / Z, rows = (r.H + Z - 1) / Z;
  bool reported = false;
  for (MZINTEGER i = 0; i < cols; ++i)
    for (MZINTEGER j = 0; j < rows; ++j) {
      int64_t sum = 0;
      for (MZINTEGER a = 0; a < Z; ++a)
        for (MZINTEGER b = 0; b < Z; ++b)
          if (r.on(int64_t(i) * Z + a, int64_t(j) * Z + b)) sum += 255;
      if (sum == 0) continue;
      if (N == 10)
        put_dot(DOTS, X + i + ox, Y + j + oy, COL, reported);
      else if (DEST)
        ZPIXELDST(DEST, X + i + ox, Y + j + oy, COL, double(sum) / Z / Z / 255);
    }
}

void WRITEMYAAIMAGE(uintptr_t WINFONT, TIMAGE* DEST, MZINTEGER X, MZINTEGER Y, MZINTEGER Z, const MZSTRING& STR,
                    uint32_t COL) {
  WRITEMYAAIMAGE2(WINFONT, nullptr, DEST, X, Y, 0, 0, Z, STR, COL, 0);
}

void GETTEXTSIZE(MZINTEGER& W, MZINTEGER& H, uintptr_t WINFONT, const MZSTRING& STR) {
  measure(WINFONT, STR, W, H, "getTextSize failed");
}

MZINTEGER MYTEXTWIDTH(uintptr_t WINFONT, const MZSTRING& STR) {
  MZINTEGER w = 0, h = 0;
  measure(WINFONT, STR, w, h, "myTextWidth failed");
  return w;
}

MZINTEGER MYTEXTHEIGHT(uintptr_t WINFONT, const MZSTRING& STR) {
  MZINTEGER w = 0, h = 0;
  measure(WINFONT, STR, w, h, "myTextHeight failed");
  return h;
}
