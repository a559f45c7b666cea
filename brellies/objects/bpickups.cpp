// Falling pickups: the fall, the catch by the paddle or the gun sight, and each kind's effect; the power-up flags and timers.
#include "brellies/objects/bpickups.h"

#include <cmath>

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

MZINTEGER RAPIDMODE = 0, FREEZEMODE = 0, MISSILEMODE = 0, SAFETYMODE = 0;
TTIMER* FLAMETIMER = nullptr;
TTIMER* RAPIDTIMER = nullptr;
TTIMER* FREEZETIMER = nullptr;
TTIMER* EXPLOSIVETIMER = nullptr;
TTIMER* MISSILETIMER = nullptr;
TTIMER* SAFETYTIMER = nullptr;
TTIMER* PADDLESIZETIMER = nullptr;
TTIMER* MULTITIMER = nullptr;
MZINTEGER BALLS = 0;

namespace {

TTIMER** const kTimers[] = {&FLAMETIMER,  &RAPIDTIMER,  &FREEZETIMER,     &EXPLOSIVETIMER,
                            &MISSILETIMER, &SAFETYTIMER, &PADDLESIZETIMER, &MULTITIMER};

void free_pickup_timers() {
  for (TTIMER** t : kTimers) {
    delete *t;
    *t = nullptr;
  }
}

const UnitReset pickups_teardown(brellies_units(), free_pickup_timers);
const UnitState pickups_state(brellies_units(), RAPIDMODE, FREEZEMODE, MISSILEMODE, SAFETYMODE, BALLS);

// A timed power-up switched on: its flag set and its time started again.
void power_up(MZINTEGER& flag, TTIMER*& timer) {
  flag = 1;
  rule_timer(timer)->RESTART();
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

void catch_effect(MZINTEGER N, MZINTEGER KIND) {
  switch (KIND) {
    case KIND_POINTS: text(N, 10); break;
    case KIND_MULTIBALL: text(N, -2); power_up(MULTIMODE, MULTITIMER); break;
    case KIND_SIZE_UP: text(N, -3); PADDLESIZE = 120; rule_timer(PADDLESIZETIMER)->RESTART(); break;
    case KIND_HEAT: text(N, -1); power_up(FLAMEMODE, FLAMETIMER); break;
    case KIND_INSTANT_DEATH:
      if (DEADPADDLEMODE == 0 && INVINCIBLEPADDLE == 0) PADDLEHEALTH -= 70.0;
      explode_centred(N, KIND_INSTANT_DEATH, BITXV[N], BITYV[N]);
      PLAYSOUND(1, 100);
      break;
    case KIND_SAFETY: text(N, -5); power_up(SAFETYMODE, SAFETYTIMER); break;
    case KIND_FREEZE_ENEMIES: text(N, -6); power_up(FREEZEMODE, FREEZETIMER); break;
    case KIND_MISSILES: text(N, -7); power_up(MISSILEMODE, MISSILETIMER); break;
    case KIND_RAPID_FIRE: text(N, -8); power_up(RAPIDMODE, RAPIDTIMER); break;
    case KIND_EXTRA_LIFE:
      text(N, -9);
      if (BALLS < BALLSMAXPICKUP) BALLS += 1;
      break;
    case KIND_EXPLOSIVES: text(N, -10); power_up(EXPLOSIVEMODE, EXPLOSIVETIMER); break;
    case KIND_BIG_POINTS: text(N, 20); break;
    case KIND_RED_KEY: text(N, -11); REDKEY += 1; break;
    case KIND_GREEN_KEY: text(N, -12); GREENKEY += 1; break;
    case KIND_BLUE_KEY: text(N, -13); BLUEKEY += 1; break;
    default: break;  // 95 and 193 to 205: caught without effect
  }
}

}  // namespace

void make_pickup_timers() {
  for (TTIMER** t : kTimers) rule_timer(*t);
}

void update_pickup(MZINTEGER N, MZINTEGER KIND) {
  BITY[N] += BITYV[N];
  if (caught(N, KIND)) {
    PLAYSOUND(9, 80);
    catch_effect(N, KIND);
    remove_object(N);
    return;
  }
  if (std::trunc(BITY[N]) >= 480) {
    remove_object(N);
    return;
  }
  paste_sprite(KIND, BITX[N], BITY[N]);
}
