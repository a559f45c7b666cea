// The object kinds the game's rules name, by name (a kind is also its image's slot in the sprite table).
#pragma once

#include "mz8suite/mz8types.h"

// The explosion: made as its first frame, drawn through its 12 frames.
constexpr MZINTEGER KIND_EXPLOSION = 73;
constexpr MZINTEGER KIND_EXPLOSION_LAST = KIND_EXPLOSION + 11;
constexpr MZINTEGER KIND_EXPLOSION_FRAMES = 12;

// The ships: the lone ship and the families that follow their first kind.
constexpr MZINTEGER KIND_SHIP = 57;
constexpr MZINTEGER KIND_SHIPS2_FIRST = 139, KIND_SHIPS2_LAST = 144;
constexpr MZINTEGER KIND_SHIPS3_FIRST = 152, KIND_SHIPS3_LAST = 161;
constexpr bool ship_kind(MZINTEGER k) {
  return k == KIND_SHIP || (k >= KIND_SHIPS2_FIRST && k <= KIND_SHIPS2_LAST) ||
         (k >= KIND_SHIPS3_FIRST && k <= KIND_SHIPS3_LAST);
}

// The ducks of the first two rows of the Duck Shooting Range, which count as enemies.
constexpr MZINTEGER KIND_DUCK_ROW1 = 121, KIND_DUCK_ROW2 = 122;
