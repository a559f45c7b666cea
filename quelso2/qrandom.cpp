// The program's single uniform random generator, seeded once at start-up.
#include "quelso2/qrandom.h"

#include "platform/platform.h"
#include "quelso2/qreset.h"

uint32_t RANDSEED = 0;

namespace {

const UnitState random_state(quelso2_units(), RANDSEED);

// A 32-bit linear congruential step; the high bits of the product pick the value.
uint32_t next() {
  RANDSEED = RANDSEED * 134775813u + 1u;
  return RANDSEED;
}

}  // namespace

MZINTEGER RANDOM(MZINTEGER N) {
  if (N <= 0) return 0;
  return MZINTEGER((uint64_t(next()) * uint64_t(uint32_t(N))) >> 32);
}

void RANDOMIZE() {
  uint32_t seed;
  RANDSEED = platform::fixed_seed(seed) ? seed : uint32_t(platform::counter());
}
