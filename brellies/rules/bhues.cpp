// Sprite hue variants: the six colour sets of blocks, debris and dust, and the colour-cycling ships.
#include "brellies/rules/bhues.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "brellies/objects/bpickups.h"
#include "brellies/core/breset.h"
#include "brellies/files/bsprites.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qcolour.h"
#include "quelso2/qeffects.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

MZINTEGER SPRITESCOLORA = 0;

namespace {

constexpr MZINTEGER kShipA = 139, kShipB = 140, kFirstVariant = 901, kVariants = 12;
constexpr MZINTEGER kNoTurn = INT32_MIN;

// Each variant slot's colour: the hue turn the colour cycle last asked for and
// the one its pixels hold (kNoTurn: not asked, or not painted from the ships).
// A slot is repainted when it is about to be drawn and the two differ.
struct VariantHue {
  MZINTEGER wanted = kNoTurn, painted = kNoTurn;
};
VariantHue variant_hues[kVariants];

const UnitState hues_state(brellies_units(), SPRITESCOLORA, variant_hues);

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
    TIMAGE* base = SPRITEP[(slot - kFirstVariant) % 2 == 0 ? kShipA : kShipB];
    if (base && SPRITEP[slot]) base->PASTE(SPRITEP[slot], 0, 0);
    HUEROTATESPRITE(SPRITEP[slot], v.wanted);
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
