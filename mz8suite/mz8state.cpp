// Unit state: each unit's globals recorded with their start values, and the media library's one reset.
#include "mz8suite/mz8state.h"

#include "mz8suite/mz8suite.h"

void UnitRegistry::reset(bool free_objects) const {
  for (auto step : steps_) step();
  if (free_objects) MZ8TERMINATION();
  for (const auto& r : restores_) r();
}

UnitRegistry& mz8suite_units() {
  static UnitRegistry registry;  // made on first use, whatever order the units start in
  return registry;
}

void mz8suite_reset() { mz8suite_units().reset(true); }
