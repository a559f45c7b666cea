// The game library's one reset: every game unit's globals back to their start values.
#include "brellies/core/breset.h"

UnitRegistry& brellies_units() {
  static UnitRegistry registry;  // made on first use, whatever order the units start in
  return registry;
}

void brellies_reset() { brellies_units().reset(false); }
