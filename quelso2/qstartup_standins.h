// Stand-ins for toolkit routines and globals that the frame and the start-up call before the
// units that own them exist. Each does the least its caller relies on; the owning unit replaces it.
#pragma once

#include <cstdint>

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"
#include "quelso2/logfont.h"

class TIMAGE;

namespace qstandin {

// Pointer shapes: the drawn pointer image (none until set), its displacement from the
// pointer position; applying the shape asked for, and choosing one.
extern TIMAGE* MPTIMAGE;
extern MZINTEGER CUR_DX, CUR_DY;
void QUELSOSETCURSOR();
void QUELSOCURSOR(MZINTEGER N);

// Fonts, sounds and the built-in images.
extern MZBOOLEAN NOSOUND;
void LOADFONTS();
void LOADSOUND(MZINTEGER SLOT, const MZSTRING& NAME);
void GETFONTNAMES();
void LOADIMAGES();
void UNLOADIMAGES();
MZBOOLEAN builtin_image1_loaded();

// Defaults of the menus, windows, edit fields and message windows.
void CLEARMENUIMAGES();
void RESTOREDEFAULTMENUCOL();
void DEFAULTWND();
void set_inactive_tint(MZBOOLEAN ON);
// MENUFONT := 95, MESSAGEFONT := 95, LISTBOXFONT := 1.
void reset_font_codes();

// Widgets: clearing the current level, the persistent header's button of an event,
// whether the pointer is over an active edit field of the current level.
void QCLEAROBJECTS();
MZBOOLEAN header_button_exists(MZINTEGER EVENT);
MZBOOLEAN pointer_over_active_edit();

// XOR outline of a rectangle on VIDEO123, every outline pixel once.
void RECTANGLEXOR(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, TCOLOUR C);

// The tooltip's saved background: freed, and the redraw flag cleared.
void free_tooltip_background();
// Tutorial pages.
void SHOWTUT1(MZINTEGER N);
void SHOWTUT2(MZINTEGER N);
// Frames with pointer shape 0 until no mouse button is held or a request is pending.
void WAITBUTTONRELEASED();

}  // namespace qstandin
