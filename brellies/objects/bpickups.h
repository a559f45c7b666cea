// Falling pickups: the fall, the catch by the paddle or the gun sight, and each kind's effect (the power-ups' flags and timers stand in bpickupkinds.h).
#pragma once

#include "brellies/core/bpickupkinds.h"
#include "mz8suite/mz8types.h"

// Spare balls (at most 9 through pickups).
extern MZINTEGER BALLS;
constexpr MZINTEGER BALLSMAXPICKUP = 9;

// The update of pickup slot N of kind KIND in the object pass.
void update_pickup(MZINTEGER N, MZINTEGER KIND);
// Makes the power-ups' timers that are missing (the pickups make a missing one
// when they need it).
void make_pickup_timers();
