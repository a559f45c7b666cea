// The toolkit's unit QUELSO2: its start-up state, named colours and timers, the module
// initialisation, start-up on an open screen, re-initialisation after a screen change and shutdown.
#pragma once

#include <cstdint>

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"
#include "quelso2/logfont.h"

class TIMAGE;
class TTIMER;
class DOTSET;
class TSTRLIST;

// ------------------------------------------------------------ start-up state

// 1: the toolkit paints its own 20-pixel title strip in full screen (the game sets 0).
extern MZINTEGER USEMYHEAD;
// True once the toolkit has started; false again while it re-initialises.
extern MZBOOLEAN INIT2COMPLETE;

// ------------------------------------------------------------ images made at start-up

// Scratch copy of the back buffer for the tinted present; made and remade with VIDEO123.
extern TIMAGE* VIDEO1234;
// The shared saved screen of modal windows, and whether a window holds it.
extern TIMAGE* _BACK1;
extern MZBOOLEAN _BACK1USED;
// The progress box: its image (back buffer width x 20), a second image, size and place.
extern TIMAGE* PROGRESSIMAGE;
extern TIMAGE* PROGRESSIMAGE2;
extern MZINTEGER PROGRESSW, PROGRESSH, PROGRESSX, PROGRESSY;

// ------------------------------------------------------------ named colours (device colours of the back buffer)

extern TCOLOUR QBLACK, QWHITE, QGWHITE, QRED, QBLUE, QYELLOW;
extern TCOLOUR DESKTOPCOLOR, MESSAGETEXTCOLOR, QCOLOR;
extern TCOLOUR WINDOWBORDERDARKCOLOUR, MENUBORDERDARKCOLOUR;
extern TCOLOUR OKCOLOR, CANCELCOLOR, CLOSECOLOR;
extern TCOLOUR QMENUTEXTCOLOR, QMENUTEXTCOLORDISABLED;
extern TCOLOUR SCROLLCOLOR1, SCROLLCOLOR2;
extern TCOLOUR INACTIVETINTCOLOR;

// ------------------------------------------------------------ module data

// The fixed dither pattern of gradients: 1001 values 0 to 7, the same in every run.
constexpr int RANDMAP_SIZE = 1001;
extern uint8_t RANDMAP[RANDMAP_SIZE];

// Text mask for anti-aliased edit-field text.
extern DOTSET* EDITDOTS;
// The file browser's path menu.
extern TSTRLIST* PATHSTRLIST;

// The toolkit's timers, made and started by the module initialisation (the present
// step's LASTVIDEO123UPDATETIME and the marker colours' timer belong to their units).
extern TTIMER* SCROLLTIMER;
extern TTIMER* DROPDOWNTIMER;
extern TTIMER* PROGRESSTIMER;
extern TTIMER* BUTTONTIMER;
extern TTIMER* TTIPTIMERTIME;
extern TTIMER* CURCOUNTTIME;
extern TTIMER* BROWSERTIMER;
extern TTIMER* KEYTIMER;

// The system font of edit-field text: its handle (0 none) and its all-zero record.
extern uintptr_t TTFONTCURRENT;
extern LOGFONT TTLOGFONT;

// Screen depth below which the toolkit warns that its graphics look wrong.
constexpr MZINTEGER QUELSO_MIN_BPP = 15;
extern const char* const QUELSO_LOW_BPP_TEXT;

// ------------------------------------------------------------ life cycle

// The module initialisation: every default of the unit, the dither map, the timers,
// the browser's window object. Runs once before the program's own code.
void QUELSO2_INIT();
// Starts the toolkit on the screen the program has opened.
void INITQUELSO();
// Rebuilds what depends on the screen mode after the screen was reopened.
void REINITQUELSO();
// The part shared by both: masks, colours, window colours, text font, images, progress box,
// then one frame.
void INIT2();
// Shuts down in order and ends the process with CODE; does not return.
[[noreturn]] void EXITQUELSO(MZINTEGER CODE = 0);
void LOADTEXTCURRENT();
