// Sprite hue variants: the six colour sets of blocks, debris and dust, and the colour-cycling ships.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <span>
#include <vector>

#include "brellies/core/bkinds.h"
#include "brellies/core/bshipkinds.h"
#include "mz8suite/mz8types.h"

class TIMAGE;

// The ship colour cycle's hue offset in degrees.
extern MZINTEGER SPRITESCOLORA;

// Copies each ship row's images into its hue variant slots, runs the ship colour cycle once and
// paints the sheet's blocks, debris and dust (hue 30) and the six sets (hue 60 k).
void RANDOMIZESPRITESCOLOR();
// Turns the hue of every pixel of DST by HUE degrees (any value).
void HUEROTATESPRITE(TIMAGE* DST, MZINTEGER HUE);
// The ship colour cycle: unless enemies are frozen, SPRITESCOLORA + 3; then each
// ship row's variants of hue i (of its hues) are to be repainted from its images
// and turned by 360 / hues * i + SPRITESCOLORA. The repainting is left to
// refresh_ship_hues.
void SETSPRITESCOLOR();
// Brings the variant slots FIRST to LAST to the colours the last SETSPRITESCOLOR
// asked for, repainting only those whose turn has changed since their last
// painting. Whoever draws a variant calls it first.
void refresh_ship_hues(MZINTEGER FIRST = KIND_HUE_VARIANTS_FIRST, MZINTEGER LAST = KIND_HUE_VARIANTS_LAST);

// A ship hue variant: for each row with hues, its images kind to last in each hue in turn
// (bshipkinds.h), the hues 360 / hues degrees apart.
struct ShipVariant {
  MZINTEGER slot = 0, source = 0;  // the variant's slot and the ship image it is a copy of
  MZINTEGER turn = 0;              // its hue's turn in degrees, before the colour cycle's
  MZINTEGER image = 0;             // the source's place among the images of the rows with hues
};
// The hue variants of ROWS, slot by slot.
std::vector<ShipVariant> hue_variants(std::span<const ShipKind> rows);

// The hue variants of a table of ship rows and their colours: the game's are those of
// kShipKinds, which the functions above drive.
class ShipHues {
 public:
  explicit ShipHues(std::span<const ShipKind> rows);
  // No variant asked for or painted, no turn kept.
  void reset();
  // Each variant a fresh copy of its ship image.
  void copy();
  // Each variant is to be turned by its hue's turn plus TURN.
  void cycle(MZINTEGER turn);
  // The variants in slots FIRST to LAST repainted whose turn asked for is not the one painted.
  void refresh(MZINTEGER first, MZINTEGER last);

 private:
  // Each variant slot's colour: the hue turn the colour cycle last asked for and the one its
  // pixels hold (INT32_MIN: not asked, or not painted from the ships). A slot is repainted when
  // it is about to be drawn and the two differ.
  struct VariantHue {
    MZINTEGER wanted = INT32_MIN, painted = INT32_MIN;
  };
  // The colour cycle's turns, each worked out once: a turn of H >= 0 degrees paints what a turn
  // of H mod 360 paints, as a pixel's new hue is H plus its own hue cut to whole degrees, and that
  // hue (a 255th of 60 degrees times a whole number, from 0 to 360) never lies so close below a
  // whole degree that adding whole turns moves the cut. For each ship image and whole degree, the
  // pixels a turn was asked to paint and the pixels it painted, with the pixel format they were
  // painted in; a slot whose pixels are the same in the same format takes the painted ones.
  struct TurnedShip {
    std::vector<uint8_t> from, to;
    uint32_t format[9] = {};
  };
  void turn(TIMAGE* dst, MZINTEGER ship, MZINTEGER hue);
  // Variant J painted from its ship image in the turn asked for.
  void repaint(size_t j);

  std::vector<ShipVariant> variants_;
  std::vector<VariantHue> hues_;
  // Each slot's variant from the lowest variant slot on, by its place in variants_ (-1: none), so that
  // a slot drawn finds its variant at once.
  MZINTEGER first_slot_ = 0;
  std::vector<int32_t> at_slot_;
  std::vector<TurnedShip> turned_;  // by ship image, then degree
};

// Inline: each ship drawn in a hue looks at its one slot, and the look is most of what that costs.
inline void ShipHues::refresh(MZINTEGER first, MZINTEGER last) {
  const MZINTEGER from = std::max(first, first_slot_), to = std::min(last, first_slot_ + MZINTEGER(at_slot_.size()) - 1);
  for (MZINTEGER slot = from; slot <= to; ++slot) {
    const int32_t j = at_slot_[size_t(slot - first_slot_)];
    if (j < 0) continue;
    const VariantHue& v = hues_[size_t(j)];
    if (v.wanted != INT32_MIN && v.wanted != v.painted) repaint(size_t(j));
  }
}
