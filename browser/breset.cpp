// The file browser's one reset.
#include "browser/breset.h"

UnitRegistry& browser_units() {
  static UnitRegistry registry;  // made on first use, whatever order the units start in
  return registry;
}

void browser_reset() { browser_units().reset(false); }
