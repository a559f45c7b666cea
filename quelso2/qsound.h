// The toolkit's numbered sound slots: loading WAV files into them and playing them at a volume
// scaled by the master volume.
#pragma once

#include "mz8suite/mz8types.h"

class TSOUND;

constexpr MZINTEGER SND_FIRST = -1, SND_LAST = 100;
// The slot of the toolkit's click.
constexpr MZINTEGER SND_CLICK = -1;
// The slot table indexed -1..100; slot SND_CLICK holds the toolkit's click.
struct SNDTABLE {
  TSOUND* v[SND_LAST - SND_FIRST + 1] = {};
  TSOUND*& operator[](MZINTEGER i) { return v[i - SND_FIRST]; }
};
extern SNDTABLE SND;

extern MZINTEGER SNDN;         // master volume in percent
extern MZINTEGER SOUNDOPTION;  // 0 silences PLAYSOUND
extern MZBOOLEAN NOSOUND;      // the toolkit leaves the sound engine alone

// Loads the WAV file F into slot N, whatever SOUNDOPTION says, replacing (and freeing) what the
// slot held. A slot number outside -1..100 is reported and loads nothing.
void LOADSOUND(MZINTEGER N, const MZSTRING& F);
// Plays slot N from its start at VOL percent of the master volume (both clamped to 0..100).
void PLAYSOUND(MZINTEGER N, MZINTEGER VOL);
// Empties slots 0 to 100; the click in slot SND_CLICK stays.
void REMOVESNDS();

// The playing volume in hundredths of a decibel of VOL percent at master volume MASTER.
MZINTEGER sound_volume(MZINTEGER VOL, MZINTEGER MASTER);

