// Stand-ins the front end calls until the units that own these services exist: the toolkit's
// header bar and the extra games' settings. Each definition is weak, so the owner's definition
// takes its place.
#pragma once

#include "mz8suite/mz8types.h"

class TIMAGE;

// The header bar: the caption is set; the game paints no strip of its own, so the back,
// exit and help buttons are never made and clearing removes nothing.
extern MZBOOLEAN DRAWHELP;
void DRAWHEAD(const MZSTRING& HEADSTR, TIMAGE* ICONIMAGE);
void DRAWBACK();
void DRAWEXIT();
void CLEARHEAD();

// The extra games' length (ship speed) and the time they run.
extern MZINTEGER SHIPGAMESPEED;
extern MZINTEGER GAMELEFT;

// The toolkit's window-placement and quick-help routines, declared here until the toolkit's
// own headers have them (they are defined in the toolkit).
void SETHATCHTOMOUSECURSOR();
void HELPTIPCURRENT();
