// The file browser's one reset: every browser unit's globals back to their start values.
#pragma once

#include "mz8suite/mz8state.h"

// A browser unit joins as mz8suite/mz8state.h describes, naming this registry.
UnitRegistry& browser_units();
void browser_reset();
