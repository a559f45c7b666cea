// Stand-ins for the header bar, the drop-down anchoring and the help pages that the editor's
// screens call before the units that own them exist; each does the least its caller relies on.
#pragma once

#include "mz8suite/mz8types.h"

class TIMAGE;

// The header bar: the window caption; no strip or buttons (the game paints none).
extern MZBOOLEAN DRAWHELP;
void DRAWHEAD(const MZSTRING& HEADSTR, TIMAGE* ICONIMAGE);
void DRAWBACK();
void CLEARHEAD();

// The next list or menu drops from button N of the current instance, at least as wide as it.
void SETBUTTONDROPDOWNA(MZINTEGER N, MZINTEGER Z);
// The help pages: nothing yet.
void SHOWHELP(MZINTEGER N);
