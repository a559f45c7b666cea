// Sprite hue variants: the six colour sets of blocks, debris and dust, and the colour-cycling ships.
#include "brellies/bhues.h"

#include <cmath>

#include "brellies/bpickups.h"
#include "brellies/breset.h"
#include "brellies/bsprites.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qcolour.h"
#include "quelso2/qeffects.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

// Keeps six hue-turned copies of two ship images in slots 901 to 912 and recolours block, debris
// and dust slots. RANDOMIZESPRITESCOLOR makes the copies and paints the set hues; SETSPRITESCOLOR
// then refreshes the copies in place, with SPRITESCOLORA as their shared, growing angle.
MZINTEGER SPRITESCOLORA = 0;

namespace {

const UnitState hues_state(brellies_units(), SPRITESCOLORA);

constexpr MZINTEGER kShipA = 139, kShipB = 140;

// SLOT must differ from SOURCE, because its old image is deleted before the copy is made; an empty
// source leaves the slot null.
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
      // The angle is cut to whole degrees, then wrapped: HUE 300 with h 90.5 gives 390, then 30.
      const double turned = std::trunc(double(HUE) + h);
      DST->PUTPIXEL(x, y, uint32_t(REALTOVIDEO(REALHSV(std::fmod(turned, 360.0), s, v))));
    }
  DST->UNLOCKASM();
}

void SETSPRITESCOLOR() {
  if (FREEZEMODE != 1) SPRITESCOLORA += 3;
  for (MZINTEGER i = 0; i < 6; ++i) {
    const MZINTEGER a = 901 + 2 * i, b = 902 + 2 * i;
    // The unturned image goes in first, so each call turns from the original hue; otherwise the
    // turns would add up.
    if (SPRITEP[kShipA] && SPRITEP[a]) SPRITEP[kShipA]->PASTE(SPRITEP[a], 0, 0);
    if (SPRITEP[kShipB] && SPRITEP[b]) SPRITEP[kShipB]->PASTE(SPRITEP[b], 0, 0);
    HUEROTATESPRITE(SPRITEP[a], 60 * i + SPRITESCOLORA);
    HUEROTATESPRITE(SPRITEP[b], 60 * i + SPRITESCOLORA);
  }
}

void RANDOMIZESPRITESCOLOR() {
  for (MZINTEGER i = 0; i < 6; ++i) {
    replace_with_copy(901 + 2 * i, kShipA);
    replace_with_copy(902 + 2 * i, kShipB);
  }
  SETSPRITESCOLOR();
  HUEPAINTSPRITE(SPRITEP[16], 30);
  HUEPAINTSPRITE(SPRITEP[25], 30);
  paint_range(4, 15, 30);
  paint_range(162, 173, 30);
  paint_range(64, 66, 30);
  for (MZINTEGER k = 0; k < 6; ++k) {
    const MZINTEGER hue = 60 * k;
    paint_range(1001 + 2 * k, 1002 + 2 * k, hue);
    // Each hue takes 12 slots, so k = 5 ends at 1084 and the next run starts at 1085.
    paint_range(1013 + 12 * k, 1024 + 12 * k, hue);
    paint_range(1085 + 12 * k, 1096 + 12 * k, hue);
    paint_range(1157 + 3 * k, 1159 + 3 * k, hue);
  }
}
