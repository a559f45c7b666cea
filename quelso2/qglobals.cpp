// Toolkit globals of the window place, and the full-screen flag the window shell reads.
#include "quelso2/qglobals.h"

#include "quelso2/qreset.h"

MZINTEGER WINX = 0, WINY = 0;

namespace {
const UnitState globals_state(quelso2_units(), WINX, WINY);
}  // namespace
