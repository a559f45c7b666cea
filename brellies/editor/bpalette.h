// The level editor's tile palette: the three kind boxes and their drop-down palettes of sprites.
#pragma once

#include <vector>

#include "mz8suite/mz8types.h"

// The three kind boxes and their palettes, numbered 0 to 2; box N's button sends the event
// kind_box_event(N).
constexpr MZINTEGER BOX_OBSTACLES = 0, BOX_PICKUPS = 1, BOX_SHIPS = 2;
constexpr MZINTEGER KIND_BOX_EVENT = 802;
constexpr MZINTEGER kind_box_event(MZINTEGER BOX) { return KIND_BOX_EVENT + BOX; }

// One kind box on VIDEO123 with its button WHICH, a kind_box_event; a box whose layer is not
// edited stays blank and has no button.
void DRAWTILETYPE(MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, MZINTEGER BLOCK, MZINTEGER WHICH);
// Unrolls the palette of box WHICH above its kind box and makes the kind clicked the current
// one (BLOCK, BLOCK2, BLOCK3); anything else closes it unchanged.
void SELECTTILE(MZINTEGER WHICH);

// A palette's kinds, column by column, each column top to bottom.
const std::vector<std::vector<MZINTEGER>>& palette_columns(MZINTEGER WHICH);
// A palette's place and items: its rectangle above the kind box at (BOXX, BOXY) of width BOXW,
// the items' height and row pitch, and whether sprites are centred in their items.
struct PaletteGeometry {
  MZINTEGER X = 0, Y = 0, W = 0, H = 0;
  MZINTEGER item_h = 0, pitch = 0;
  bool centred = false;
};
PaletteGeometry palette_geometry(MZINTEGER WHICH, MZINTEGER BOXX, MZINTEGER BOXY, MZINTEGER BOXW);
// The top-left corner of item R of column C (both from 0).
void palette_item_place(const PaletteGeometry& G, MZINTEGER C, MZINTEGER R, MZINTEGER& X, MZINTEGER& Y);
