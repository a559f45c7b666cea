// Stand-ins for routines the widgets call before the units that own them exist (tooltips).
// Each does the least its caller relies on; the owning unit replaces it.
#pragma once

namespace qstandin {

// Removes a tooltip being shown and restarts its rest time; shows TTIPSTR once the pointer rested.
void CLEARTOOLTIP();
void DOTOOLTIP();

}  // namespace qstandin
