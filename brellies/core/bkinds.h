// The object kinds the game's rules name, by name (a kind is also its image's slot in the sprite table).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "brellies/core/bkindrows.h"
#include "mz8suite/mz8types.h"

// The empty cell of every layer: its image is a blank pixel the sprite table's load makes, not the sheet's.
constexpr MZINTEGER KIND_EMPTY_CELL = 0;

// The balls: plain, with heat, explosive, and with both; the spare-life icon of the extra games.
constexpr MZINTEGER KIND_BALL = 2, KIND_BALL_HOT = 1, KIND_BALL_EXPLOSIVE = 3, KIND_BALL_HOT_EXPLOSIVE = 33;
constexpr MZINTEGER KIND_SPARE_LIFE = 32;
// The ground along the play screen's foot, its two ends and its middle; the hoop's back and front.
constexpr MZINTEGER KIND_GROUND_LEFT = 35, KIND_GROUND_RIGHT = 36, KIND_GROUND_MIDDLE = 37;
constexpr MZINTEGER KIND_HOOP_BACK = 38, KIND_HOOP_FRONT = 39;

// The player's shots: a laser, a gun shot under the sight, a missile drawn through its 4 frames.
constexpr MZINTEGER KIND_LASER = 63;
constexpr MZINTEGER KIND_GUN_SHOT = 119;
constexpr MZINTEGER KIND_MISSILE = 130, KIND_MISSILE_LAST = 133;

// The paddle's image at width 80 and at width 120, and the missile launcher drawn on it while
// missiles are on.
constexpr MZINTEGER KIND_PADDLE = 102, KIND_PADDLE_WIDE = 126, KIND_MISSILE_LAUNCHER = 134;
// The gun sight steered in the two shooting extras; its image's size is the sight's.
constexpr MZINTEGER GUNSIGHTKIND = 34;

// A floating text: the points just scored or the name of the pickup just caught.
constexpr MZINTEGER KIND_FLOATING_TEXT = 70;

// The explosion: made as its first frame, drawn through its 12 frames.
constexpr MZINTEGER KIND_EXPLOSION = 73;
constexpr MZINTEGER KIND_EXPLOSION_LAST = KIND_EXPLOSION + 11;
constexpr MZINTEGER KIND_EXPLOSION_FRAMES = 12;

// The ships: the lone ship and the families that follow their first kind; their facts stand in
// the table of bshipkinds.h.
constexpr MZINTEGER KIND_SHIP = 57;
constexpr MZINTEGER KIND_SHIPS2_FIRST = 139, KIND_SHIPS2_LAST = 144;
constexpr MZINTEGER KIND_SHIPS3_FIRST = 152, KIND_SHIPS3_LAST = 161;
// The second family's first kinds drift; the hunters from here to KIND_SHIPS2_LAST hunt the paddle.
constexpr MZINTEGER KIND_HUNTER = 141;
// The drifting ships' images recoloured, two a hue, made at run time after the sheet's slots.
constexpr MZINTEGER KIND_SHIP_HUE_VARIANTS = 901;
// The slots the ship rows' hue variants take: each row with hues its own run of them.
constexpr MZINTEGER KIND_HUE_VARIANTS_FIRST = 901, KIND_HUE_VARIANTS_LAST = 1000;

// The ducks of the Duck Shooting Range: rows 1 and 2 count as enemies; row 3 is made as
// a row-1 duck. A shot duck turns into its shot image (123 or 124) and flies on.
constexpr MZINTEGER KIND_DUCK_ROW1 = 121, KIND_DUCK_ROW2 = 122, KIND_DUCK_ROW3 = 123;
constexpr MZINTEGER KIND_DUCK_SHOT = 123, KIND_DUCK_SHOT_LAST = 124;

// The level editor's mark for a tile it does not know.
constexpr MZINTEGER KIND_BAD_TILE_MARK = 135;

// A run of sprite slots, first to last.
struct SlotRange {
  MZINTEGER first = 0, last = 0;
};
constexpr bool in_slots(std::span<const SlotRange> ranges, MZINTEGER k) {
  for (const SlotRange& r : ranges)
    if (k >= r.first && k <= r.last) return true;
  return false;
}
// Whether runs A and B share a slot; a run whose first comes after its last holds none.
constexpr bool runs_overlap(const SlotRange& a, const SlotRange& b) {
  return a.first <= a.last && b.first <= b.last && a.first <= b.last && b.first <= a.last;
}

// The particles' images in the sheet: the first of each dust set's frames and of each debris
// set's pieces, by set number (the recoloured sets follow the sheet's slots).
constexpr MZINTEGER KIND_DUST_SETS[] = {64, 67, 136, 98, 127, 146, 149};
constexpr MZINTEGER KIND_DUST_FRAMES = 3;
constexpr MZINTEGER KIND_DEBRIS_SETS[] = {162, 4, 40};
constexpr MZINTEGER KIND_DEBRIS_PIECES = 12;
// The recoloured copies made at run time after the sheet's slots: the coloured blocks' debris,
// 12 sets of 12 pieces (the gloss and the pillow block's shards in six hues), and their dust,
// 6 sets of 3 frames.
constexpr MZINTEGER KIND_RECOLOURED_DEBRIS = 1013, KIND_RECOLOURED_DEBRIS_SETS = 12;
// The pillow block's shards take the first six debris sets, a set a hue; the gloss block's follow from here.
constexpr MZINTEGER KIND_RECOLOURED_GLOSS_DEBRIS = KIND_RECOLOURED_DEBRIS + KIND_RECOLOURED_DEBRIS_SETS / 2 * KIND_DEBRIS_PIECES;
constexpr MZINTEGER KIND_RECOLOURED_DUST = 1157, KIND_RECOLOURED_DUST_SETS = 6;
constexpr MZINTEGER KIND_RECOLOURED_LAST = KIND_RECOLOURED_DUST + KIND_RECOLOURED_DUST_SETS * KIND_DUST_FRAMES - 1;
// Whether SET names a debris set: a set of the sheet by number, or a recoloured set by its first piece.
constexpr bool debris_set(MZINTEGER set) {
  if (set >= 0 && set < MZINTEGER(std::size(KIND_DEBRIS_SETS))) return true;
  return set >= KIND_RECOLOURED_DEBRIS && set < KIND_RECOLOURED_DUST &&
         (set - KIND_RECOLOURED_DEBRIS) % KIND_DEBRIS_PIECES == 0;
}
// Whether SET names a dust set: a set of the sheet by number, or a recoloured set by its first frame.
constexpr bool dust_set(MZINTEGER set) {
  if (set >= 0 && set < MZINTEGER(std::size(KIND_DUST_SETS))) return true;
  return set >= KIND_RECOLOURED_DUST && set <= KIND_RECOLOURED_LAST && (set - KIND_RECOLOURED_DUST) % KIND_DUST_FRAMES == 0;
}
// The particle images of the sheet: each dust set's frames and each debris set's pieces.
constexpr auto kParticleSlots = [] {
  std::array<SlotRange, std::size(KIND_DUST_SETS) + std::size(KIND_DEBRIS_SETS)> runs{};
  size_t n = 0;
  for (MZINTEGER first : KIND_DUST_SETS) runs[n++] = {first, first + KIND_DUST_FRAMES - 1};
  for (MZINTEGER first : KIND_DEBRIS_SETS) runs[n++] = {first, first + KIND_DEBRIS_PIECES - 1};
  return runs;
}();
// Whether slot K holds a particle image of the sheet.
constexpr bool particle_slot(MZINTEGER k) { return in_slots(kParticleSlots, k); }

// The falling pickups: the power-ups and points from KIND_PICKUP_FIRST, the keys from KIND_PICKUP2_FIRST and
// after them images caught without effect; their facts stand in the table of bpickupkinds.h.
constexpr MZINTEGER KIND_PICKUP_FIRST = 85, KIND_PICKUP_LAST = 97;
constexpr MZINTEGER KIND_POINTS = 85, KIND_MULTIBALL = 86, KIND_SIZE_UP = 87, KIND_HEAT = 88,
                    KIND_INSTANT_DEATH = 89, KIND_SAFETY = 90, KIND_FREEZE_ENEMIES = 91, KIND_MISSILES = 92,
                    KIND_RAPID_FIRE = 93, KIND_EXTRA_LIFE = 94, KIND_RANDOM_PICKUP = 95, KIND_EXPLOSIVES = 96,
                    KIND_BIG_POINTS = 97;
constexpr MZINTEGER KIND_RED_KEY = 190, KIND_GREEN_KEY = 191, KIND_BLUE_KEY = 192;
constexpr MZINTEGER KIND_PICKUP2_FIRST = 190, KIND_PICKUP2_LAST = 205;
// The slots that fall as pickups; every row of the pickup table lies in them.
constexpr SlotRange kPickupSlots[] = {{KIND_PICKUP_FIRST, KIND_PICKUP_LAST}, {KIND_PICKUP2_FIRST, KIND_PICKUP2_LAST}};
constexpr bool pickup_kind(MZINTEGER k) { return in_slots(kPickupSlots, k); }

// The tile kinds (the value of a cell of SPOT); their facts stand in the table of btilekinds.h.
// The plain blocks: the gloss and the pillow block are drawn in the level's hue.
constexpr MZINTEGER TILE_GLOSS_BLOCK = 16, TILE_BLUE_BLOCK = 17, TILE_GREEN_BLOCK = 20, TILE_PURPLE_BLOCK = 21,
                    TILE_PILLOW_BLOCK = 25, TILE_GLASS_BLOCK = 26, TILE_GOLD_BLOCK = 103;
constexpr MZINTEGER TILE_SOLID = 18, TILE_SOLID_DAMAGED1 = 30, TILE_SOLID_DAMAGED2 = 31;
constexpr MZINTEGER TILE_HAZARD = 19;
constexpr MZINTEGER TILE_BOMB = 107;
constexpr MZINTEGER TILE_THREE_HIT1 = 104, TILE_THREE_HIT2 = 105, TILE_THREE_HIT3 = 106;
constexpr MZINTEGER TILE_BELL1 = 108, TILE_BELL2 = 109, TILE_BELL3 = 110;
constexpr MZINTEGER TILE_TRAFFIC_LIGHT1 = 22, TILE_TRAFFIC_LIGHT2 = 23, TILE_TRAFFIC_LIGHT3 = 24;
constexpr MZINTEGER TILE_BROWN_SWITCH1 = 111, TILE_BROWN_SWITCH2 = 112, TILE_BROWN_SWITCH3 = 113;
// Detonator N explodes every charge N.
constexpr MZINTEGER TILE_DETONATOR1 = 27, TILE_DETONATOR2 = 28, TILE_DETONATOR3 = 29;
constexpr MZINTEGER TILE_CHARGE1 = 114, TILE_CHARGE2 = 115, TILE_CHARGE3 = 116;
constexpr MZINTEGER TILE_RED_LOCK = 174, TILE_GREEN_LOCK = 175, TILE_BLUE_LOCK = 176;
constexpr MZINTEGER TILE_COLOURED_FIRST = 1001, TILE_COLOURED_LAST = 1012;
// The slots of the tile kinds; every row of the tile table but the empty cell lies in them.
constexpr SlotRange kTileSlots[] = {{16, 31}, {103, 118}, {174, 189}, {TILE_COLOURED_FIRST, TILE_COLOURED_LAST}};

// The fixed images, each by its name above: the empty cell's, the balls and the spare-life icon, the sight, the
// ground and the hoop, the laser, the floating text, the explosion's frames, the paddle at both
// widths, the gun shot, the ducks, the missiles' frames and their launcher, the editor's bad-tile mark.
constexpr SlotRange kFixedSlots[] = {{KIND_EMPTY_CELL, KIND_EMPTY_CELL},
                                     {KIND_BALL_HOT, KIND_BALL_EXPLOSIVE},
                                     {KIND_SPARE_LIFE, KIND_BALL_HOT_EXPLOSIVE},
                                     {GUNSIGHTKIND, GUNSIGHTKIND},
                                     {KIND_GROUND_LEFT, KIND_HOOP_FRONT},
                                     {KIND_LASER, KIND_LASER},
                                     {KIND_FLOATING_TEXT, KIND_FLOATING_TEXT},
                                     {KIND_EXPLOSION, KIND_EXPLOSION_LAST},
                                     {KIND_PADDLE, KIND_PADDLE},
                                     {KIND_GUN_SHOT, KIND_GUN_SHOT},
                                     {KIND_DUCK_ROW1, KIND_DUCK_SHOT_LAST},
                                     {KIND_PADDLE_WIDE, KIND_PADDLE_WIDE},
                                     {KIND_MISSILE, KIND_MISSILE_LAST},
                                     {KIND_MISSILE_LAUNCHER, KIND_MISSILE_LAUNCHER},
                                     {KIND_BAD_TILE_MARK, KIND_BAD_TILE_MARK}};
// The slots filled at run time: the ship rows' hue variants and the recoloured debris and dust
// (the coloured blocks, recoloured too, are tile slots).
constexpr SlotRange kHueVariantSlots[] = {{KIND_HUE_VARIANTS_FIRST, KIND_HUE_VARIANTS_LAST}};
constexpr SlotRange kRecolouredSlots[] = {{KIND_RECOLOURED_DEBRIS, KIND_RECOLOURED_LAST}};

// The uses of the sprite sheet's slots named above; a ship row's images take slots of none.
enum class SlotUse : uint8_t { None, Pickup, Tile, Particle, Fixed, HueVariant, Recoloured };
// The slots of each use, in SlotUse's order from Pickup.
constexpr std::span<const SlotRange> kSlotUses[] = {kPickupSlots,     kTileSlots,      kParticleSlots,
                                                    kFixedSlots,      kHueVariantSlots, kRecolouredSlots};
constexpr SlotUse slot_use(MZINTEGER k) {
  for (size_t u = 0; u < std::size(kSlotUses); ++u)
    if (in_slots(kSlotUses[u], k)) return SlotUse(u + 1);
  return SlotUse::None;
}

// No slot has two of the USES.
constexpr kind_rows::Fault slot_use_fault(std::span<const std::span<const SlotRange>> uses) {
  for (size_t u = 0; u < uses.size(); ++u)
    for (size_t v = 0; v < u; ++v)
      for (const SlotRange& a : uses[u])
        for (const SlotRange& b : uses[v])
          if (runs_overlap(a, b)) return "a sprite slot given to two uses";
  return nullptr;
}
static_assert(kind_rows::accepted<slot_use_fault(kSlotUses)>::value);
