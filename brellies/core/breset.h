// The game library's one reset: every game unit's globals back to their start values.
#pragma once

#include "mz8suite/mz8state.h"

// A game unit joins from its first line, as mz8suite/mz8state.h describes,
// naming this registry:
//
//   MZINTEGER FOO = 3;
//   namespace { const UnitState foo_state(brellies_units(), FOO); }
//
// brellies_reset() runs the game's steps, then puts the recorded start values
// back. It leaves the toolkit and the media library alone.
UnitRegistry& brellies_units();
void brellies_reset();
