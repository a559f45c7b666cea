// Colours of the media library: tagged colour values, pixel-format descriptions and palettes.
#include "mz8suite/mz8color.h"

#include <cstdlib>

// Converts tagged colours between palette entries, 24-bit RGB and the device values of one pixel
// format. The three channel fields define that format, and SIGNATURE is recomputed from them
// whenever a setter changes them. Conversions first follow scheme and palette references to a
// concrete colour, then pack or unpack it through the fields. Stored palette entries hold device
// values, so they depend on the fields in force when they were written.
const uint32_t BITMASK[9] = {0, 1, 3, 7, 15, 31, 63, 127, 255};

const TCOLOUR VGACOLOURSCHEME[16] = {
    0x2000000, 0x20000A0, 0x200A000, 0x200A0A0, 0x2A00000, 0x2A000A0, 0x2A05000, 0x2A0A0A0,
    0x2505050, 0x25050FF, 0x250FF50, 0x250FFFF, 0x2FF5050, 0x2FF00FF, 0x2FFFF50, 0x2FFFFFF,
};

namespace {

struct Register {
  Register() { MZ8REGISTER("mz8color", MZ8VERSION(0, 72, 3)); }
} register_unit;

TMASKFIELD make_field(MZINTEGER offset, MZINTEGER size) {
  // Widths above 8 and positions past bit 31 are outside what the tables cover.
  TMASKFIELD f;
  f.BITS = uint8_t(size < 0 ? 0 : size > 8 ? 8 : size);
  f.ROLL = uint8_t(offset < 0 ? 0 : offset > 31 ? 31 : offset);
  // The 64-bit shift followed by the cast drops bits past 31: 8 bits at position 28 leave the mask
  // 0xF0000000.
  f.MASK = uint32_t(uint64_t(BITMASK[f.BITS]) << f.ROLL);
  return f;
}

}  // namespace

// Packs the format into one word: size code from bit 30, three 5-bit positions from bits 25, 20
// and 15, three 5-bit widths below. Fields 16/8, 8/8 and 0/8 give 0x20802108.
uint32_t COLSIGNATURE(const TMASKFIELD& R, const TMASKFIELD& G, const TMASKFIELD& B) {
  uint32_t m = R.MASK | G.MASK | B.MASK;
  uint32_t size_code = (m & ~0xFFu) == 0 ? 1 : (m & ~0xFFFFu) == 0 ? 2 : 4;
  // Size code 4 shifted by 30 leaves the 32 bits.
  uint32_t sig = uint32_t(uint64_t(size_code) << 30);
  sig |= uint32_t(R.ROLL) << 25;
  sig |= uint32_t(G.ROLL) << 20;
  sig |= uint32_t(B.ROLL) << 15;
  sig |= uint32_t(R.BITS) << 10;
  sig |= uint32_t(G.BITS) << 5;
  sig |= uint32_t(B.BITS);
  return sig;
}

// Repeats the 3 bits to fill a byte so that 0 stays 0 and 7 becomes 255; 5 gives 160 | 20 | 2 =
// 182.
uint8_t PROPAGATE_3BITS(uint8_t BITS) { return uint8_t((BITS << 5) | (BITS << 2) | (BITS >> 1)); }

TPALETTE::TPALETTE() {}

void TPALETTE::SETDIRECTCOLOUR(MZINTEGER ROFFS, MZINTEGER RSIZE, MZINTEGER GOFFS, MZINTEGER GSIZE,
                               MZINTEGER BOFFS, MZINTEGER BSIZE) {
  REDFIELD = make_field(ROFFS, RSIZE);
  GREENFIELD = make_field(GOFFS, GSIZE);
  BLUEFIELD = make_field(BOFFS, BSIZE);
  resign();
}

void TPALETTE::SETTRUECOLOUR() { SETDIRECTCOLOUR(16, 8, 8, 8, 0, 8); }

void TPALETTE::SETPACKEDPIXEL() {
  // The fields must be set before the loop, because WRITECOLOUR packs each RGB colour through
  // them. Entry i then ends up as device value i.
  REDFIELD = make_field(5, 3);
  GREENFIELD = make_field(2, 3);
  BLUEFIELD = make_field(0, 2);
  for (int i = 0; i < 256; i++) {
    uint8_t red = PROPAGATE_3BITS(uint8_t(i >> 5));
    uint8_t green = PROPAGATE_3BITS(uint8_t((i >> 2) & 7));
    uint8_t blue = uint8_t((i & 3) * 85);
    WRITECOLOUR(i, GETRGB888(red, green, blue));
  }
  resign();
}

void TPALETTE::SETPHYSICALVGA() {
  PHYSWRITE = PHYSWRITE_VGA;
  SETPACKEDPIXEL();
}

// PHYSWRITE keeps its own value. Entries can be copied unconverted because the fields are copied
// with them.
void TPALETTE::SETMIMIC(const TPALETTE* SOURCE) {
  if (!SOURCE) return;
  REDFIELD = SOURCE->REDFIELD;
  GREENFIELD = SOURCE->GREENFIELD;
  BLUEFIELD = SOURCE->BLUEFIELD;
  for (int i = 0; i < 256; i++) COLOURDATA[i] = SOURCE->COLOURDATA[i];
  resign();
}

void TPALETTE::WRITECOLOUR(MZINTEGER N, TCOLOUR COL) {
  uint32_t type = GETCOLOURTYPE(COL);
  if (type == COLOUR_DIRECTCOLOUR) {
    COLOURDATA[N & 255] = COL;
    return;
  }
  // A palette index stores the entry it refers to; every other kind is resolved
  // to a device value of this format.
  if (type == COLOUR_PALETTEINDEX) {
    COLOURDATA[N & 255] = COLOURDATA[COL & 255];
    return;
  }
  COLOURDATA[N & 255] = BITMAPCOLOUR(COL) | 0x1000000u;
}

uint32_t TPALETTE::BITMAPCOLOUR(TCOLOUR COL) const {
  // The order of these tests matters: a scheme colour becomes RGB888, and a palette entry may
  // itself need the conversion below.
  if (GETCOLOURTYPE(COL) == COLOUR_VGASCHEME) COL = VGACOLOURSCHEME[COL & 15];
  if (GETCOLOURTYPE(COL) == COLOUR_PALETTEINDEX) COL = COLOURDATA[COL & 255];
  if (GETCOLOURTYPE(COL) == COLOUR_RGB888) COL = RGB(uint8_t(COL >> 16), uint8_t(COL >> 8), uint8_t(COL));
  return COL & 0xFFFFFFu;
}

void TPALETTE::COLOURRGB(TCOLOUR COL, uint8_t& R, uint8_t& G, uint8_t& B) const {
  if (GETCOLOURTYPE(COL) == COLOUR_VGASCHEME) COL = VGACOLOURSCHEME[COL & 15];
  if (GETCOLOURTYPE(COL) == COLOUR_PALETTEINDEX) COL = COLOURDATA[COL & 255];
  if (GETCOLOURTYPE(COL) == COLOUR_RGB888) {
    R = uint8_t(COL >> 16);
    G = uint8_t(COL >> 8);
    B = uint8_t(COL);
    return;
  }
  // Whatever is not RGB888 by now is read as a device value. A full 5-bit channel gives 31 << 3 =
  // 248, not 255.
  R = GETFIELDVALUE(COL, REDFIELD);
  G = GETFIELDVALUE(COL, GREENFIELD);
  B = GETFIELDVALUE(COL, BLUEFIELD);
}

TCOLOUR TPALETTE::TRUECOLOUR(TCOLOUR COL) const {
  uint8_t r, g, b;
  COLOURRGB(COL, r, g, b);
  return GETRGB888(r, g, b);
}

uint8_t TPALETTE::COLOURBRIGHTNESS(TCOLOUR COL) const {
  uint8_t r, g, b;
  COLOURRGB(COL, r, g, b);
  return uint8_t((r + g + b) / 3);
}

MZINTEGER TPALETTE::DIFFERENTIAL(TCOLOUR COL, TCOLOUR COL2) const {
  uint8_t r1, g1, b1, r2, g2, b2;
  // Both colours are reduced to the device format first, so two that are stored alike differ by 0.
  // The sum is at most 765.
  COLOURRGB(BITMAPCOLOUR(COL) | 0x1000000u, r1, g1, b1);
  COLOURRGB(BITMAPCOLOUR(COL2) | 0x1000000u, r2, g2, b2);
  return std::abs(r1 - r2) + std::abs(g1 - g2) + std::abs(b1 - b2);
}

TCOLOUR TPALETTE::MIXCOLOURS(TCOLOUR COL1, TCOLOUR COL2, TALPHAPIXEL OPACITY) const {
  // At either end the chosen colour comes back with its own tag; a blend comes back as a device
  // colour.
  if (OPACITY == 0) return COL2;
  if (OPACITY == 255) return COL1;
  uint8_t r1, g1, b1, r2, g2, b2;
  COLOURRGB(COL1, r1, g1, b1);
  COLOURRGB(COL2, r2, g2, b2);
  unsigned a = OPACITY, na = 255 - OPACITY;
  // At opacity 128, channels 200 and 100 give (200 * 128 + 100 * 127) >> 8 = 149, before RGB drops
  // low bits.
  return RGB(uint8_t((r1 * a + r2 * na) >> 8), uint8_t((g1 * a + g2 * na) >> 8), uint8_t((b1 * a + b2 * na) >> 8));
}

// Works on device values, so applying the same COL1 twice brings back the device value of COL2.
TCOLOUR TPALETTE::XORCOLOUR(TCOLOUR COL1, TCOLOUR COL2) const {
  return (BITMAPCOLOUR(COL2) ^ BITMAPCOLOUR(COL1)) | 0x1000000u;
}
