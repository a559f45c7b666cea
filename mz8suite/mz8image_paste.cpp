// Images: pasting with clipping, transparency and format conversion; tiling and scaling.
#include <algorithm>
#include <cstring>
#include <vector>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8image_rows.h"

namespace {

// Copies a row of n pixels but leaves the destination as it is wherever the source pixel equals
// the key. Each case narrows the key to what a pixel of that size can hold, so a 2-byte pixel
// 0x2345 matches the key 0x12345.
void copy_keyed(uint8_t* d, const uint8_t* s, int64_t n, MZINTEGER size, uint32_t key) {
  switch (size) {
    // The row loops clear the top byte of each source pixel before comparing, so a key with any
    // bit set there would match nothing. Copied pixels are stored with that byte zero.
    case 4: row_loops().copy_keyed(d, s, n, key); break;
    case 3:
      for (int64_t i = 0; i < n; i++) {
        uint32_t v = TIMAGE::load_pixel(s + i * 3, 3);
        if (v != (key & 0xFFFFFFu)) TIMAGE::store_pixel(d + i * 3, 3, v);
      }
      break;
    case 2:
      for (int64_t i = 0; i < n; i++) {
        uint16_t v;
        std::memcpy(&v, s + i * 2, 2);
        if (v != uint16_t(key)) std::memcpy(d + i * 2, &v, 2);
      }
      break;
    default:
      for (int64_t i = 0; i < n; i++)
        if (s[i] != uint8_t(key)) d[i] = s[i];
      break;
  }
}

// The low bits of a pixel value that a pixel of SIZE bytes holds.
uint32_t size_mask(MZINTEGER size) {
  return size >= 4 ? 0xFFFFFFFFu : size == 3 ? 0xFFFFFFu : size == 2 ? 0xFFFFu : 0xFFu;
}

// C++ gives a remainder the sign of the dividend, so -3 % 10 is -3, and adding m turns it into 7.
// The result lies in 0..m-1 provided m is positive.
int64_t floor_mod(int64_t a, int64_t m) {
  int64_t r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace

// ---------------------------------------------------------------- paste

void TIMAGE::COPYREGION(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* DEST, MZINTEGER DX1,
                        MZINTEGER DY1) {
  if (!DEST) FATALCODE("timage.copyregion", MZERROR_TARGET_UNASSIGNED);
  if (X1 > X2 || Y1 > Y2) return;
  // Rewrites all six coordinates in place. An empty result comes back with X2 below X1, which the
  // next test catches.
  VARCLIPPING(X1, Y1, X2, Y2, DEST, DX1, DY1);
  if (X1 > X2 || Y1 > Y2) return;
  if (DX1 > DEST->CLIPX2 || DY1 > DEST->CLIPY2) return;
  if (int64_t(X2) - X1 + DX1 < 0 || int64_t(Y2) - Y1 + DY1 < 0) return;
  if (same_format(DEST))
    COPYTRANSPARENT(X1, Y1, X2, Y2, DEST, DX1, DY1);
  else
    COPYPIXELS(X1, Y1, X2, Y2, DEST, DX1, DY1);
}

// Trims the source region and moves the target position with it, so that the remaining pixels land
// where they would have without clipping. With a clip of 0..3, source columns 0..9 placed at -5
// become columns 5..8 placed at 0. On an empty result DX and DY keep their old values.
void TIMAGE::VARCLIPPING(MZINTEGER& X1, MZINTEGER& Y1, MZINTEGER& X2, MZINTEGER& Y2, TIMAGE* TARGET,
                         MZINTEGER& DX, MZINTEGER& DY) {
  // In 64 bits, so that far-away positions clip instead of wrapping.
  int64_t x1 = X1, y1 = Y1, x2 = X2, y2 = Y2, dx = DX, dy = DY;
  if (dx < TARGET->CLIPX1) {
    x1 += TARGET->CLIPX1 - dx;
    dx = TARGET->CLIPX1;
  }
  if (dy < TARGET->CLIPY1) {
    y1 += TARGET->CLIPY1 - dy;
    dy = TARGET->CLIPY1;
  }
  // A source start left of the image moves the target right by the same amount. This can only
  // increase dx, so the clip's left edge still holds.
  if (x1 < 0) {
    dx += -x1;
    x1 = 0;
  }
  if (y1 < 0) {
    dy += -y1;
    y1 = 0;
  }
  if (x2 > MYWIDTH - 1) x2 = MYWIDTH - 1;
  if (y2 > MYHEIGHT - 1) y2 = MYHEIGHT - 1;
  // Comes last because it depends on the final x1 and dx. If dx is already past the clip, the room
  // left is negative, x2 falls below x1 and the empty test below takes it.
  if (x2 - x1 > TARGET->CLIPX2 - dx) x2 = x1 + (TARGET->CLIPX2 - dx);
  if (y2 - y1 > TARGET->CLIPY2 - dy) y2 = y1 + (TARGET->CLIPY2 - dy);
  if (x1 > x2 || y1 > y2 || x1 > INT32_MAX || y1 > INT32_MAX || dx > INT32_MAX || dy > INT32_MAX) {
    // Empty: report it as an inverted region of representable values.
    X1 = 0;
    X2 = -1;
    Y1 = 0;
    Y2 = -1;
    return;
  }
  X1 = MZINTEGER(x1);
  Y1 = MZINTEGER(y1);
  X2 = MZINTEGER(x2);
  Y2 = MZINTEGER(y2);
  DX = MZINTEGER(dx);
  DY = MZINTEGER(dy);
}

// Copies raw pixel bytes without clipping or conversion, so the caller must pass a clipped region
// and a destination of the same format.
void TIMAGE::COPYTRANSPARENT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* DEST, MZINTEGER DX1,
                             MZINTEGER DY1) {
  LOCKASM();
  DEST->LOCKASM();
  const uint8_t* src = pixels();
  uint8_t* dst = DEST->pixels();
  if (src && dst) {
    const int64_t w = int64_t(X2) - X1 + 1, h = int64_t(Y2) - Y1 + 1, size = MYPIXELSIZE;
    const int64_t row_bytes = w * size;
    int64_t sp = MYPITCH, dp = DEST->MYPITCH;
    const uint8_t* s = src + MEMOFFSET(X1, Y1);
    uint8_t* d = dst + DEST->MEMOFFSET(DX1, DY1);
    // Within one buffer the rows may overlap: copy them in an order (or
    // through a copy) that reads every source pixel before it is overwritten.
    const bool shared = src == dst;
    // Declared outside the branch that fills it because s may point into it until the last row is
    // copied.
    std::vector<uint8_t> scratch;
    if (!(MYIMAGEFLAGS & IMAGE_TRANSPARENT)) {
      // One block copy is possible only when neither image has bytes between the rows, since those
      // would be overwritten or would shift the rows.
      if (!shared && sp == row_bytes && dp == row_bytes) {
        std::memcpy(d, s, size_t(row_bytes * h));
      } else if (shared && d > s) {
        // Moving an image down by one row from the top would overwrite row 1 before it was read,
        // so the last row goes first. The memmove covers overlap inside a row.
        for (int64_t y = h - 1; y >= 0; y--) std::memmove(d + y * dp, s + y * sp, size_t(row_bytes));
      } else {
        for (int64_t y = 0; y < h; y++) std::memmove(d + y * dp, s + y * sp, size_t(row_bytes));
      }
    } else {
      // The keyed loops run forward with no regard for overlap, so a copy within one buffer reads
      // from a packed snapshot, whose pitch is just row_bytes.
      if (shared) {
        scratch.resize(size_t(row_bytes * h));
        for (int64_t y = 0; y < h; y++) std::memcpy(scratch.data() + y * row_bytes, s + y * sp, size_t(row_bytes));
        s = scratch.data();
        sp = row_bytes;
      }
      const uint32_t key = TRANSPARENT & 0xFFFFFFu;
      for (int64_t y = 0; y < h; y++) copy_keyed(d + y * dp, s + y * sp, w, MYPIXELSIZE, key);
    }
  }
  UNLOCKASM();
  DEST->UNLOCKASM();
  DEST->FOOTPRINT(DX1, DY1, DX1 + (X2 - X1), DY1 + (Y2 - Y1));
}

void TIMAGE::COPYPIXELS(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* DEST, MZINTEGER DX,
                        MZINTEGER DY) {
  VARCLIPPING(X1, Y1, X2, Y2, DEST, DX, DY);
  if (X1 > X2 || Y1 > Y2) return;
  const bool keyed = MYIMAGEFLAGS & IMAGE_TRANSPARENT;
  // Transparency is decided on converted colours, so different raw values that convert to the key
  // colour are all skipped.
  const TCOLOUR key = MYPALETTE->TRUECOLOUR(TRANSPARENT);
  // The source is read once under one lock; the destination's stores go
  // through its PUTPIXEL (clip and footprint per pixel, no lock of its own).
  LOCK();
  if (const uint8_t* src = pixels()) {
    uint32_t last_raw = 0, last_dev = 0;
    bool have_last = false;
    for (MZINTEGER y = Y1; y <= Y2; y++) {
      const uint8_t* s = src + MEMOFFSET(X1, y);
      for (MZINTEGER x = X1; x <= X2; x++, s += MYPIXELSIZE) {
        uint32_t raw = (load_pixel(s, MYPIXELSIZE) & 0xFFFFFFu) | 0x1000000u;
        // Remembers the last conversion, including a transparent outcome, so a run of equal pixels
        // is converted once. The flag covers the first pixel, which has no predecessor.
        if (!have_last || raw != last_raw) {
          TCOLOUR c = MYPALETTE->TRUECOLOUR(raw);
          last_raw = raw;
          have_last = true;
          // A transparent colour is marked by a device value no format makes.
          last_dev = keyed && c == key ? 0xFFFFFFFFu : DEST->RGB(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
        }
        if (last_dev != 0xFFFFFFFFu) DEST->PUTPIXEL(DX + (x - X1), DY + (y - Y1), last_dev);
      }
    }
  }
  UNLOCK();
}

// ---------------------------------------------------------------- tiling

void TIMAGE::COPYUNIVERSAL(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* TARGET, MZINTEGER DX1,
                           MZINTEGER DY1, MZINTEGER DX2, MZINTEGER DY2, MZINTEGER TOFSX, MZINTEGER TOFSY) {
  if (!TARGET) FATALCODE("timage.copyuniversal", MZERROR_TARGET_UNASSIGNED);
  // Both sizes serve as divisors in floor_mod below, so they must be positive.
  const int64_t w = int64_t(X2) - X1 + 1, h = int64_t(Y2) - Y1 + 1;
  if (w <= 0 || h <= 0) return;
  // Tiles outside the target's clip copy nothing: start and end inside it.
  DX1 = std::max(DX1, TARGET->CLIPX1);
  // Raising the start does not shift the pattern, because the phase is worked out from the
  // absolute target position.
  DY1 = std::max(DY1, TARGET->CLIPY1);
  DX2 = std::min(DX2, TARGET->CLIPX2);
  DY2 = std::min(DY2, TARGET->CLIPY2);
  LOCK();
  TARGET->LOCK();
  for (int64_t dy = DY1; dy <= DY2;) {
    int64_t sy = Y1 + floor_mod(dy - TOFSY, h);
    int64_t sy2 = Y2;
    if (DY2 - dy < Y2 - sy) sy2 = sy + (DY2 - dy);
    for (int64_t dx = DX1; dx <= DX2;) {
      // TOFSX is a target column where a tile begins. With w = 10, TOFSX = 3 and dx = 0 the
      // remainder is 7, so the first piece shows the tile's last 3 columns and the next tile
      // starts at column 3.
      int64_t sx = X1 + floor_mod(dx - TOFSX, w);
      int64_t sx2 = X2;
      if (DX2 - dx < X2 - sx) sx2 = sx + (DX2 - dx);
      COPYREGION(MZINTEGER(sx), MZINTEGER(sy), MZINTEGER(sx2), MZINTEGER(sy2), TARGET, MZINTEGER(dx), MZINTEGER(dy));
      // Advances by the width of the piece, which is at least 1 because sx never exceeds X2. The
      // 64-bit counter can step past the largest DX2 without wrapping.
      dx += sx2 - sx + 1;
    }
    dy += sy2 - sy + 1;
  }
  UNLOCK();
  TARGET->UNLOCK();
}

// ---------------------------------------------------------------- scaling

void TIMAGE::COPYSCALE(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* TARGET, MZINTEGER DX1,
                       MZINTEGER DY1, MZINTEGER DX2, MZINTEGER DY2) {
  if (!TARGET) FATALCODE("timage.copyscale", MZERROR_TARGET_UNASSIGNED);
  // The source region is kept inside the source image, so nothing outside it is read.
  X1 = std::max(X1, 0);
  Y1 = std::max(Y1, 0);
  X2 = std::min(X2, MYWIDTH - 1);
  Y2 = std::min(Y2, MYHEIGHT - 1);
  // Source pixels per target pixel, in fixed point with RES fraction bits. It is taken before the
  // target is clipped, so clipping cannot change the scale. Stretching 4 columns over 8 gives half
  // a pixel, reading columns 0,0,1,1,2,2,3,3. Rounding down keeps the last column read within X2.
  const int64_t xstep = DX2 > DX1 ? ((int64_t(X2) - X1 + 1) << RES) / (int64_t(DX2) - DX1 + 1) : 0;
  const int64_t ystep = DY2 > DY1 ? ((int64_t(Y2) - Y1 + 1) << RES) / (int64_t(DY2) - DY1 + 1) : 0;
  int64_t sx = int64_t(X1) << RES, sy = int64_t(Y1) << RES;
  // Skips the source distance that the clipped columns would have covered: 4 columns cut at half a
  // pixel each move sx on by 2 pixels.
  if (TARGET->CLIPX1 > DX1) {
    sx += xstep * (int64_t(TARGET->CLIPX1) - DX1);
    DX1 = TARGET->CLIPX1;
  }
  if (TARGET->CLIPY1 > DY1) {
    sy += ystep * (int64_t(TARGET->CLIPY1) - DY1);
    DY1 = TARGET->CLIPY1;
  }
  DX2 = std::min(DX2, TARGET->CLIPX2);
  DY2 = std::min(DY2, TARGET->CLIPY2);
  if (DX1 > DX2 || DY1 > DY2 || X1 > X2 || Y1 > Y2) return;

  LOCK();
  TARGET->LOCK();
  const uint8_t* src = pixels();
  uint8_t* dst = TARGET->pixels();
  if (src && dst) {
    const bool keyed = MYIMAGEFLAGS & IMAGE_TRANSPARENT;
    const MZINTEGER ss = MYPIXELSIZE, ds = TARGET->MYPIXELSIZE;
    // The key is compared with raw source pixels, so it is brought to their format first. The mask
    // stops at three bytes, which keeps a 4-byte pixel's top byte out of the comparison.
    const uint32_t key = MYPALETTE->BITMAPCOLOUR(TRANSPARENT) & size_mask(std::min(ss, 3));
    const uint32_t cmp_mask = size_mask(std::min(ss, 3));
    const bool same = same_format(TARGET);
    const int64_t width = int64_t(DX2) - DX1 + 1;
    for (MZINTEGER dy = DY1; dy <= DY2; dy++, sy += ystep) {
      const uint8_t* srow = src + (sy >> RES) * MYPITCH;
      uint8_t* d = dst + TARGET->MEMOFFSET(DX1, dy);
      // Splits the position into a whole column and a fraction. Each step carries whole pixels
      // from frac into col, so a step of 1.5 visits columns 0, 1, 3, 4.
      int64_t col = sx >> RES, frac = sx & RESMASK;
      for (int64_t k = 0; k < width; k++, d += ds) {
        uint32_t v = load_pixel(srow + col * ss, ss);
        if (!keyed || (v & cmp_mask) != key) {
          if (same) {
            store_pixel(d, ds, v);
          } else {
            TCOLOUR c = MYPALETTE->TRUECOLOUR((v & 0xFFFFFFu) | 0x1000000u);
            store_pixel(d, ds, TARGET->RGB(uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)));
          }
        }
        frac += xstep;
        col += frac >> RES;
        frac &= RESMASK;
      }
    }
  }
  UNLOCK();
  TARGET->UNLOCK();
  // The stores above bypass PUTPIXEL, so the clipped rectangle is reported once here.
  TARGET->FOOTPRINT(DX1, DY1, DX2, DY2);
}

// ---------------------------------------------------------------- preserve

TIMAGE* TIMAGE::PRESERVE(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) {
  // An empty region (corners crossed) gives an empty image; one above the cap is refused.
  int64_t w = int64_t(X2) - X1 + 1, h = int64_t(Y2) - Y1 + 1;
  // Clamping comes before the narrowing, which could otherwise wrap a large size. Corners 5 and 3
  // give a width of -1, which becomes 0.
  auto* image = new TIMAGE(MZINTEGER(std::clamp<int64_t>(w, 0, INT32_MAX)), MZINTEGER(std::clamp<int64_t>(h, 0, INT32_MAX)));
  PASTE_REGION(image, X1, Y1, X2, Y2, 0, 0);
  return image;
}
