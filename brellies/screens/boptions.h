// The options dialog: graphics details, sound volume and mute, gravity, ship behaviour and
// full screen, kept or cancelled, then saved.
#pragma once

#include "mz8suite/mz8types.h"

// Page size and count of the volume bar (1 and 100), set just before the bar is made.
extern MZINTEGER SNDS, SNDM;

// The dialog; returns when it is closed. Cancel (or a close request) puts debris, outlines,
// score bonus, gravity and ship mode back; every way out updates the gravity, carries out a
// full-screen switch asked for, and rewrites the configuration.
void OPTIONS();
