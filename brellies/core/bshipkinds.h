// The ship kinds in one table, a row a family: its kinds, movement, arrival sound and volume, legend character, palette place and what a shot's hit on it leaves.
#pragma once

#include <cstddef>

#include "brellies/core/bkindrows.h"
#include "brellies/core/bkinds.h"
#include "brellies/core/bsounds.h"
#include "mz8suite/mz8types.h"

// How a family moves (the ships' update).
enum class ShipFamily : uint8_t { Diving, Drifting, Hunting, Tumbling };

// What a shot's hit on a target leaves: an explosion at its place plus (ex, ey), a floating text
// of VALUE points at its place plus (tx, ty).
struct ShotHit {
  MZINTEGER ex = 0, ey = 0;
  MZINTEGER tx = 0, ty = 0, value = 0;
};

struct ShipKind {
  MZINTEGER kind = 0;  // the kind a SPOT4 cell or a wave sends, its family's first image
  MZINTEGER last = 0;  // the family's last kind (the images it turns through)
  const char* name = "";
  ShipFamily family = ShipFamily::Diving;
  MZINTEGER sound = 0, volume = 0;  // played as it arrives
  char legend = 0;                  // its character in the level source's ship grids
  PalettePlace palette = {};
  ShotHit shot = {};
};

// The four families in the order the extra games' random draw and column waves name them.
inline constexpr ShipKind kShipKinds[] = {
    {.kind = KIND_SHIP, .last = KIND_SHIP, .name = "diving ship", .family = ShipFamily::Diving,
     .sound = DIVINGSHIPSOUND, .volume = 50, .legend = 'd', .palette = {0, 3}, .shot = {-10, -10, 15, 15, 2}},
    {.kind = KIND_SHIPS3_FIRST, .last = KIND_SHIPS3_LAST, .name = "tumbling ship", .family = ShipFamily::Tumbling,
     .sound = TUMBLINGSHIPSOUND, .volume = 60, .legend = 't', .palette = {0, 2}, .shot = {-10, -17, 15, 8, 1}},
    {.kind = KIND_SHIPS2_FIRST, .last = KIND_HUNTER - 1, .name = "drifting ship", .family = ShipFamily::Drifting,
     .sound = DRIFTINGSHIPSOUND, .volume = 60, .legend = 'w', .palette = {0, 1}, .shot = {-17, -18, 8, 7, 3}},
    {.kind = KIND_HUNTER, .last = KIND_SHIPS2_LAST, .name = "hunting ship", .family = ShipFamily::Hunting,
     .sound = HUNTINGSHIPSOUND, .volume = 60, .legend = 'u', .palette = {0, 0}, .shot = {-14, -17, 11, 8, 4}},
};
static_assert(kind_rows::check(kShipKinds));

// The row a cell or a wave sends KIND by; nullptr for any other value.
constexpr const ShipKind* ship_row(MZINTEGER k) { return kind_rows::find(kShipKinds, k); }
// The row of the family KIND belongs to; nullptr for a kind that is no ship.
constexpr const ShipKind* ship_family_row(MZINTEGER k) {
  for (const ShipKind& s : kShipKinds)
    if (k >= s.kind && k <= s.last) return &s;
  return nullptr;
}
constexpr bool ship_kind(MZINTEGER k) { return ship_family_row(k) != nullptr; }
