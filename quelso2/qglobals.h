// Toolkit globals of the window place, and the full-screen flag the window shell reads.
#pragma once

#include "mz8suite/mz8types.h"
// FULLSCREEN (1 full screen, 0 windowed) is the toolkit's flag; the window
// shell's pump reads it, so the shell defines it and the toolkit sets it.
#include "mz8suite/mz8win32.h"

// The window's outer top-left, remembered while the game runs full screen.
extern MZINTEGER WINX, WINY;

