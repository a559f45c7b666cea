// The toolkit's numbered sound slots: loading WAV files into them and playing them at a volume
// scaled by the master volume.
#include "quelso2/qsound.h"

#include <algorithm>
#include <cmath>

#include "mz8suite/convert.h"
#include "mz8suite/mz8audio.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"

// Keeps loaded sounds in a table of owned pointers, filled by LOADSOUND, played by PLAYSOUND and
// emptied by REMOVESNDS or, click included, by the unit teardown. Loading and playing do nothing
// while NOSOUND is set or the sound engine is inactive.
SNDTABLE SND;
MZINTEGER SNDN = 100;
MZINTEGER SOUNDOPTION = 1;
MZBOOLEAN NOSOUND = false;

namespace {

bool slot_valid(MZINTEGER N) { return N >= SND_FIRST && N <= SND_LAST; }

// The fourth-root curve both percentages pass: 100 x (P / 100)^(1/4), to the nearest integer.
MZINTEGER loudness(MZINTEGER P) {
  // Clamping first keeps the root defined for negative input. 50 percent gives 84, and 0 and 100
  // map to themselves.
  const long double r = std::pow(static_cast<long double>(std::clamp(P, 0, 100)) / 100.0L, 0.25L);
  return MZINTEGER(std::nearbyint(100.0L * r));
}

}  // namespace

// The result runs from -10000, when either percentage is 0, to 0 when both are 100; 50 at master
// 100 gives 84 * 100 - 10000 = -1600.
MZINTEGER sound_volume(MZINTEGER VOL, MZINTEGER MASTER) { return loudness(VOL) * loudness(MASTER) - 10000; }

void LOADSOUND(MZINTEGER N, const MZSTRING& F) {
  if (NOSOUND || !SOUNDACTIVE()) return;
  if (!slot_valid(N)) {
    QRUNTIMEERROR("loadSound/nslot " + I2S(N) + " is outside -1..100");
    return;
  }
  if (SND[N]) {
    QRUNTIMEERROR("loadSound/nsnd[" + I2S(N) + "]<>NIL");
    delete SND[N];
    // Cleared before loading, so the slot never holds a freed pointer if the load throws.
    SND[N] = nullptr;
  }
  SND[N] = TSOUND::LOADWAVE(F);
}

void PLAYSOUND(MZINTEGER N, MZINTEGER VOL) {
  if (NOSOUND || SOUNDOPTION == 0 || !SOUNDACTIVE()) return;
  if (!slot_valid(N)) {
    QRUNTIMEERROR("playSound(" + I2S(N) + "), slot outside -1..100");
    return;
  }
  if (!SND[N]) {
    QRUNTIMEERROR("playSound(" + I2S(N) + "), SND[" + I2S(N) + "] = NIL");
    return;
  }
  SND[N]->PLAY(sound_volume(VOL, SNDN));
}

void REMOVESNDS() {
  if (NOSOUND) return;
  for (MZINTEGER n = 0; n <= SND_LAST; ++n) {
    delete SND[n];
    SND[n] = nullptr;
  }
}

namespace {

void free_slots() {
  for (TSOUND*& s : SND.v) {
    delete s;
    s = nullptr;
  }
}

const UnitReset sound_teardown(quelso2_units(), free_slots);
const UnitState sound_state(quelso2_units(), SNDN, SOUNDOPTION, NOSOUND);

}  // namespace
