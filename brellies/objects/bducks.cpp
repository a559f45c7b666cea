// Ducks of the Duck Shooting Range: three rows crossing the screen, each duck sending the next of its row.
#include "brellies/objects/bducks.h"

#include <cmath>

#include "brellies/core/bgameglobals.h"
#include "brellies/core/bkinds.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bobjpass.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"

namespace {

constexpr double kEscapeDamage = 20.0;

// Sends the duck's follower once the duck is far enough into the screen.
void send_follower(MZINTEGER N) {
  const MZINTEGER duck_w = sprite_w(KIND_DUCK_ROW1);
  const MZINTEGER m = static_cast<MZINTEGER>(std::nearbyint(BITA[N] - 1));
  const double y = std::trunc(BITY[N]);
  if (y == DUCKROW1 && BITX[N] + duck_w < 500)
    NEWOBJ(KIND_DUCK_ROW1, 640, DUCKROW1, 0, 0, m);
  else if (y == DUCKROW2 && BITX[N] > 140)
    NEWOBJ(KIND_DUCK_ROW2, -duck_w, DUCKROW2, 0, 0, m);
  else if (y == DUCKROW3 && BITX[N] + duck_w < 500)
    NEWOBJ(KIND_DUCK_ROW3, 640, DUCKROW3, 0, 0, m);
  else
    return;
  BITA[N] = 0;
}

}  // namespace

void update_duck(MZINTEGER N, MZINTEGER KIND) {
  if (FREEZEMODE == 0) {
    BITX[N] += BITXV[N] * SHIPDIFFICULTY / 3.0;
    if (BITA[N] > 0 && LEFT > 0) send_follower(N);
  }
  const MZINTEGER duck_w = sprite_w(KIND_DUCK_ROW1);
  if ((BITXV[N] < 0 && BITX[N] + duck_w < 0) || (BITXV[N] > 0 && BITX[N] > 639)) {
    remove_object(N);
    if ((KIND == KIND_DUCK_ROW1 || KIND == KIND_DUCK_ROW2) && DEADPADDLEMODE == 0 && INVINCIBLEPADDLE == 0)
      PADDLEHEALTH -= kEscapeDamage;
    return;
  }
  if (KIND >= KIND_DUCK_SHOT)
    paste_sprite(KIND, BITX[N], std::trunc(BITY[N]) + sprite_h(KIND_DUCK_ROW1) - sprite_h(KIND_DUCK_SHOT));
  else
    paste_sprite(KIND, BITX[N], BITY[N]);
}
