// Colours of the media library: tagged colour values, pixel-format descriptions and palettes.
#pragma once

#include <cstdint>

#include "mz8suite/mz8suite.h"

// A colour whose top byte tags its kind; the low 24 bits are its payload.
using TCOLOUR = uint32_t;
// Coverage or opacity: 0 transparent to 255 opaque.
using TALPHAPIXEL = uint8_t;

constexpr uint32_t COLOUR_PALETTEINDEX = 0;  // bits 0..7: palette entry
constexpr uint32_t COLOUR_DIRECTCOLOUR = 1;  // bits 0..23: device pixel value
constexpr uint32_t COLOUR_RGB888 = 2;        // 0xRRGGBB
constexpr uint32_t COLOUR_VGASCHEME = 4;     // bits 0..3: VGA scheme colour

constexpr TCOLOUR CBLACK = 0x2000000;
constexpr TCOLOUR CWHITE = 0x2FFFFFF;
constexpr TCOLOUR CBLUE = 0x20000FF;
constexpr TCOLOUR CRED = 0x2FF0000;
constexpr TCOLOUR CGREEN = 0x200FF00;
constexpr TCOLOUR CYELLOW = 0x2FFFF00;
constexpr TCOLOUR CCYAN = 0x200FFFF;
constexpr TCOLOUR CMAGENTA = 0x2FF00FF;
constexpr TCOLOUR CORANGE = 0x2DDAA33;

constexpr MZINTEGER PHYSWRITE_NONE = 0;
constexpr MZINTEGER PHYSWRITE_VGA = 1;

// BITMASK[N] = 2^N - 1.
extern const uint32_t BITMASK[9];
extern const TCOLOUR VGACOLOURSCHEME[16];

// One colour channel of a pixel format.
struct TMASKFIELD {
  uint8_t ROLL = 0;   // bit position of the channel's lowest bit
  uint8_t BITS = 0;   // channel width, 0 to 8
  uint32_t MASK = 0;  // BITMASK[BITS] shl ROLL
};

inline uint32_t GETCOLOURTYPE(TCOLOUR COL) { return COL >> 24; }
inline TCOLOUR GETRGB888(uint8_t R, uint8_t G, uint8_t B) {
  return 0x02000000u + uint32_t(R) * 65536u + uint32_t(G) * 256u + B;
}
// The channel of a device value scaled to 8 bits by shifting (low bits zero).
inline uint8_t GETFIELDVALUE(uint32_t COL, const TMASKFIELD& FIELD) {
  uint32_t v = FIELD.ROLL < 32 ? (COL >> FIELD.ROLL) & BITMASK[FIELD.BITS] : 0;
  return uint8_t(v << (8 - FIELD.BITS));
}
uint32_t COLSIGNATURE(const TMASKFIELD& RFIELD, const TMASKFIELD& GFIELD, const TMASKFIELD& BFIELD);
uint8_t PROPAGATE_3BITS(uint8_t BITS);

// The pixel format of one image and its 256-entry palette.
class TPALETTE : public TMZCLASS {
 public:
  uint32_t SIGNATURE = 0;
  TMASKFIELD REDFIELD;
  TMASKFIELD GREENFIELD;
  TMASKFIELD BLUEFIELD;
  TCOLOUR COLOURDATA[256] = {};
  MZINTEGER PHYSWRITE = PHYSWRITE_NONE;

  TPALETTE();

  void SETDIRECTCOLOUR(MZINTEGER ROFFS, MZINTEGER RSIZE, MZINTEGER GOFFS, MZINTEGER GSIZE, MZINTEGER BOFFS,
                       MZINTEGER BSIZE);
  void SETTRUECOLOUR();
  void SETPACKEDPIXEL();
  void SETPHYSICALVGA();
  void SETMIMIC(const TPALETTE* SOURCE);

  TCOLOUR READCOLOUR(MZINTEGER N) const { return COLOURDATA[N & 255]; }
  void WRITECOLOUR(MZINTEGER N, TCOLOUR COL);

  // The device colour (type 1) of 8-bit channels; the low bits of each are dropped.
  TCOLOUR RGB(uint8_t R, uint8_t G, uint8_t B) const {
    uint32_t v = channel_bits(R, REDFIELD) | channel_bits(G, GREENFIELD) | channel_bits(B, BLUEFIELD);
    return v | 0x1000000u;
  }
  // The device value (type byte cleared) of any colour.
  uint32_t BITMAPCOLOUR(TCOLOUR COL) const;
  void COLOURRGB(TCOLOUR COL, uint8_t& R, uint8_t& G, uint8_t& B) const;
  TCOLOUR TRUECOLOUR(TCOLOUR COL) const;
  uint8_t COLOURBRIGHTNESS(TCOLOUR COL) const;
  MZINTEGER DIFFERENTIAL(TCOLOUR COL, TCOLOUR COL2) const;
  TCOLOUR MIXCOLOURS(TCOLOUR COL1, TCOLOUR COL2, TALPHAPIXEL OPACITY) const;
  TCOLOUR XORCOLOUR(TCOLOUR COL1, TCOLOUR COL2) const;

  // The bits of all three channels, and the bits outside them.
  uint32_t channel_mask() const { return REDFIELD.MASK | GREENFIELD.MASK | BLUEFIELD.MASK; }

 private:
  static uint32_t channel_bits(uint8_t value, const TMASKFIELD& f) {
    uint64_t v = uint64_t(value >> (8 - f.BITS)) << f.ROLL;
    return uint32_t(v);
  }
  void resign() { SIGNATURE = COLSIGNATURE(REDFIELD, GREENFIELD, BLUEFIELD); }
};
