// Falling pickups: the fall, the catch by the paddle or the gun sight, and each kind's effect; the power-up flags and timers.
#pragma once

#include "mz8suite/mz8types.h"

class TTIMER;

// Power-up flags, 1 while the power-up lasts (heat, explosives and multiball are
// the play state's).
extern MZINTEGER RAPIDMODE, FREEZEMODE, MISSILEMODE, SAFETYMODE;
// The power-ups' stopwatches, restarted by a catch (made on first use when the
// program has not made them).
extern TTIMER* FLAMETIMER;
extern TTIMER* RAPIDTIMER;
extern TTIMER* FREEZETIMER;
extern TTIMER* EXPLOSIVETIMER;
extern TTIMER* MISSILETIMER;
extern TTIMER* SAFETYTIMER;
extern TTIMER* PADDLESIZETIMER;
extern TTIMER* MULTITIMER;
// Spare balls (at most 9 through pickups).
extern MZINTEGER BALLS;
constexpr MZINTEGER BALLSMAXPICKUP = 9;

// The size of the gun sight, sprite 34, steered in the two shooting extras.
constexpr MZINTEGER GUNSIGHTKIND = 34;

// The update of pickup slot N of kind KIND in the object pass.
void update_pickup(MZINTEGER N, MZINTEGER KIND);
// Makes the power-ups' timers (the program's start-up; the pickups make a
// missing one when they need it).
void make_pickup_timers();
