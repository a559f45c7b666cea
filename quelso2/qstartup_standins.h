// Stand-ins for toolkit routines and globals that the frame and the start-up call before the
// units that own them exist. Each does the least its caller relies on; the owning unit replaces it.
#pragma once

#include <cstdint>

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"
#include "quelso2/logfont.h"

class TIMAGE;

namespace qstandin {

// Defaults of the menus, windows, edit fields and message windows.

// The tooltip's saved background: freed, and the redraw flag cleared.
void free_tooltip_background();
// Tutorial pages.
void SHOWTUT1(MZINTEGER N);
void SHOWTUT2(MZINTEGER N);
// Frames with pointer shape 0 until no mouse button is held or a request is pending.
void WAITBUTTONRELEASED();

}  // namespace qstandin
