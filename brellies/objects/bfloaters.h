// Floating texts (points and pickup names rising from where they were won) and explosions playing their images once.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

// The updates of text slot N and explosion slot N in the object pass.
void update_text(MZINTEGER N);
void update_explosion(MZINTEGER N);
// What a text of value B shows: points with thousands commas (0 or more), or
// the name of code B (below 0; empty for an unknown code).
MZSTRING floating_text(int64_t B);
// An explosion centred on the image KIND of slot N, moving with (XV, YV).
void explode_centred(MZINTEGER N, MZINTEGER KIND, double XV, double YV);
