// The ship kinds in one table, a row a kind: its images, movement, set-up, arrival sound and volume, legend character, palette place, column wave and what a shot's hit on it leaves.
// To add a kind of an existing family: give its images free slots (none slot_use in bkinds.h
// names, a diving ship's tilts from kind - 5 to kind + 5 included) and its row below, with a free
// legend character and palette place, and a wave number after the last if the waves send it; a
// row with hues gives its first hue variant too, the first of (last - kind + 1) * hues free slots
// from KIND_HUE_VARIANTS_FIRST to KIND_HUE_VARIANTS_LAST (the game copies and colours them). Its
// images are its own drawing, by its kind, in content/game_sprites.cpp (kShipArt). A palette place
// that makes a column longer or adds one changes the palette's size, which the editor's palette
// test writes out. The build checks the rest.
#pragma once

#include <cstddef>
#include <span>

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

// Where a ship is made and what it starts with; its speed factor BITA is SHIPSPEED.
struct ShipStart {
  MZINTEGER x = 0, y = 0;         // its place from the top-left corner of its cell
  double xv = 0, zv = 0;          // BITXV and BITZV
  bool random_slide = false;      // BITZV drawn instead, from -0.1 to 0.1 in steps of 1/300
  MZINTEGER hues = 0;             // BITAV drawn below this: the hue variant it is drawn in; 0 none
};

// The images a ship's motion turns it through: a diving ship tilts about its kind, a tumbling one
// turns through kind to last, the others face left or right.
struct ShipImages {
  MZINTEGER left = 0, right = 0;  // the first image facing left and facing right
  MZINTEGER turn = 1;             // images a side, one drawn each frame when more than one
  MZINTEGER variants = 0;         // the first hue variant of kind to last (hues > 0), hue by hue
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
  ShipStart start = {};
  ShipImages images = {};
  MZINTEGER wave = 0;  // the extra games' column wave that sends it, from 1 without gaps; 0 none
};

// Every ship kind a cell or the extra games send; the extra games' random draw picks a row.
inline constexpr ShipKind kShipKinds[] = {
    {.kind = KIND_SHIP, .last = KIND_SHIP, .name = "diving ship", .family = ShipFamily::Diving,
     .sound = DIVINGSHIPSOUND, .volume = 50, .legend = 'd', .palette = {0, 3}, .shot = {-10, -10, 15, 15, 2},
     .start = {.x = 5, .y = -5, .xv = 10.0}, .wave = 1},
    {.kind = KIND_SHIPS3_FIRST, .last = KIND_SHIPS3_LAST, .name = "tumbling ship", .family = ShipFamily::Tumbling,
     .sound = TUMBLINGSHIPSOUND, .volume = 60, .legend = 't', .palette = {0, 2}, .shot = {-10, -17, 15, 8, 1},
     .start = {.x = 5, .y = 2, .zv = 1.0}, .wave = 2},
    {.kind = KIND_SHIPS2_FIRST, .last = KIND_HUNTER - 1, .name = "drifting ship", .family = ShipFamily::Drifting,
     .sound = DRIFTINGSHIPSOUND, .volume = 60, .legend = 'w', .palette = {0, 1}, .shot = {-17, -18, 8, 7, 3},
     .start = {.x = 12, .y = 3, .random_slide = true, .hues = 6},
     .images = {.left = KIND_SHIPS2_FIRST, .right = KIND_SHIPS2_FIRST + 1, .variants = KIND_SHIP_HUE_VARIANTS},
     .wave = 3},
    {.kind = KIND_HUNTER, .last = KIND_SHIPS2_LAST, .name = "hunting ship", .family = ShipFamily::Hunting,
     .sound = HUNTINGSHIPSOUND, .volume = 60, .legend = 'u', .palette = {0, 0}, .shot = {-14, -17, 11, 8, 4},
     .start = {.x = 12, .y = 3, .random_slide = true},
     .images = {.left = KIND_HUNTER, .right = KIND_HUNTER + 2, .turn = 2}, .wave = 4},
};
static_assert(kind_rows::accepted<kind_rows::row_fault(kShipKinds)>::value);

namespace ship_table {

// A diving ship tilts through the images from its kind - kDiveTilt to its kind + kDiveTilt.
constexpr MZINTEGER kDiveTilt = 5;

// The runs of slots a row draws from: kind to last, a diving row's tilt images, the images it
// faces left and right by, and its hue variants (kind to last in each hue).
struct RowSlots {
  SlotRange runs[4] = {};
  size_t images = 0;          // runs[0 .. images): images of the sheet
  SlotRange variants = {};    // the hue variants; first > last for none
};
constexpr RowSlots row_slots(const ShipKind& s) {
  RowSlots r;
  r.runs[r.images++] = {s.kind, s.last};
  if (s.family == ShipFamily::Diving) r.runs[r.images++] = {s.kind - kDiveTilt, s.kind + kDiveTilt};
  if (s.images.left != 0 || s.images.right != 0) {
    r.runs[r.images++] = {s.images.left, s.images.left + s.images.turn - 1};
    r.runs[r.images++] = {s.images.right, s.images.right + s.images.turn - 1};
  }
  r.variants = s.start.hues > 0
                   ? SlotRange{s.images.variants, s.images.variants + (s.last - s.kind + 1) * s.start.hues - 1}
                   : SlotRange{1, 0};
  return r;
}

// Every slot a row draws from has no other use of the sheet's and no other row's: its images
// no use slot_use names, its hue variants inside the hue variant slots.
constexpr kind_rows::Fault slot_fault(std::span<const ShipKind> rows) {
  for (const ShipKind& s : rows) {
    if (s.last < s.kind) return "a ship row whose last image comes before its kind";
    if (s.images.turn < 1) return "a ship row that turns through no image a side";
    const RowSlots r = row_slots(s);
    for (size_t i = 0; i < r.images; ++i)
      for (MZINTEGER k = r.runs[i].first; k <= r.runs[i].last; ++k) switch (slot_use(k)) {
          case SlotUse::None: break;
          case SlotUse::Pickup: return "a ship image on a pickup's slot";
          case SlotUse::Tile: return "a ship image on a tile's slot";
          case SlotUse::Particle: return "a ship image on a particle's slot";
          case SlotUse::Fixed: return "a ship image on a fixed image's slot";
          case SlotUse::HueVariant:
          case SlotUse::Recoloured: return "a ship image on a slot filled at run time";
        }
    if (s.start.hues > 0 && !(r.variants.first >= KIND_HUE_VARIANTS_FIRST && r.variants.last <= KIND_HUE_VARIANTS_LAST))
      return "a ship row's hue variants outside the hue variant slots";
    for (const ShipKind& t : rows) {
      if (&s == &t) continue;
      const RowSlots o = row_slots(t);
      for (size_t i = 0; i < r.images; ++i)
        for (size_t j = 0; j < o.images; ++j)
          if (runs_overlap(r.runs[i], o.runs[j])) return "two ship rows on one image";
      if (runs_overlap(r.variants, o.variants)) return "two ship rows on one hue variant";
    }
  }
  return nullptr;
}
static_assert(kind_rows::accepted<slot_fault(kShipKinds)>::value);

}  // namespace ship_table

// The row a cell or a wave sends KIND by; nullptr for any other value.
constexpr const ShipKind* ship_row(MZINTEGER k) { return kind_rows::find(kShipKinds, k); }
// The row of the family KIND belongs to; nullptr for a kind that is no ship.
constexpr const ShipKind* ship_family_row(MZINTEGER k) {
  for (const ShipKind& s : kShipKinds)
    if (k >= s.kind && k <= s.last) return &s;
  return nullptr;
}
constexpr bool ship_kind(MZINTEGER k) { return ship_family_row(k) != nullptr; }

namespace ship_table {

// The number of column waves: the highest wave a row names.
constexpr MZINTEGER wave_count() {
  MZINTEGER n = 0;
  for (const ShipKind& s : kShipKinds) n = s.wave > n ? s.wave : n;
  return n;
}

// Every wave from 1 to the last a row names sends one row.
constexpr kind_rows::Fault wave_fault(std::span<const ShipKind> rows) {
  MZINTEGER last = 0;
  for (const ShipKind& s : rows) {
    if (s.wave < 0) return "a ship row with a negative column wave";
    last = s.wave > last ? s.wave : last;
  }
  for (MZINTEGER w = 1; w <= last; ++w) {
    MZINTEGER sent = 0;
    for (const ShipKind& s : rows) sent += s.wave == w ? 1 : 0;
    if (sent == 0) return "a column wave that sends no ship";
    if (sent > 1) return "a column wave that sends two ships";
  }
  return nullptr;
}
static_assert(kind_rows::accepted<wave_fault(kShipKinds)>::value);

}  // namespace ship_table

// The row column wave WAVE sends; nullptr for none.
constexpr const ShipKind* wave_ship(MZINTEGER wave) {
  if (wave <= 0) return nullptr;
  for (const ShipKind& s : kShipKinds)
    if (s.wave == wave) return &s;
  return nullptr;
}
