// Stand-ins for routines the widgets call before the units that own them exist (the tooltip, the
// window placement helper, the quick help).
// Each does the least its caller relies on; the owning unit replaces it.
#pragma once

// Shows TTIPSTR as a tooltip once the pointer has rested (CLEARTOOLTIP: qedit_standins.h).
void DOTOOLTIP();

// The opening animation's source rectangle at the pointer (the whole screen while the pointer
// is off the window).
void SETHATCHTOMOUSECURSOR();
// Opens the quick-help window of the current screen.
void HELPTIPCURRENT();
