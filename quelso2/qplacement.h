// Window placement on the desktop, waits for the mouse, and the source of the next opening
// animation at the pointer.
#pragma once

#include "mz8suite/mz8types.h"

// The desktop's usable area found by the last CHECKWINDOWONSCREEN; right and bottom exclusive.
extern MZINTEGER FROMLEFT, FROMTOP, FROMRIGHT, FROMBOTTOM;

// Windowed only: centres the window frame on the desktop, then CHECKWINDOWONSCREEN.
void CENTERWINDOWPROC();
// Windowed only: moves the window frame inside the desktop's usable area (left and top win
// when it is larger); WINLEFT, WINTOP follow.
void CHECKWINDOWONSCREEN();

// Toolkit frames with the normal pointer until the condition holds or a request is pending;
// at least one frame runs. Released: no mouse button held. Pressed: one held. Mouse event: one
// held, or the pointer moved since the previous frame.
void WAITBUTTONRELEASED();
void WAITBUTTONPRESSED();
void WAITTILLMOUSEEVENT();

// The next opening animation starts at the pointer (the whole back buffer while the pointer
// is off the window).
void SETHATCHTOMOUSECURSOR();
