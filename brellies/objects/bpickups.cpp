// Falling pickups: the fall, the catch by the paddle or the gun sight, and each kind's effect (the power-ups' flags and timers stand in bpickupkinds.h).
#include "brellies/objects/bpickups.h"

#include <cmath>

#include "brellies/core/bsounds.h"
#include "brellies/objects/bfloaters.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/core/bkinds.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bobjpass.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/rules/btiles.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mzround.h"
#include "quelso2/qsound.h"

MZINTEGER BALLS = 0;

namespace {

const UnitState pickups_state(brellies_units(), BALLS);

// A timed power-up switched on: its flag set and its time started again.
void power_up(const PowerUp& p) {
  *p.flag = p.on;
  rule_timer(*p.timer)->RESTART();
}

bool caught(MZINTEGER N, MZINTEGER KIND) {
  if (DEADPADDLEMODE != 0) return false;
  if (GAMELEVELMODE >= MODE_TARGET_INVASION)
    return box_overlaps(N, KIND, PADDLEX, PADDLEY, PADDLEX + sprite_w(GUNSIGHTKIND),
                        PADDLEY + sprite_h(GUNSIGHTKIND));
  return box_overlaps(N, KIND, PADDLEX, PADDLEY, PADDLEX + PADDLESIZE, PADDLEY + PADDLEHEIGHT);
}

// The text of a caught pickup, 20 pixels right of it.
void text(MZINTEGER N, MZINTEGER VALUE) {
  NEWOBJ(KIND_FLOATING_TEXT, trunc_to_int(BITX[N]) + 20, trunc_to_int(BITY[N]), 0, 0, VALUE);
}

// The row's text and power-up, then what else the kind does.
void catch_effect(MZINTEGER N, const PickupKind& P) {
  if (P.points != 0)
    text(N, P.points);
  else if (P.code != 0 && !P.silent)
    text(N, P.code);
  if (P.power_up.flag) power_up(P.power_up);
  switch (P.kind) {
    case KIND_INSTANT_DEATH:
      if (DEADPADDLEMODE == 0 && INVINCIBLEPADDLE == 0) PADDLEHEALTH -= 70.0;
      explode_centred(N, KIND_INSTANT_DEATH, BITXV[N], BITYV[N]);
      PLAYSOUND(EXPLOSIONSOUND, 100);
      break;
    case KIND_EXTRA_LIFE:
      if (BALLS < BALLSMAXPICKUP) BALLS += 1;
      break;
    case KIND_RED_KEY: REDKEY += 1; break;
    case KIND_GREEN_KEY: GREENKEY += 1; break;
    case KIND_BLUE_KEY: BLUEKEY += 1; break;
    default: break;
  }
}

}  // namespace

void make_pickup_timers() {
  for (const PickupKind* p : kPowerUps) rule_timer(*p->power_up.timer);
}

void update_pickup(MZINTEGER N, MZINTEGER KIND) {
  BITY[N] += BITYV[N];
  if (caught(N, KIND)) {
    PLAYSOUND(PICKUPSOUND, 80);
    // A kind without a row (the images after the keys) is caught without effect.
    if (const PickupKind* p = pickup_row(KIND)) catch_effect(N, *p);
    remove_object(N);
    return;
  }
  if (std::trunc(BITY[N]) >= 480) {
    remove_object(N);
    return;
  }
  paste_sprite(KIND, BITX[N], BITY[N]);
}
