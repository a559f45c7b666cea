// The toolkit's one reset: every toolkit unit's globals back to their start values.
#include "quelso2/qreset.h"

UnitRegistry& quelso2_units() {
  static UnitRegistry registry;  // made on first use, whatever order the units start in
  return registry;
}

void quelso2_reset() { quelso2_units().reset(false); }
