// Toolkit globals and hooks that the media library reads and calls, with their start values.
#pragma once

#include "mz8suite/mz8types.h"

// These are inline variables: the media library, which is linked after the
// toolkit, reads them too, and an inline definition needs no link order.

// The toolkit's full-screen flag: 1 full screen, 0 windowed. The window shell's
// pump reads it to decide whether a minimised window may keep running.
inline MZINTEGER FULLSCREEN = 0;

// The window's outer top-left, remembered while the game runs full screen.
inline MZINTEGER WINX = 0, WINY = 0;

// Sound: the master volume in percent (0 to 100) and sounds on (1) or off (0).
// They belong with the sound slots; kept here until that unit exists.
inline MZINTEGER SNDN = 100;
inline MZINTEGER SOUNDOPTION = 1;

// Puts the globals back to their start values (tests).
void qglobals_reset();
