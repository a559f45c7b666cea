// Screen modes: a wanted mode turned into one the display offers, and the switch back to the
// previously used mode.
#pragma once

#include "mz8suite/mz8types.h"

// The previously used mode, the target of the switch back.
extern MZINTEGER LASTRESX, LASTRESY, LASTBPP, LASTFULLSCREEN;
extern MZBOOLEAN LASTUSINGWINRES;
// Redraws the caller's screen after a switch; none: nothing is drawn.
using QDrawHook = void (*)();
extern QDrawHook DRAWEDITSCREENP;

extern const char* const NO_SUITABLE_MODE_TEXT;

// Whether the screen-settings window offers the mode: at least 640 x 480 at 15 bits.
bool usable_mode(MZINTEGER W, MZINTEGER H, MZINTEGER D);
// Finds a listed mode, from the desktop's (while USINGWINRES) and the wanted one through the fixed
// fall-backs to the first usable mode of the list; 0 with the mode in the arguments. No usable
// mode at all is fatal.
MZINTEGER SETAVAILABLEMODE(MZINTEGER& RESX, MZINTEGER& RESY, MZINTEGER& BPP);
// Swaps the current and the previously used mode, reopens the screen through SETSCREENMODE2P and
// redraws until the reopened screen has settled.
void LASTSCREENMODE();
