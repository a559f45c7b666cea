// The header bar: the window caption of every screen and, in full screen, the toolkit's own
// 20-pixel title strip with its Back, Cancel or Exit, Minimise and Help buttons.
#pragma once

#include "mz8suite/mz8types.h"
#include "mz8suite/mz8win32.h"

class TIMAGE;
struct TBUTTON;

// DRAWBACK and DRAWEXIT add the Help button only while set.
extern MZBOOLEAN DRAWHELP;
// The Help button last made here; nil when none (also once that button is removed).
extern TBUTTON* HELPBUTTON;
// Redraws a host program's own title strip; nil unless the host sets it.
using QHeadProc = void (*)();
extern QHeadProc DRAWMYHEADP;

// Events of the header's buttons (widget level -1): the per-step update stores the first three
// in QREBOOT as they are, and counts the icon's towards the system menu.
constexpr MZINTEGER HEAD_BACK = REQUEST_WINDOW, HEAD_MINIMIZE = REQUEST_MINIMISE, HEAD_HELP = REQUEST_HELP,
                    HEAD_ICON = 4;

// Puts back the screen under a finished progress box, paints the strip (full screen with
// USEMYHEAD 1) and sets the window caption. Does nothing before the toolkit has started.
void DRAWHEAD(const MZSTRING& HEADSTR, TIMAGE* ICONIMAGE);
// The strip's right-hand buttons (full screen with USEMYHEAD only): Back, Cancel or Exit,
// Minimise and Help, and the icon button.
void DRAWBACK();
void DRAWEXIT();
void DRAWCANCEL();
// Removes the Back/Cancel/Exit, Minimise and Help buttons; HELPBUTTON := nil.
void CLEARHEAD();
