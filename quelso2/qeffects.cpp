// Toolkit whole-image effects: tint to a brightness limit, hue painting,
// quarter turns, mirroring, random fills, and text drawn with an outline.
#include "quelso2/qeffects.h"

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qcolour.h"
#include "quelso2/qvideo_globals.h"

namespace {

// Changes a TIMAGE pixel by pixel between LOCKASM and UNLOCKASM, in place except for the quarter
// turn, which builds a second image and swaps it in through the caller's pointer. The mirrors
// first take a full copy with snapshot, since writing in place would overwrite pixels still to be
// read. The random fill draws from one generator kept for the whole run, so its result depends on
// the seed and the draws since. Outlined text is the same string written several times, rim first.
std::mt19937& generator() {
  static std::mt19937 g(1);
  return g;
}

// Uniform in 0 .. limit - 1 (0 for a limit of 0).
MZINTEGER below(uint8_t limit) { return MZINTEGER((uint64_t(generator()()) * limit) >> 32); }

// Every stored pixel value of the image, row by row, whatever its clip.
std::vector<uint32_t> snapshot(TIMAGE* img) {
  std::vector<uint32_t> out;
  const uint8_t* base = img->pixels();
  // An image without pixel memory gives an empty copy, which both mirrors take as nothing to do.
  if (!base) return out;
  out.reserve(size_t(img->MYWIDTH) * size_t(img->MYHEIGHT));
  // Pixel (x, y) lands at y * width + x; the mirrors index the copy by that rule.
  for (MZINTEGER y = 0; y < img->MYHEIGHT; ++y)
    for (MZINTEGER x = 0; x < img->MYWIDTH; ++x)
      out.push_back(TIMAGE::load_pixel(base + img->MEMOFFSET(x, y), img->MYPIXELSIZE) | 0x1000000u);
  return out;
}

void hue_paint(TIMAGE* DST, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZINTEGER HUE) {
  if (!DST) return;
  DST->LOCKASM();
  for (MZINTEGER x = X1; x <= X2; ++x)
    for (MZINTEGER y = Y1; y <= Y2; ++y) {
      uint32_t p = DST->GETPIXEL(x, y);
      double h, s, v;
      RGBTOHSV(red_of(p), green_of(p), blue_of(p), h, s, v);
      DST->PUTPIXEL(x, y, uint32_t(REALTOVIDEO(REALHSV(HUE, s, v))));
    }
  DST->UNLOCKASM();
}

}  // namespace

// A seed of 1 gives the sequence a fresh program starts with.
void barfuzz_seed(uint32_t seed) { generator().seed(seed); }

void MYTINT(TIMAGE* DST, MZINTEGER HIVAL) {
  if (!DST) return;
  MZINTEGER m = 0;
  DST->LOCKASM();
  for (MZINTEGER y = 0; y < DST->MYHEIGHT; ++y)
    for (MZINTEGER x = 0; x < DST->MYWIDTH; ++x) {
      uint32_t p = DST->GETPIXEL(x, y);
      m = std::max({m, red_of(p), green_of(p), blue_of(p)});
    }
  // The excess over the limit is the strength of the black tint: a brightest channel of 240 with
  // HIVAL 200 gives 40. The 64-bit subtraction cannot overflow for a very negative HIVAL, and the
  // cap keeps the result within 255.
  if (m > HIVAL)
    DST->TINT(0, 0, DST->MYWIDTH - 1, DST->MYHEIGHT - 1, video_rgb(0, 0, 0),
              TALPHAPIXEL(std::min<int64_t>(int64_t(m) - HIVAL, 255)));
  DST->UNLOCKASM();
}

void HUEPAINTSPRITE(TIMAGE* DST, MZINTEGER HUE) {
  if (DST) hue_paint(DST, 0, 0, DST->MYWIDTH - 1, DST->MYHEIGHT - 1, HUE);
}

void HUEPAINTSPRITEBOX(TIMAGE* DST, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZINTEGER HUE) {
  if (!DST) return;
  // Only pixels inside the image can change; the clip does the rest.
  hue_paint(DST, std::max(X1, 0), std::max(Y1, 0), std::min(X2, DST->MYWIDTH - 1), std::min(Y2, DST->MYHEIGHT - 1),
            HUE);
}

// The old image is deleted, so any other pointer to it dangles afterwards. Only its pixels are
// copied to the new one.
void ROTATEIM(TIMAGE*& SRCIM) {
  if (!SRCIM) return;
  TIMAGE* src = SRCIM;
  auto turned = std::make_unique<TIMAGE>(src->MYHEIGHT, src->MYWIDTH);
  src->LOCKASM();
  // Row y becomes column height - 1 - y. In an image 3 wide and 2 high, (0, 0) goes to (1, 0) and
  // (2, 0) to (1, 2).
  for (MZINTEGER y = 0; y < src->MYHEIGHT; ++y)
    for (MZINTEGER x = 0; x < src->MYWIDTH; ++x)
      turned->PUTPIXEL(src->MYHEIGHT - 1 - y, x, src->GETPIXEL(x, y));
  src->UNLOCKASM();
  SRCIM = turned.release();
  delete src;
}

void XFLIPIM(TIMAGE* SRCIM) {
  if (!SRCIM) return;
  SRCIM->LOCKASM();
  std::vector<uint32_t> copy = snapshot(SRCIM);
  const MZINTEGER w = SRCIM->MYWIDTH;
  // With a width of 4, x = 0 takes the pixel stored for x = 3.
  if (!copy.empty())
    for (MZINTEGER y = 0; y < SRCIM->MYHEIGHT; ++y)
      for (MZINTEGER x = 0; x < w; ++x) SRCIM->PUTPIXEL(x, y, copy[size_t(y) * size_t(w) + size_t(w - 1 - x)]);
  SRCIM->UNLOCKASM();
}

void YFLIPIM(TIMAGE* SRCIM) {
  if (!SRCIM) return;
  SRCIM->LOCKASM();
  std::vector<uint32_t> copy = snapshot(SRCIM);
  const MZINTEGER w = SRCIM->MYWIDTH, h = SRCIM->MYHEIGHT;
  if (!copy.empty())
    for (MZINTEGER y = 0; y < h; ++y)
      for (MZINTEGER x = 0; x < w; ++x) SRCIM->PUTPIXEL(x, y, copy[size_t(h - 1 - y) * size_t(w) + size_t(x)]);
  SRCIM->UNLOCKASM();
}

void BARFUZZ(TIMAGE* DST, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, uint8_t R, uint8_t G,
             uint8_t B) {
  if (!DST) return;
  // Pixels beyond the image are never written: the loops stay inside it.
  X1 = std::max(X1, 0);
  Y1 = std::max(Y1, 0);
  X2 = std::min(X2, DST->MYWIDTH - 1);
  Y2 = std::min(Y2, DST->MYHEIGHT - 1);
  DST->LOCKASM();
  for (MZINTEGER y = Y1; y <= Y2; ++y)
    for (MZINTEGER x = X1; x <= X2; ++x) {
      // Three draws per pixel, blue first: another order, or another clipped rectangle, changes
      // what a seed produces. The limits are exclusive, so 200 gives 0 to 199.
      MZINTEGER b = below(B), g = below(G), r = below(R);
      DST->PUTPIXEL(x, y, video_rgb(r, g, b));
    }
  DST->UNLOCKASM();
}

namespace {

// Copies of STR at every offset (dx, dy) with dx and dy from LO to HI.
void write_around(TFONT* FONT, TIMAGE* DST, MZINTEGER X, MZINTEGER Y, const MZSTRING& STR, uint32_t col, int lo,
                  int hi) {
  for (int dx = lo; dx <= hi; ++dx)
    for (int dy = lo; dy <= hi; ++dy) FONT->WRITEIMAGE(DST, X + dx, Y + dy, STR, col);
}

}  // namespace

void BLACKTEXT(TFONT* FONT, TIMAGE* DST, MZINTEGER X, MZINTEGER Y, const MZSTRING& STR, uint32_t COL) {
  OUTLINETEXT(FONT, DST, X, Y, STR, COL, video_rgb(0, 0, 0));
}

void OUTLINETEXT(TFONT* FONT, TIMAGE* DST, MZINTEGER X, MZINTEGER Y, const MZSTRING& STR, uint32_t COL,
                 uint32_t COL2) {
  if (!FONT || !DST) return;
  // Nine copies, the middle one included; the text must follow, as it covers that middle.
  write_around(FONT, DST, X, Y, STR, COL2, -1, 1);
  FONT->WRITEIMAGE(DST, X, Y, STR, COL);
}

void OUTLINETEXT2(TFONT* FONT, TIMAGE* DST, MZINTEGER X, MZINTEGER Y, const MZSTRING& STR, uint32_t COL,
                  uint32_t COL2) {
  if (!FONT || !DST) return;
  // Sixteen rim copies at offsets -1 to 2 enclose the four text copies at 0 and 1.
  write_around(FONT, DST, X, Y, STR, COL2, -1, 2);
  write_around(FONT, DST, X, Y, STR, COL, 0, 1);
}
