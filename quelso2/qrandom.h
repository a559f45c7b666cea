// The program's single uniform random generator, seeded once at start-up.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

// The generator's state. It starts at 0, so everything drawn before the
// program seeds it is the same in every run.
extern uint32_t RANDSEED;

// A value 0 to N - 1 (0 when N <= 0).
MZINTEGER RANDOM(MZINTEGER N);
// Seeds the generator from the clock, or from BRELLIES_SEED when it is set.
void RANDOMIZE();
