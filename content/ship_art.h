// The ship rows' drawings of the sprite sheet, one a row by its kind, and the build's check that every row has its own.
#pragma once

#include <algorithm>
#include <map>
#include <span>

#include "brellies/core/bkindrows.h"
#include "brellies/core/bshipkinds.h"

namespace content {

class Canvas;

// A ship row's own images, by its kind: a diving ship's tilts, a drifting ship's two sides, the
// others' turns, each put in the slot the row names.
struct ShipArt {
  MZINTEGER kind = 0;
  void (*draw)(const ShipKind& r, std::map<int, Canvas>& s) = nullptr;
};

// Every row of ROWS has one drawing in ART, and every drawing of ART a row. By kind, not by the
// rows' addresses: with the sanitizers' null-pointer checks the compiler takes no address's
// comparison with nullptr as a constant.
constexpr kind_rows::Fault ship_art_fault(std::span<const ShipKind> rows, std::span<const ShipArt> art) {
  for (const ShipKind& r : rows) {
    const auto drawings = std::ranges::count_if(art, [&r](const ShipArt& a) { return a.kind == r.kind; });
    if (drawings == 0) return "a ship row without its own images in kShipArt";
    if (drawings > 1) return "a ship row with two drawings in kShipArt";
  }
  for (const ShipArt& a : art)
    if (std::ranges::none_of(rows, [&a](const ShipKind& r) { return r.kind == a.kind; }))
      return "a ship drawing in kShipArt for no row of the ship table";
  return nullptr;
}

}  // namespace content
