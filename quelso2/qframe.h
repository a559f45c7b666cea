// The toolkit's per-frame process: lock, pump and latch, window resize, requests, the frame's
// typed key, the global keys and the present.
#pragma once

#include "mz8suite/mz8types.h"

// One-shot: the next QUELSOPROCESS skips its present.
extern MZBOOLEAN PROCESSDONTUPDATEVIDEO123;
// F2 tutorial pages: enabled, the page to show (1 or 2), non-zero while one is open.
extern MZBOOLEAN SHOWTUTS;
extern MZINTEGER TUTNAME;
extern MZINTEGER TUTSHOWING;

void QUELSOPROCESS();
void QUELSOKEYS();
void PROCESSSPECIALKEYEVENTS();
