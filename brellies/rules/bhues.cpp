// Sprite hue variants: the six colour sets of blocks, debris and dust, and the colour-cycling ships.
#include "brellies/rules/bhues.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "brellies/core/bkinds.h"
#include "brellies/core/bpickupkinds.h"
#include "brellies/core/breset.h"
#include "brellies/files/bsprites.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mem.h"
#include "quelso2/qcolour.h"
#include "quelso2/qeffects.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

MZINTEGER SPRITESCOLORA = 0;

namespace {

constexpr MZINTEGER kShipA = KIND_SHIPS2_FIRST, kShipB = KIND_SHIPS2_FIRST + 1, kFirstVariant = KIND_SHIP_HUE_VARIANTS,
                    kVariants = 12;
constexpr MZINTEGER kNoTurn = INT32_MIN;

// Each variant slot's colour: the hue turn the colour cycle last asked for and
// the one its pixels hold (kNoTurn: not asked, or not painted from the ships).
// A slot is repainted when it is about to be drawn and the two differ.
struct VariantHue {
  MZINTEGER wanted = kNoTurn, painted = kNoTurn;
};
VariantHue variant_hues[kVariants];

const UnitState hues_state(brellies_units(), SPRITESCOLORA, variant_hues);

// The ship colour cycle's turns, each worked out once: a turn of H >= 0 degrees paints what a
// turn of H mod 360 paints, as a pixel's new hue is H plus its own hue cut to whole degrees, and
// that hue (a 255th of 60 degrees times a whole number, from 0 to 360) never lies so close below
// a whole degree that adding whole turns moves the cut. For each ship and whole degree, the
// pixels a turn was asked to paint and the pixels it painted, with the pixel format they were
// painted in; a slot whose pixels are the same in the same format takes the painted ones.
struct TurnedShip {
  std::vector<uint8_t> from, to;
  uint32_t format[9] = {};
};
std::vector<TurnedShip> turned_ships(2 * 360);

void free_turned_ships() { std::vector<TurnedShip>(2 * 360).swap(turned_ships); }
const UnitReset hues_teardown(brellies_units(), free_turned_ships);

// What a pixel's turn depends on beyond its bytes: the channel layout read and written.
void pixel_format(uint32_t (&out)[9]) {
  const uint32_t f[9] = {RMASK, GMASK, BMASK, uint32_t(RCSHIFT), uint32_t(GCSHIFT), uint32_t(BCSHIFT),
                         video_rgb(255, 0, 0), video_rgb(0, 255, 0), video_rgb(0, 0, 255)};
  std::memcpy(out, f, sizeof f);
}

// Whether a turn of the whole of IMG is one copy of its bytes: every pixel inside the clip,
// no footprint to keep.
bool whole_image(const TIMAGE* img) {
  return img->MEMORY && img->MEMORY->GETDIRECTPTR() && img->MEMORY->MYSIZE >= img->MYTOTALSIZE &&
         img->MYTOTALSIZE > 0 && img->MYWIDTH > 0 && img->MYHEIGHT > 0 && img->CLIPX1 == 0 && img->CLIPY1 == 0 &&
         img->CLIPX2 == img->MYWIDTH - 1 && img->CLIPY2 == img->MYHEIGHT - 1 &&
         !(img->MYIMAGEFLAGS & IMAGE_FOOTPRINT);
}

// HUEROTATESPRITE(DST, HUE) for a variant of ship SHIP (0 or 1), from the turns kept.
void turn_ship_variant(TIMAGE* dst, MZINTEGER ship, MZINTEGER hue) {
  if (!dst || hue < 0 || !whole_image(dst)) {
    HUEROTATESPRITE(dst, hue);
    return;
  }
  TurnedShip& t = turned_ships[size_t(ship * 360 + hue % 360)];
  uint32_t format[9];
  pixel_format(format);
  dst->LOCKASM();
  uint8_t* pixels = dst->DIRECTPTR(0, 0);
  const size_t bytes = size_t(dst->MYTOTALSIZE);
  const bool kept = t.from.size() == bytes && std::memcmp(t.from.data(), pixels, bytes) == 0 &&
                    std::memcmp(t.format, format, sizeof format) == 0;
  if (kept) std::memcpy(pixels, t.to.data(), bytes);
  else t.from.assign(pixels, pixels + bytes);
  dst->UNLOCKASM();
  if (kept) return;
  HUEROTATESPRITE(dst, hue);
  std::memcpy(t.format, format, sizeof format);
  dst->LOCKASM();
  pixels = dst->DIRECTPTR(0, 0);
  t.to.assign(pixels, pixels + bytes);
  dst->UNLOCKASM();
}

void replace_with_copy(MZINTEGER slot, MZINTEGER source) {
  delete SPRITEP[slot];
  SPRITEP[slot] = SPRITEP[source] ? TIMAGE::DUPLICATE(SPRITEP[source]) : nullptr;
}

void paint_range(MZINTEGER first, MZINTEGER last, MZINTEGER hue) {
  for (MZINTEGER k = first; k <= last; ++k) HUEPAINTSPRITE(SPRITEP[k], hue);
}

}  // namespace

void HUEROTATESPRITE(TIMAGE* DST, MZINTEGER HUE) {
  if (!DST) return;
  DST->LOCKASM();
  for (MZINTEGER y = 0; y < DST->MYHEIGHT; ++y)
    for (MZINTEGER x = 0; x < DST->MYWIDTH; ++x) {
      const uint32_t p = DST->GETPIXEL(x, y);
      double h, s, v;
      RGBTOHSV(red_of(p), green_of(p), blue_of(p), h, s, v);
      const double turned = std::trunc(double(HUE) + h);
      DST->PUTPIXEL(x, y, uint32_t(REALTOVIDEO(REALHSV(std::fmod(turned, 360.0), s, v))));
    }
  DST->UNLOCKASM();
}

// The variants are painted only where they are drawn (refresh_ship_hues) and
// only when their turn has changed since they were last painted: while the
// enemies are frozen, or while no ship uses them, nothing is recoloured.
void SETSPRITESCOLOR() {
  if (FREEZEMODE != 1) SPRITESCOLORA += 3;
  for (MZINTEGER j = 0; j < kVariants; ++j) variant_hues[j].wanted = 60 * (j / 2) + SPRITESCOLORA;
}

void refresh_ship_hues(MZINTEGER FIRST, MZINTEGER LAST) {
  for (MZINTEGER slot = std::max(FIRST, kFirstVariant); slot <= std::min(LAST, kFirstVariant + kVariants - 1);
       ++slot) {
    VariantHue& v = variant_hues[slot - kFirstVariant];
    if (v.wanted == kNoTurn || v.wanted == v.painted) continue;
    const MZINTEGER ship = (slot - kFirstVariant) % 2;
    TIMAGE* base = SPRITEP[ship == 0 ? kShipA : kShipB];
    if (base && SPRITEP[slot]) base->PASTE(SPRITEP[slot], 0, 0);
    turn_ship_variant(SPRITEP[slot], ship, v.wanted);
    v.painted = v.wanted;
  }
}

void RANDOMIZESPRITESCOLOR() {
  for (MZINTEGER i = 0; i < 6; ++i) {
    replace_with_copy(901 + 2 * i, kShipA);
    replace_with_copy(902 + 2 * i, kShipB);
  }
  for (VariantHue& v : variant_hues) v.painted = kNoTurn;  // fresh copies of the ships
  SETSPRITESCOLOR();
  HUEPAINTSPRITE(SPRITEP[16], 30);
  HUEPAINTSPRITE(SPRITEP[25], 30);
  paint_range(4, 15, 30);
  paint_range(162, 173, 30);
  paint_range(64, 66, 30);
  for (MZINTEGER k = 0; k < 6; ++k) {
    const MZINTEGER hue = 60 * k;
    paint_range(1001 + 2 * k, 1002 + 2 * k, hue);
    paint_range(1013 + 12 * k, 1024 + 12 * k, hue);
    paint_range(1085 + 12 * k, 1096 + 12 * k, hue);
    paint_range(1157 + 3 * k, 1159 + 3 * k, hue);
  }
}
