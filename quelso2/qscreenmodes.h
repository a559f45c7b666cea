// Screen modes: a wanted mode turned into one the display offers, the switch back to the
// previously used mode, and the screen-settings window.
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

// "W x H, D bit".
MZSTRING mode_text(MZINTEGER W, MZINTEGER H, MZINTEGER D);
// The drop-down globals for a list opening under the button of event N (its right-end square
// shown pressed, the list as wide as the button); nothing without such a button.
void SETBUTTONDROPDOWNCOORDS(MZINTEGER N);
// The settings window's events: the mode field, the desktop-mode and windowed options, the
// window's cross and Close.
constexpr MZINTEGER SCREEN_MODE_FIELD = 1, SCREEN_DESKTOP_MODE = 1001, SCREEN_WINDOWED = 1002, SCREEN_CROSS = 1099,
                    SCREEN_CLOSE = 1999;
// The settings window's mode field at (X, Y) W x H with its arrow box, and the button
// SCREEN_MODE_FIELD over it.
void DRAWSCREENINFO(MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, MZINTEGER RESX, MZINTEGER RESY,
                    MZINTEGER BPP, MZINTEGER FULLSCREEN);
// The modal screen-settings window: a full-screen mode from the display's list (applied at
// once, F6 switching back), the desktop's mode or windowed mode (left to the caller to apply).
// 1 when closed without a choice, else 0.
MZINTEGER SCREENSETTINGSWND();
