// Queries over the world-object pool: what still flies at a level's end, the enemies on screen, and clearing them.
#include "brellies/objects/bpoolqueries.h"

#include "brellies/core/bkinds.h"
#include "brellies/core/bpickupkinds.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/objects/bobjects.h"

namespace {

// Walks the whole pool and judges live slots by kind, keeping no state of its own. Both counts
// pass their test to count_live, while the level-end check stops at the first object found.
template <class Test>
MZINTEGER count_live(Test test) {
  MZINTEGER n = 0;
  for (MZINTEGER i = 0; i <= BITMAX; ++i)
    if (bit_live(i) && test(i, bit_kind(i))) ++n;
  return n;
}

}  // namespace

bool enemy_kind(MZINTEGER KIND) {
  return ship_kind(KIND) || KIND == KIND_DUCK_ROW1 || KIND == KIND_DUCK_ROW2;
}

bool NOPICKUPSORENEMIESLEFT() {
  for (MZINTEGER i = 0; i <= BITMAX; ++i) {
    // An enemy at y 479.9 still counts as left; at 480 it no longer does.
    if (!bit_live(i) || !(BITY[i] < 480.0)) continue;
    const MZINTEGER k = bit_kind(i);
    if (enemy_kind(k) || waiting_pickup_kind(k)) return false;
  }
  return true;
}

MZINTEGER SHIPCOUNT() {
  return count_live([](MZINTEGER, MZINTEGER k) { return enemy_kind(k); });
}

MZINTEGER SHIPCOUNTBELOWTOP() {
  return count_live([](MZINTEGER i, MZINTEGER k) { return enemy_kind(k) && BITY[i] >= 0.0 && BITY[i] < 430.0; });
}

void MAKENOPICKUPSORENEMIESLEFT() {
  for (MZINTEGER i = 0; i <= BITMAX; ++i) {
    if (!bit_live(i)) continue;
    const MZINTEGER k = bit_kind(i);
    // No height test here, so objects below the screen are freed too, without explosion or score.
    if (enemy_kind(k) || cleared_pickup_kind(k)) BITX[i] = BITFREE;
  }
}
