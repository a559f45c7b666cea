// The tile kinds in one table, a row a kind: name, legend character, palette place, drawing, count, solidity, debris, dust, hit sound and response routine.
// To add a kind: a free slot of kTileSlots (bkinds.h) is a spare() row below; replace that row
// with the kind's own, with a free legend character and palette place, and a debris and dust set
// (bkinds.h) or none; draw its image in content/game_sprites.cpp (tile_art); a new response is a
// TileRoutine and its case in the tile rules. A kind with a legend character must stand in some
// campaign level (the campaign data's test). A palette place that makes a column longer or adds
// one changes the palette's size, which the editor's palette test writes out. The build checks the rest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#include "brellies/core/bkindrows.h"
#include "brellies/core/bkinds.h"
#include "mz8suite/mz8types.h"

// The speed-scaled sound a hit without heat makes (the responses play it).
enum class TileSound : uint8_t { None, Hit, Smash, TrafficLight };

// The response a hit runs: plain blocks share one; the others fix their own order of effects.
enum class TileRoutine : uint8_t {
  None,  // a spare slot: drawn, but no rule names it and a hit does nothing
  Empty,
  Block,
  ThreeHit,
  Bell,
  Solid,
  Hazard,
  Bomb,
  TrafficLight,
  BrownSwitch,
  Detonator,
  Charge,
  Lock,
};

struct TileKind {
  MZINTEGER kind = 0;  // the value of a SPOT cell, and the slot of its image
  const char* name = "";
  char legend = 0;  // its character in the level source's tile grids; 0: none
  PalettePlace palette = {};
  bool drawn = true;
  bool to_break = false;  // counted in LEFT: a level is won once none is left
  bool solid = false;
  MZINTEGER debris = -1;  // the debris set a hit makes two pieces of; -1: none
  MZINTEGER dust = -1;    // the dust set of a hit; -1: none (the routine says how much)
  TileSound sound = TileSound::None;
  TileRoutine routine = TileRoutine::None;
};

namespace tile_table {

// A coloured block: its debris and dust are the copies recoloured to its hue.
constexpr TileKind coloured(MZINTEGER kind, const char* name, char legend, PalettePlace place) {
  const MZINTEGER hue = (kind - TILE_COLOURED_FIRST) / 2;
  return {.kind = kind,
          .name = name,
          .legend = legend,
          .palette = place,
          .to_break = true,
          .debris = KIND_RECOLOURED_DEBRIS + KIND_DEBRIS_PIECES * (kind % 2 == 0 ? hue : 6 + hue),
          .dust = KIND_RECOLOURED_DUST + KIND_DUST_FRAMES * hue,
          .sound = TileSound::Hit,
          .routine = TileRoutine::Block};
}

// A slot in the drawn ranges that no rule names.
constexpr TileKind spare(MZINTEGER kind) { return {.kind = kind, .name = "spare slot"}; }

}  // namespace tile_table

// Every kind a cell may hold to any effect; other values are drawn as nothing and do nothing.
inline constexpr TileKind kTileKinds[] = {
    {.kind = KIND_EMPTY_CELL, .name = "empty cell", .drawn = false, .routine = TileRoutine::Empty},
    {.kind = TILE_GLOSS_BLOCK, .name = "gloss block", .legend = 'a', .palette = {1, 0}, .to_break = true,
     .debris = 0, .dust = 0, .sound = TileSound::Hit, .routine = TileRoutine::Block},
    {.kind = TILE_BLUE_BLOCK, .name = "blue block", .legend = 'b', .to_break = true, .dust = 2,
     .sound = TileSound::Hit, .routine = TileRoutine::Block},
    {.kind = TILE_GREEN_BLOCK, .name = "green block", .legend = 'c', .to_break = true, .debris = 2, .dust = 1,
     .sound = TileSound::Hit, .routine = TileRoutine::Block},
    {.kind = TILE_PURPLE_BLOCK, .name = "purple block", .legend = 'd', .to_break = true, .dust = 1,
     .sound = TileSound::Hit, .routine = TileRoutine::Block},
    {.kind = TILE_PILLOW_BLOCK, .name = "pillow block", .legend = 'e', .palette = {1, 1}, .to_break = true,
     .debris = 1, .dust = 0, .sound = TileSound::Hit, .routine = TileRoutine::Block},
    {.kind = TILE_GLASS_BLOCK, .name = "glass block", .legend = 'f', .to_break = true, .sound = TileSound::Hit,
     .routine = TileRoutine::Block},
    {.kind = TILE_GOLD_BLOCK, .name = "gold block", .legend = 'g', .to_break = true, .dust = 5,
     .sound = TileSound::Hit, .routine = TileRoutine::Block},
    tile_table::coloured(TILE_COLOURED_FIRST, "red gloss block", 'A', {1, 2}),
    tile_table::coloured(TILE_COLOURED_FIRST + 1, "red pillow block", 'B', {1, 3}),
    tile_table::coloured(TILE_COLOURED_FIRST + 2, "yellow gloss block", 'C', {1, 4}),
    tile_table::coloured(TILE_COLOURED_FIRST + 3, "yellow pillow block", 'D', {1, 5}),
    tile_table::coloured(TILE_COLOURED_FIRST + 4, "green gloss block", 'E', {1, 6}),
    tile_table::coloured(TILE_COLOURED_FIRST + 5, "green pillow block", 'F', {1, 7}),
    tile_table::coloured(TILE_COLOURED_FIRST + 6, "cyan gloss block", 'G', {2, 0}),
    tile_table::coloured(TILE_COLOURED_FIRST + 7, "cyan pillow block", 'H', {2, 1}),
    tile_table::coloured(TILE_COLOURED_FIRST + 8, "blue gloss block", 'I', {2, 2}),
    tile_table::coloured(TILE_COLOURED_FIRST + 9, "blue pillow block", 'J', {2, 3}),
    tile_table::coloured(TILE_COLOURED_FIRST + 10, "magenta gloss block", 'K', {2, 4}),
    tile_table::coloured(TILE_COLOURED_LAST, "magenta pillow block", 'L', {2, 5}),
    {.kind = TILE_THREE_HIT1, .name = "three-hit block", .legend = 'h', .palette = {3, 3}, .to_break = true,
     .dust = 4, .sound = TileSound::Smash, .routine = TileRoutine::ThreeHit},
    {.kind = TILE_THREE_HIT2, .name = "three-hit block, second stage", .palette = {3, 4}, .to_break = true,
     .dust = 4, .sound = TileSound::Smash, .routine = TileRoutine::ThreeHit},
    {.kind = TILE_THREE_HIT3, .name = "three-hit block, last stage", .palette = {3, 5}, .to_break = true,
     .dust = 4, .sound = TileSound::Smash, .routine = TileRoutine::ThreeHit},
    {.kind = TILE_BELL1, .name = "bell block", .legend = 'k', .palette = {3, 6}, .to_break = true, .dust = 6,
     .sound = TileSound::Hit, .routine = TileRoutine::Bell},
    {.kind = TILE_BELL2, .name = "bell block, second stage", .palette = {3, 7}, .to_break = true, .dust = 6,
     .sound = TileSound::Hit, .routine = TileRoutine::Bell},
    {.kind = TILE_BELL3, .name = "bell block, last stage", .palette = {3, 8}, .to_break = true, .dust = 6,
     .sound = TileSound::Hit, .routine = TileRoutine::Bell},
    {.kind = TILE_SOLID, .name = "solid block", .legend = '#', .palette = {3, 0}, .solid = true,
     .sound = TileSound::Hit, .routine = TileRoutine::Solid},
    {.kind = TILE_SOLID_DAMAGED1, .name = "cracked solid block", .legend = '%', .palette = {3, 1},
     .sound = TileSound::Hit, .routine = TileRoutine::Solid},
    {.kind = TILE_SOLID_DAMAGED2, .name = "broken solid block", .palette = {3, 2}, .sound = TileSound::Hit,
     .routine = TileRoutine::Solid},
    {.kind = TILE_HAZARD, .name = "hazard", .legend = 'x', .palette = {0, 0}, .solid = true,
     .routine = TileRoutine::Hazard},
    {.kind = TILE_BOMB, .name = "bomb", .legend = '*', .palette = {0, 1}, .to_break = true,
     .sound = TileSound::Hit, .routine = TileRoutine::Bomb},
    {.kind = TILE_TRAFFIC_LIGHT1, .name = "traffic light, red", .legend = '1', .palette = {0, 2}, .solid = true,
     .sound = TileSound::TrafficLight, .routine = TileRoutine::TrafficLight},
    {.kind = TILE_TRAFFIC_LIGHT2, .name = "traffic light, amber", .legend = '2', .palette = {0, 3},
     .solid = true, .sound = TileSound::TrafficLight, .routine = TileRoutine::TrafficLight},
    {.kind = TILE_TRAFFIC_LIGHT3, .name = "traffic light, green", .legend = '3', .palette = {0, 4},
     .solid = true, .sound = TileSound::TrafficLight, .routine = TileRoutine::TrafficLight},
    {.kind = TILE_BROWN_SWITCH1, .name = "brown switch, first", .legend = '4', .palette = {0, 5}, .solid = true,
     .sound = TileSound::Hit, .routine = TileRoutine::BrownSwitch},
    {.kind = TILE_BROWN_SWITCH2, .name = "brown switch, second", .legend = '5', .palette = {0, 6},
     .solid = true, .sound = TileSound::Hit, .routine = TileRoutine::BrownSwitch},
    {.kind = TILE_BROWN_SWITCH3, .name = "brown switch, third", .legend = '6', .palette = {0, 7}, .solid = true,
     .sound = TileSound::Hit, .routine = TileRoutine::BrownSwitch},
    {.kind = TILE_DETONATOR1, .name = "red detonator", .legend = '7', .palette = {4, 4},
     .routine = TileRoutine::Detonator},
    {.kind = TILE_DETONATOR2, .name = "green detonator", .legend = '8', .palette = {4, 0},
     .routine = TileRoutine::Detonator},
    {.kind = TILE_DETONATOR3, .name = "blue detonator", .legend = '9', .palette = {4, 2},
     .routine = TileRoutine::Detonator},
    {.kind = TILE_CHARGE1, .name = "red charge", .legend = '+', .palette = {4, 1}, .solid = true,
     .sound = TileSound::Hit, .routine = TileRoutine::Charge},
    {.kind = TILE_CHARGE2, .name = "green charge", .legend = '=', .palette = {4, 3}, .solid = true,
     .sound = TileSound::Hit, .routine = TileRoutine::Charge},
    {.kind = TILE_CHARGE3, .name = "blue charge", .legend = '~', .palette = {4, 5}, .solid = true,
     .sound = TileSound::Hit, .routine = TileRoutine::Charge},
    {.kind = TILE_RED_LOCK, .name = "red lock", .legend = '(', .palette = {4, 6}, .sound = TileSound::Hit,
     .routine = TileRoutine::Lock},
    {.kind = TILE_GREEN_LOCK, .name = "green lock", .legend = '[', .palette = {4, 7}, .sound = TileSound::Hit,
     .routine = TileRoutine::Lock},
    {.kind = TILE_BLUE_LOCK, .name = "blue lock", .legend = '{', .palette = {4, 8}, .sound = TileSound::Hit,
     .routine = TileRoutine::Lock},
    tile_table::spare(117), tile_table::spare(118), tile_table::spare(177), tile_table::spare(178),
    tile_table::spare(179), tile_table::spare(180), tile_table::spare(181), tile_table::spare(182),
    tile_table::spare(183), tile_table::spare(184), tile_table::spare(185), tile_table::spare(186),
    tile_table::spare(187), tile_table::spare(188), tile_table::spare(189),
};

namespace tile_table {

constexpr MZINTEGER kinds_end() {
  MZINTEGER end = 0;
  for (const TileKind& t : kTileKinds)
    if (t.kind >= end) end = t.kind + 1;
  return end;
}

static_assert(kind_rows::accepted<kind_rows::row_fault(kTileKinds)>::value);

// Row number + 1 by kind.
constexpr std::array<uint8_t, kinds_end()> make_index() {
  std::array<uint8_t, kinds_end()> index{};
  for (size_t i = 0; i < std::size(kTileKinds); ++i) index[size_t(kTileKinds[i].kind)] = uint8_t(i + 1);
  return index;
}
static_assert(std::size(kTileKinds) < 255);

// Every row but the empty cell's lies in the tile slots, and a row's debris and dust name a set
// each, or none.
constexpr kind_rows::Fault tile_fault(std::span<const TileKind> rows) {
  for (const TileKind& t : rows) {
    if (t.kind != 0 && !in_slots(kTileSlots, t.kind)) return "a tile row outside the tile slots";
    if (t.debris != -1 && !debris_set(t.debris)) return "a tile row whose debris names no debris set";
    if (t.dust != -1 && !dust_set(t.dust)) return "a tile row whose dust names no dust set";
  }
  return nullptr;
}
static_assert(kind_rows::accepted<tile_fault(kTileKinds)>::value);
inline constexpr std::array<uint8_t, kinds_end()> kIndex = make_index();

}  // namespace tile_table

// The row of a kind; nullptr for a value no row gives.
constexpr const TileKind* tile_kind(MZINTEGER k) {
  if (k < 0 || k >= MZINTEGER(tile_table::kIndex.size()) || tile_table::kIndex[size_t(k)] == 0) return nullptr;
  return &kTileKinds[tile_table::kIndex[size_t(k)] - 1];
}
// A kind the rules name: the empty cell and every kind with a response (not a spare slot).
constexpr bool named_tile(MZINTEGER k) {
  const TileKind* t = tile_kind(k);
  return t && t->routine != TileRoutine::None;
}
constexpr bool drawable_tile(MZINTEGER k) {
  const TileKind* t = tile_kind(k);
  return t && t->drawn;
}
constexpr bool tile_to_break(MZINTEGER k) {
  const TileKind* t = tile_kind(k);
  return t && t->to_break;
}
