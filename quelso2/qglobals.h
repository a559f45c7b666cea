// Toolkit globals of the window place and the sound switches, and the full-screen flag the window shell reads.
#pragma once

#include "mz8suite/mz8types.h"
// FULLSCREEN (1 full screen, 0 windowed) is the toolkit's flag; the window
// shell's pump reads it, so the shell defines it and the toolkit sets it.
#include "mz8suite/mz8win32.h"

// The window's outer top-left, remembered while the game runs full screen.
extern MZINTEGER WINX, WINY;

// Sound: the master volume in percent (0 to 100) and sounds on (1) or off (0).
// They belong with the sound slots; kept here until that unit exists.
extern MZINTEGER SNDN;
extern MZINTEGER SOUNDOPTION;
