// Sprite hue variants: the six colour sets of blocks, debris and dust, and the colour-cycling ships.
#include "brellies/rules/bhues.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "brellies/core/bkinds.h"
#include "brellies/core/bpickupkinds.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/core/breset.h"
#include "brellies/core/btilekinds.h"
#include "brellies/files/bsprites.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mem.h"
#include "quelso2/qcolour.h"
#include "quelso2/qeffects.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

MZINTEGER SPRITESCOLORA = 0;

namespace {

constexpr MZINTEGER kNoTurn = INT32_MIN;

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

void replace_with_copy(MZINTEGER slot, MZINTEGER source) {
  delete SPRITEP[slot];
  SPRITEP[slot] = SPRITEP[source] ? TIMAGE::DUPLICATE(SPRITEP[source]) : nullptr;
}

// Turns the COUNT images from slot FIRST on by HUE.
void paint_set(MZINTEGER first, MZINTEGER count, MZINTEGER hue) {
  for (MZINTEGER k = first; k < first + count; ++k) HUEPAINTSPRITE(SPRITEP[k], hue);
}

}  // namespace

std::vector<ShipVariant> hue_variants(std::span<const ShipKind> rows) {
  std::vector<ShipVariant> v;
  MZINTEGER images = 0;
  for (const ShipKind& s : rows) {
    if (s.start.hues <= 0) continue;
    const MZINTEGER count = s.last - s.kind + 1;
    for (MZINTEGER h = 0; h < s.start.hues; ++h)
      for (MZINTEGER i = 0; i < count; ++i)
        v.push_back({s.images.variants + i + count * h, s.kind + i, 360 / s.start.hues * h, images + i});
    images += count;
  }
  return v;
}

ShipHues::ShipHues(std::span<const ShipKind> rows) : variants_(hue_variants(rows)) {
  if (!variants_.empty()) {
    const auto [low, high] = std::minmax_element(variants_.begin(), variants_.end(),
                                                 [](const ShipVariant& a, const ShipVariant& b) { return a.slot < b.slot; });
    first_slot_ = low->slot;
    at_slot_.assign(size_t(high->slot - low->slot + 1), -1);
    for (size_t j = 0; j < variants_.size(); ++j) at_slot_[size_t(variants_[j].slot - first_slot_)] = int32_t(j);
  }
  reset();
}

void ShipHues::reset() {
  hues_.assign(variants_.size(), VariantHue{});
  std::vector<TurnedShip>(variants_.empty() ? 0 : size_t(variants_.back().image + 1) * 360).swap(turned_);
}

void ShipHues::copy() {
  for (const ShipVariant& v : variants_) replace_with_copy(v.slot, v.source);
  for (VariantHue& h : hues_) h.painted = kNoTurn;  // fresh copies of the ships
}

void ShipHues::cycle(MZINTEGER turn) {
  for (size_t j = 0; j < variants_.size(); ++j) hues_[j].wanted = variants_[j].turn + turn;
}

// Kept out of line: every ship drawn looks at its slot, few are repainted.
__attribute__((noinline)) void ShipHues::repaint(size_t j) {
  const ShipVariant& s = variants_[j];
  VariantHue& v = hues_[j];
  TIMAGE* base = SPRITEP[s.source];
  if (base && SPRITEP[s.slot]) base->PASTE(SPRITEP[s.slot], 0, 0);
  turn(SPRITEP[s.slot], s.image, v.wanted);
  v.painted = v.wanted;
}

// HUEROTATESPRITE(DST, HUE) for a variant of ship image SHIP (a ShipVariant's image), from the
// turns kept.
void ShipHues::turn(TIMAGE* dst, MZINTEGER ship, MZINTEGER hue) {
  if (!dst || hue < 0 || !whole_image(dst)) {
    HUEROTATESPRITE(dst, hue);
    return;
  }
  TurnedShip& t = turned_[size_t(ship * 360 + hue % 360)];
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

namespace {

ShipHues game_ship_hues(kShipKinds);

void reset_ship_hues() { game_ship_hues.reset(); }
const UnitReset hues_teardown(brellies_units(), reset_ship_hues);
const UnitState hues_state(brellies_units(), SPRITESCOLORA);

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
  game_ship_hues.cycle(SPRITESCOLORA);
}

void refresh_ship_hues(MZINTEGER FIRST, MZINTEGER LAST) { game_ship_hues.refresh(FIRST, LAST); }

void RANDOMIZESPRITESCOLOR() {
  game_ship_hues.copy();
  SETSPRITESCOLOR();
  const TileKind& gloss = *tile_kind(TILE_GLOSS_BLOCK);
  const TileKind& pillow = *tile_kind(TILE_PILLOW_BLOCK);
  HUEPAINTSPRITE(SPRITEP[TILE_GLOSS_BLOCK], 30);
  HUEPAINTSPRITE(SPRITEP[TILE_PILLOW_BLOCK], 30);
  paint_set(KIND_DEBRIS_SETS[pillow.debris], KIND_DEBRIS_PIECES, 30);
  paint_set(KIND_DEBRIS_SETS[gloss.debris], KIND_DEBRIS_PIECES, 30);
  paint_set(KIND_DUST_SETS[gloss.dust], KIND_DUST_FRAMES, 30);
  // Hue k: the gloss and the pillow block, their debris sets and their dust set.
  for (MZINTEGER k = 0; k < KIND_RECOLOURED_DUST_SETS; ++k) {
    const MZINTEGER hue = 60 * k;
    paint_set(TILE_COLOURED_FIRST + 2 * k, 2, hue);
    paint_set(KIND_RECOLOURED_DEBRIS + KIND_DEBRIS_PIECES * k, KIND_DEBRIS_PIECES, hue);
    paint_set(KIND_RECOLOURED_GLOSS_DEBRIS + KIND_DEBRIS_PIECES * k, KIND_DEBRIS_PIECES, hue);
    paint_set(KIND_RECOLOURED_DUST + KIND_DUST_FRAMES * k, KIND_DUST_FRAMES, hue);
  }
}
