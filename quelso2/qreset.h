// The toolkit's one reset: every toolkit unit's globals back to their start values.
#pragma once

#include "mz8suite/mz8state.h"

// A toolkit unit joins from its first line, as mz8suite/mz8state.h describes,
// naming this registry:
//
//   MZINTEGER QFOO = 3;
//   namespace { const UnitState foo_state(quelso2_units(), QFOO); }
//
// and, when it owns objects or more than values, a step of its own:
//
//   namespace { const UnitReset foo_teardown(quelso2_units(), foo_free_everything); }
//
// quelso2_reset() runs the toolkit's steps, then puts the recorded start values
// back. It leaves the media library alone: a test resets the toolkit first, then
// the media library (mz8suite_reset), which frees what is left on the
// program-end list.
UnitRegistry& quelso2_units();
void quelso2_reset();
