// The pickup kinds in one table, a row a kind: names, floating text, legend character, palette place, random draw, the level end's wait, the extra games' drop, and for a timed power-up its flag, timer, durations and status line.
#include "brellies/core/bpickupkinds.h"

#include "brellies/core/breset.h"
#include "mz8suite/mz8timer.h"

MZINTEGER FLAMEMODE = 0, EXPLOSIVEMODE = 0, MULTIMODE = 0, RAPIDMODE = 0, FREEZEMODE = 0, MISSILEMODE = 0,
          SAFETYMODE = 0;
TTIMER *FLAMETIMER = nullptr, *RAPIDTIMER = nullptr, *FREEZETIMER = nullptr, *EXPLOSIVETIMER = nullptr,
       *MISSILETIMER = nullptr, *SAFETYTIMER = nullptr, *PADDLESIZETIMER = nullptr, *MULTITIMER = nullptr;

namespace {

// A power-up's duration in the games with balls, which it holds until a level sets it.
constexpr MZINTEGER seconds_of(MZINTEGER kind) { return pickup_row(kind)->power_up.seconds; }

}  // namespace

MZINTEGER FLAMETIME = seconds_of(KIND_HEAT), RAPIDTIME = seconds_of(KIND_RAPID_FIRE),
          FREEZETIME = seconds_of(KIND_FREEZE_ENEMIES), MULTITIME = seconds_of(KIND_MULTIBALL),
          EXPLOSIVETIME = seconds_of(KIND_EXPLOSIVES), MISSILETIME = seconds_of(KIND_MISSILES),
          SAFETYTIME = seconds_of(KIND_SAFETY), PADDLESIZETIME = seconds_of(KIND_SIZE_UP);

namespace {

void free_power_up_timers() {
  for (const PickupKind* p : kPowerUps) {
    delete *p->power_up.timer;
    *p->power_up.timer = nullptr;
  }
}

const UnitReset power_ups_teardown(brellies_units(), free_power_up_timers);
const UnitState power_ups_state(brellies_units(), FLAMEMODE, EXPLOSIVEMODE, MULTIMODE, RAPIDMODE, FREEZEMODE,
                                MISSILEMODE, SAFETYMODE, FLAMETIME, RAPIDTIME, FREEZETIME, MULTITIME,
                                EXPLOSIVETIME, MISSILETIME, SAFETYTIME, PADDLESIZETIME);

}  // namespace

void switch_off_power_ups() {
  for (const PickupKind* p : kPowerUps) *p->power_up.flag = p->power_up.off;
}
