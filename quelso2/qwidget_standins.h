// Stand-ins for routines the widgets call before the units that own them exist (the tooltip).
// Each does the least its caller relies on; the owning unit replaces it.
#pragma once

// Shows TTIPSTR as a tooltip once the pointer has rested (CLEARTOOLTIP: qedit_standins.h).
void DOTOOLTIP();
