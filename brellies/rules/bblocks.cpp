// Block operations: a cell advanced to its next stage or cleared with its picture redrawn, explosions over a cell and its neighbours, the detonators' chains and joined locks opened together.
#include "brellies/rules/bblocks.h"

#include "brellies/core/bsounds.h"
#include "brellies/files/bconfig.h"
#include "brellies/core/bkinds.h"
#include "brellies/files/blevelfile.h"
#include "brellies/objects/bobjects.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/files/bsprites.h"
#include "brellies/rules/btiles.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8override.h"
#include "quelso2/quelso2.h"

MZBOOLEAN EXPLODINGAT = false;
void (*cell_redraw_hook)(MZINTEGER X, MZINTEGER Y, MZBOOLEAN AFTER) = nullptr;

namespace {

const UnitState blocks_state(brellies_units(), EXPLODINGAT, cell_redraw_hook);

constexpr MZINTEGER kCellW = 40, kCellH = 20;

bool in_grid(MZINTEGER x, MZINTEGER y) {
  return x >= TLEVELLAYER::MINX && x <= TLEVELLAYER::MAXX && y >= TLEVELLAYER::MINY && y <= TLEVELLAYER::MAXY;
}

void clear_keys2(MZINTEGER key, MZINTEGER x, MZINTEGER y) {
  if (!in_grid(x, y) || SPOT[x][y] != key) return;
  IX = x;
  IY = y;
  CLEARBLOCK(0);
  clear_keys2(key, x + 1, y);
  clear_keys2(key, x - 1, y);
  clear_keys2(key, x, y + 1);
  clear_keys2(key, x, y - 1);
}

}  // namespace

MZINTEGER successor_tile(MZINTEGER KIND) {
  switch (KIND) {
    case TILE_SOLID: return TILE_SOLID_DAMAGED1;
    case TILE_SOLID_DAMAGED1: return TILE_SOLID_DAMAGED2;
    case TILE_TRAFFIC_LIGHT1: return TILE_TRAFFIC_LIGHT2;
    case TILE_TRAFFIC_LIGHT2: return TILE_TRAFFIC_LIGHT3;
    case TILE_TRAFFIC_LIGHT3: return TILE_TRAFFIC_LIGHT1;
    case TILE_BROWN_SWITCH1: return TILE_BROWN_SWITCH2;
    case TILE_BROWN_SWITCH2: return TILE_BROWN_SWITCH3;
    case TILE_BROWN_SWITCH3: return TILE_BROWN_SWITCH1;
    case TILE_THREE_HIT1: return TILE_THREE_HIT2;
    case TILE_THREE_HIT2: return TILE_THREE_HIT3;
    case TILE_BELL1: return TILE_BELL2;
    case TILE_BELL2: return TILE_BELL3;
    default: return 0;
  }
}

void CLEARBLOCK(MZINTEGER N) {
  const MZINTEGER x = IX, y = IY;
  if (!in_grid(x, y)) return;
  // What the cell drew before the change: its sprites may be larger than the cell, and the
  // outline lies in the neighbours.
  if (cell_redraw_hook) cell_redraw_hook(x, y, false);
  if (N == 1) {
    SPOT[x][y] = 0;
    SPOT2[x][y] = 0;
  } else if (N == 2) {
    SPOT[x][y] = 0;
  }
  SPOT[x][y] = successor_tile(SPOT[x][y]);
  if (cell_redraw_hook) cell_redraw_hook(x, y, true);
}

void EXPLODEAT(MZINTEGER N, MZINTEGER X, MZINTEGER Y, MZINTEGER N2) {
  // The cell cursor and the explosive power-up as they were, put back however this ends.
  const OverrideScope explosive(EXPLOSIVEMODE, 0);
  const OverrideScope ix(IX), iy(IY);
  const HeatScope heat;
  struct Step {
    MZINTEGER dx, dy;
  };
  static constexpr Step kNeighbours[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (MZINTEGER round = 0; round < N2; ++round) {
    {
      // Only the centre's hit is at the explosion: a charge there goes off.
      const OverrideScope centre(EXPLODINGAT, true);
      IX = X;
      IY = Y;
      CHECKSPOT(0, 0);
    }
    explosion_at_cell(X, Y);
    if (N <= 0) continue;
    // The neighbours are not at it, also in an explosion set off by the centre's hit.
    const OverrideScope beside(EXPLODINGAT, false);
    for (const Step& s : kNeighbours) {
      IX = X + s.dx;
      IY = Y + s.dy;
      CHECKSPOT(0, 0);
      explosion_at_cell(X + s.dx, Y + s.dy);
    }
  }
}

void explosion_at_cell(MZINTEGER X, MZINTEGER Y) {
  NEWOBJ(KIND_EXPLOSION, kCellW * X - 5, kCellH * Y - 15, 0, 0, 0);
}

void EXPLODEALLOF(MZINTEGER N) {
  bool any = false;
  for (MZINTEGER y = 0; y <= 14; ++y)
    for (MZINTEGER x = 0; x <= 15; ++x)
      if (SPOT[x][y] == N) {
        EXPLODEAT(0, x, y, 1);
        any = true;
      }
  if (any) rule_sound(EXPLOSIONSOUND, 100);
}

void CLEARKEYS(MZINTEGER KEY) {
  const OverrideScope ix(IX), iy(IY);
  clear_keys2(KEY, IX, IY);
}
