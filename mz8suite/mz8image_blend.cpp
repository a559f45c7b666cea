// Images: tint, translucent copy, and colour or texture drawn through an alpha map.
#include <algorithm>
#include <cstring>

#include "mz8suite/mz8alpha.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8image_rows.h"


namespace {

constexpr uint32_t kRB = 0xFF00FFu, kG = 0xFF00u;

bool is_true_colour(const TPALETTE* p) {
  return p->REDFIELD.MASK == 0xFF0000u && p->GREENFIELD.MASK == 0xFF00u && p->BLUEFIELD.MASK == 0xFFu;
}

// One alpha-map value: 8-bit maps hold it whole, 4-bit maps in the high or low
// nibble, 1-bit maps as a bit from the left (set reads 255).
template <int DEPTH>
inline uint32_t alpha_at(const uint8_t* arow, int64_t x) {
  if constexpr (DEPTH == 8) return arow[x];
  else if constexpr (DEPTH == 4) return (x & 1) ? uint32_t((arow[x >> 1] & 0x0F) << 4) : uint32_t(arow[x >> 1] & 0xF0);
  else return (arow[x >> 3] & (0x80u >> (x & 7))) ? 255u : 0u;
}

// A colour drawn through an alpha map: a clear value leaves the pixel, a full
// one (or any set bit of a 1-bit map) stores the colour as given, any other
// mixes the colour's channels with the pixel's (c a + d (255 - a)) / 256 and
// stores the result as a device colour of the image's format.
struct AlphaTint {
  TCOLOUR col;
  uint8_t r, g, b;
  const TPALETTE* pal;
  MZINTEGER size;

  uint32_t mix(uint32_t d, uint32_t a) const {
    const uint32_t na = 255 - a;
    const uint32_t dev = (d & 0xFFFFFFu) | 0x1000000u;
    return pal->RGB(uint8_t((r * a + GETFIELDVALUE(dev, pal->REDFIELD) * na) >> 8),
                    uint8_t((g * a + GETFIELDVALUE(dev, pal->GREENFIELD) * na) >> 8),
                    uint8_t((b * a + GETFIELDVALUE(dev, pal->BLUEFIELD) * na) >> 8));
  }
  // 32-bit true colour: the same mix on the three bytes.
  uint32_t mix32(uint32_t d, uint32_t a) const {
    const uint32_t na = 255 - a;
    return 0x1000000u | (((r * a + ((d >> 16) & 255) * na) >> 8) << 16) |
           (((g * a + ((d >> 8) & 255) * na) >> 8) << 8) | ((b * a + (d & 255) * na) >> 8);
  }

  // N pixels from P against map columns COL.. of AROW. With PLAIN the image is
  // 32-bit true colour or the map is 1-bit (no mix). I is P's index in its row;
  // LO and HI widen to the indexes stored.
  template <int DEPTH>
  void row(uint8_t* p, const uint8_t* arow, int64_t col, int64_t n, bool plain, int64_t i, int64_t& lo,
           int64_t& hi) const {
    int64_t k = 0;
    if constexpr (DEPTH == 1) {
      if (size == 4) {
        int64_t first, last;
        k = row_loops().alpha_tint1(p, arow, col, n, col_value(), first, last);
        widen(first, last, i, lo, hi);
      }
      // Then a byte of the map at a time: clear bits are skipped together, set
      // ones store the colour.
      while (k < n) {
        const int64_t x = col + k;
        const int bit = int(x & 7);
        const int span = int(std::min<int64_t>(8 - bit, n - k));
        const uint32_t bits = arow[x >> 3] & (0xFFu >> bit) & (0xFFu << (8 - bit - span));
        if (bits) {
          lo = std::min(lo, i + k + (__builtin_clz(bits) - 24 - bit));
          hi = std::max(hi, i + k + (7 - __builtin_ctz(bits) - bit));
          for (uint32_t b = bits; b; b &= b - 1) {
            const int64_t j = k + 7 - __builtin_ctz(b) - bit;
            TIMAGE::store_pixel(p + j * size, size, col_value());
          }
        }
        k += span;
      }
      return;
    }
    if (plain && size == 4) {
      int64_t first, last;
      if constexpr (DEPTH == 8)
        k = row_loops().alpha_tint8(p, arow + col, n, this->col, r, g, b, first, last);
      else
        k = row_loops().alpha_tint4(p, arow, col, n, this->col, r, g, b, first, last);
      widen(first, last, i, lo, hi);
      for (; k < n; k++) {
        const uint32_t a = alpha_at<DEPTH>(arow, col + k);
        if (a == 0) continue;
        uint32_t v = col_value();
        if (a != 255 && DEPTH != 1) {
          std::memcpy(&v, p + k * 4, 4);
          v = mix32(v, a);
        }
        std::memcpy(p + k * 4, &v, 4);
        lo = std::min(lo, i + k);
        hi = std::max(hi, i + k);
      }
      return;
    }
    for (; k < n; k++) {
      const uint32_t a = alpha_at<DEPTH>(arow, col + k);
      if (a == 0) continue;
      uint8_t* q = p + k * size;
      const uint32_t v = a == 255 || DEPTH == 1 ? col_value() : mix(TIMAGE::load_pixel(q, size), a);
      TIMAGE::store_pixel(q, size, v);
      lo = std::min(lo, i + k);
      hi = std::max(hi, i + k);
    }
  }
  uint32_t col_value() const { return col; }

  // LO and HI take in the first and last index a row loop stored, from P's
  // index I in its row (none when FIRST is -1).
  static void widen(int64_t first, int64_t last, int64_t i, int64_t& lo, int64_t& hi) {
    if (first >= 0) {
      lo = std::min(lo, i + first);
      hi = std::max(hi, i + last);
    }
  }
};

// A glyph: a 1-bit map at most 64 wide, drawn on 32-bit pixels without wrapping: map columns COL0
// to COL0 + SPAN - 1 of each map row from AROW on, to image rows Y1 to Y2 from column X1 at P.
// Each row's bits are read whole and only the set ones visited, since with small glyphs the
// work per row, not per pixel, is the cost. The same pixels and footprint as the general walk.
void glyph_rows(uint8_t* p, int64_t pitch, const uint8_t* arow, int64_t apitch, int col0, int span, MZINTEGER X1,
                MZINTEGER Y1, MZINTEGER Y2, uint32_t col, TFOOTPRINTROW* rows, MZINTEGER nrows) {
  const int nbytes = (col0 + span + 7) >> 3;
  const uint64_t keep = ~uint64_t(0) << (64 - span);
  for (MZINTEGER y = Y1; y <= Y2; y++, p += pitch, arow += apitch) {
    uint64_t bits = 0;
    for (int b = 0; b < nbytes; b++) bits |= uint64_t(arow[b]) << (56 - 8 * b);
    bits = (bits << col0) & keep;  // pixel i is bit 63 - i
    if (!bits) continue;
    for (uint64_t b = bits; b; b &= b - 1) std::memcpy(p + 4 * (63 - __builtin_ctzll(b)), &col, 4);
    if (y >= 0 && y < nrows) {
      rows[y].X1 = std::min(rows[y].X1, MZINTEGER(X1 + __builtin_clzll(bits)));
      rows[y].X2 = std::max(rows[y].X2, MZINTEGER(X1 + 63 - __builtin_ctzll(bits)));
    }
  }
}

int64_t floor_mod(int64_t a, int64_t m) {
  int64_t r = a % m;
  return r < 0 ? r + m : r;
}

}  // namespace

// ---------------------------------------------------------------- tint

void TIMAGE::TINT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR COL, TALPHAPIXEL OPACITY) {
  LOCKASM();
  if (OPACITY == 0) {
    UNLOCKASM();
    return;
  }
  if (OPACITY == 255) {
    TIMAGE::BAR(X1, Y1, X2, Y2, COL);
    UNLOCKASM();
    return;
  }
  X1 = std::max(X1, CLIPX1);
  X2 = std::min(X2, CLIPX2);
  Y1 = std::max(Y1, CLIPY1);
  Y2 = std::min(Y2, CLIPY2);
  if (X1 > X2 || Y1 > Y2) {
    UNLOCKASM();
    return;
  }
  if (!(COL & 0x1000000u)) COL = RGBBITMAP(COL);
  const uint32_t a = OPACITY, weight = 255 - a;
  if (uint8_t* base = pixels()) {
    const int64_t w = int64_t(X2) - X1 + 1;
    if (MYPIXELSIZE == 4 && is_true_colour(MYPALETTE)) {
      const uint32_t crb = (COL & kRB) * (a + 1), cg = (COL & kG) * (a + 1);
      const RowLoops& rows = row_loops();
      if (MYPITCH == w * 4)
        rows.tint(base + MEMOFFSET(X1, Y1), w * (int64_t(Y2) - Y1 + 1), weight, crb, cg);
      else
        for (MZINTEGER y = Y1; y <= Y2; y++) rows.tint(base + MEMOFFSET(X1, y), w, weight, crb, cg);
    } else {
      // Any format: each channel blended on its masked bits in place (64-bit
      // products, so channels in the top bits cannot overflow).
      const uint64_t rm = MYPALETTE->REDFIELD.MASK, gm = MYPALETTE->GREENFIELD.MASK, bm = MYPALETTE->BLUEFIELD.MASK;
      const uint64_t other = ~(rm | gm | bm) & 0xFFFFFFFFu;
      const uint64_t cr = (COL & rm) * (a + 1), cgc = (COL & gm) * (a + 1), cb = (COL & bm) * (a + 1);
      for (MZINTEGER y = Y1; y <= Y2; y++) {
        uint8_t* p = base + MEMOFFSET(X1, y);
        for (int64_t x = 0; x < w; x++, p += MYPIXELSIZE) {
          uint64_t v = load_pixel(p, MYPIXELSIZE);
          uint64_t out = ((((v & rm) * weight + cr) >> 8) & rm) | ((((v & gm) * weight + cgc) >> 8) & gm) |
                         ((((v & bm) * weight + cb) >> 8) & bm) | (v & other);
          store_pixel(p, MYPIXELSIZE, uint32_t(out));
        }
      }
    }
  }
  FOOTPRINT(X1, Y1, X2, Y2);
  UNLOCKASM();
}

// ---------------------------------------------------------------- translucent copy

void TIMAGE::COPYTRANSLUCENT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TIMAGE* TARGET, MZINTEGER DX1,
                             MZINTEGER DY1, TALPHAPIXEL OPACITY) {
  if (!TARGET) FATALCODE("timage.copytranslucent", MZERROR_TARGET_UNASSIGNED);
  if (OPACITY == 0) return;
  if (OPACITY == 255) {
    COPYREGION(X1, Y1, X2, Y2, TARGET, DX1, DY1);
    return;
  }
  if (X1 > X2 || Y1 > Y2) return;
  VARCLIPPING(X1, Y1, X2, Y2, TARGET, DX1, DY1);
  if (X1 > X2 || Y1 > Y2) return;
  LOCK();
  TARGET->LOCK();
  TARGET->FOOTPRINT(DX1, DY1, DX1 + (X2 - X1), DY1 + (Y2 - Y1));
  const uint8_t* src = pixels();
  uint8_t* dst = TARGET->pixels();
  if (src && dst) {
    const uint32_t a = OPACITY, na = 256 - a;
    const bool keyed = MYIMAGEFLAGS & IMAGE_TRANSPARENT;
    const uint32_t key = MYPALETTE->BITMAPCOLOUR(TRANSPARENT);
    const int64_t w = int64_t(X2) - X1 + 1;
    if (same_format(TARGET) && MYPIXELSIZE == 4 && is_true_colour(MYPALETTE)) {
      const RowLoops& rows = row_loops();
      for (MZINTEGER y = Y1; y <= Y2; y++)
        rows.translucent(dst + TARGET->MEMOFFSET(DX1, DY1 + (y - Y1)), src + MEMOFFSET(X1, y), w, a, keyed, key);
    } else if (same_format(TARGET)) {
      const uint64_t rm = MYPALETTE->REDFIELD.MASK, gm = MYPALETTE->GREENFIELD.MASK, bm = MYPALETTE->BLUEFIELD.MASK;
      const uint64_t all = rm | gm | bm, other = ~all & 0xFFFFFFFFu;
      for (MZINTEGER y = Y1; y <= Y2; y++) {
        const uint8_t* s = src + MEMOFFSET(X1, y);
        uint8_t* d = dst + TARGET->MEMOFFSET(DX1, DY1 + (y - Y1));
        for (int64_t x = 0; x < w; x++, s += MYPIXELSIZE, d += MYPIXELSIZE) {
          uint64_t sv = load_pixel(s, MYPIXELSIZE) & all;
          if (keyed && sv == key) continue;
          uint64_t dv = load_pixel(d, MYPIXELSIZE);
          uint64_t out = ((((sv & rm) * a + (dv & rm) * na) >> 8) & rm) | ((((sv & gm) * a + (dv & gm) * na) >> 8) & gm) |
                         ((((sv & bm) * a + (dv & bm) * na) >> 8) & bm) | (dv & other);
          store_pixel(d, MYPIXELSIZE, uint32_t(out));
        }
      }
    } else {
      // Different formats: blend the 8-bit channels of both and store the
      // result in the target's format.
      const TPALETTE* sp = MYPALETTE;
      const TPALETTE* dp = TARGET->MYPALETTE;
      for (MZINTEGER y = Y1; y <= Y2; y++) {
        const uint8_t* s = src + MEMOFFSET(X1, y);
        uint8_t* d = dst + TARGET->MEMOFFSET(DX1, DY1 + (y - Y1));
        for (int64_t x = 0; x < w; x++, s += MYPIXELSIZE, d += TARGET->MYPIXELSIZE) {
          uint32_t sv = load_pixel(s, MYPIXELSIZE) & sp->channel_mask();
          if (keyed && sv == key) continue;
          uint8_t sr, sg, sb, dr, dg, db;
          sp->COLOURRGB(sv | 0x1000000u, sr, sg, sb);
          dp->COLOURRGB((load_pixel(d, TARGET->MYPIXELSIZE) & 0xFFFFFFu) | 0x1000000u, dr, dg, db);
          TCOLOUR c = dp->RGB(uint8_t((sr * a + dr * na) >> 8), uint8_t((sg * a + dg * na) >> 8),
                              uint8_t((sb * a + db * na) >> 8));
          store_pixel(d, TARGET->MYPIXELSIZE, c & 0xFFFFFFu);
        }
      }
    }
  }
  UNLOCK();
  TARGET->UNLOCK();
}

// ---------------------------------------------------------------- through an alpha map

void TIMAGE::ALPHA_TINT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TALPHAMAP* ALPHAMAP, MZINTEGER AX1,
                        MZINTEGER AY1, TCOLOUR COL) {
  if (!ALPHAMAP) FATALCODE("timage.alpha_tint", MZERROR_TARGET_UNASSIGNED);
  LOCK();
  // Pixels outside the clip are never stored, so only the clipped part is walked.
  const MZINTEGER cx1 = std::max(X1, CLIPX1), cx2 = std::min(X2, CLIPX2);
  const MZINTEGER cy1 = std::max(Y1, CLIPY1), cy2 = std::min(Y2, CLIPY2);
  uint8_t* base = pixels();
  const auto* abase = static_cast<const uint8_t*>(ALPHAMAP->MYMEMORY->GETDIRECTPTR());
  const int64_t aw = ALPHAMAP->MYWIDTH, ah = ALPHAMAP->MYHEIGHT;
  const int64_t ax1 = int64_t(cx1) - X1 + AX1, ay1 = int64_t(cy1) - Y1 + AY1;  // the map at cx1, cy1
  const int64_t span = int64_t(cx2) - cx1 + 1;
  if (base && abase && ALPHAMAP->MYDEPTH == 1 && MYPIXELSIZE == 4 && aw <= 64 && span > 0 && ax1 >= 0 &&
      ax1 + span <= aw && cy1 <= cy2 && ay1 >= 0 && int64_t(cy2) - Y1 + AY1 < ah) {
    TFOOTPRINTROW* rows = (MYIMAGEFLAGS & IMAGE_FOOTPRINT) ? footprint_rows() : nullptr;
    glyph_rows(base + MEMOFFSET(cx1, cy1), MYPITCH, abase + ALPHAMAP->MYPITCH * ay1, ALPHAMAP->MYPITCH, int(ax1),
               int(span), cx1, cy1, cy2, COL, rows, rows ? footprint_count() : 0);
  } else if (base && abase && aw > 0 && ah > 0 && cx1 <= cx2) {
    const int depth = ALPHAMAP->MYDEPTH;
    const bool one_bit = depth == 1;
    const bool footprint = MYIMAGEFLAGS & IMAGE_FOOTPRINT;
    const bool fast32 = MYPIXELSIZE == 4 && is_true_colour(MYPALETTE);
    uint8_t r1, g1, b1;
    MYPALETTE->COLOURRGB(COL, r1, g1, b1);
    const AlphaTint tint{COL, r1, g1, b1, MYPALETTE, MYPIXELSIZE};
    for (MZINTEGER y = cy1; y <= cy2; y++) {
      // Map coordinates as 32-bit values: past the right and bottom they wrap,
      // negative ones read 0.
      const MZINTEGER ay = MZINTEGER(int64_t(y) - Y1 + AY1);
      if (ay < 0) continue;
      // (A division only where the map repeats: glyphs are drawn a row at a time.)
      const uint8_t* arow = abase + int64_t(ALPHAMAP->MYPITCH) * (ay < ah ? ay : ay % ah);
      const MZINTEGER ax = MZINTEGER(int64_t(cx1) - X1 + AX1);
      // The pixels whose map column is 0 or more: I from FIRST to LAST.
      const int64_t first = ax < 0 ? -int64_t(ax) : 0;
      const int64_t last = std::min<int64_t>(int64_t(cx2) - cx1, int64_t(INT32_MAX) - ax);
      if (first > last) continue;
      uint8_t* row = base + MEMOFFSET(cx1, y);
      int64_t stored_lo = INT64_MAX, stored_hi = -1;
      int64_t col = int64_t(ax) + first;
      if (col >= aw) col %= aw;
      for (int64_t i = first; i <= last;) {
        const int64_t n = std::min(last - i + 1, aw - col);  // up to the map's right edge
        uint8_t* p = row + i * MYPIXELSIZE;
        if (depth == 8)
          tint.row<8>(p, arow, col, n, fast32, i, stored_lo, stored_hi);
        else if (depth == 4)
          tint.row<4>(p, arow, col, n, fast32, i, stored_lo, stored_hi);
        else
          tint.row<1>(p, arow, col, n, fast32 || one_bit, i, stored_lo, stored_hi);
        i += n;
        col = 0;
      }
      if (footprint && stored_hi >= 0) FOOTPRINT(MZINTEGER(cx1 + stored_lo), y, MZINTEGER(cx1 + stored_hi), y);
    }
  }
  UNLOCK();
}

void TIMAGE::ALPHA_TEXTURE(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TALPHAMAP* ALPHAMAP,
                           MZINTEGER AX1, MZINTEGER AY1, TIMAGE* TEXTURE, MZINTEGER TX1, MZINTEGER TY1) {
  if (!ALPHAMAP || !TEXTURE) FATALCODE("timage.alpha_texture", MZERROR_TARGET_UNASSIGNED);
  if (TEXTURE->MYWIDTH <= 0 || TEXTURE->MYHEIGHT <= 0) return;
  LOCK();
  TEXTURE->LOCK();
  const MZINTEGER cx1 = std::max(X1, CLIPX1), cx2 = std::min(X2, CLIPX2);
  const MZINTEGER cy1 = std::max(Y1, CLIPY1), cy2 = std::min(Y2, CLIPY2);
  const bool one_bit = ALPHAMAP->MYDEPTH == 1;
  for (MZINTEGER y = cy1; y <= cy2; y++) {
    const MZINTEGER ty = MZINTEGER(floor_mod(int64_t(TY1) + y, TEXTURE->MYHEIGHT));
    for (MZINTEGER x = cx1; x <= cx2; x++) {
      TALPHAPIXEL v = ALPHAMAP->GETPIXEL(MZINTEGER(int64_t(x) + AX1 - X1), MZINTEGER(int64_t(y) + AY1 - Y1));
      if (v == 0) continue;  // a clear alpha pixel leaves the target as it is
      TCOLOUR t = TEXTURE->GETPIXEL(MZINTEGER(floor_mod(int64_t(TX1) + x, TEXTURE->MYWIDTH)), ty);
      PUTPIXEL(x, y, one_bit ? t : MYPALETTE->MIXCOLOURS(t, GETPIXEL(x, y), v));
    }
  }
  UNLOCK();
  TEXTURE->UNLOCK();
}
