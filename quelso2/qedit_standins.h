// Stand-ins for the toolkit routines and globals the edit fields and scroll bars call before
// the units that own them exist: each does the least its caller relies on.
#pragma once

#include <cstdint>

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"
#include "quelso2/logfont.h"

class TIMAGE;

// The current modal level and the event of the widget that fired this step.
extern MZINTEGER QINSTANCE;
extern MZINTEGER QEVENT;
// What the last edit field reported (0 none, 1 left unchanged or cancelled, 2 entered or
// changed, 3 a key was handled) and its event; how the last bar report came (0 arrow, 3 page
// back, 4 page forward, 5 thumb); the scroll-bar hold (0 idle, 1 thumb drag, 2/3 back/forward
// arrow held by a key, 4/5 by the mouse) and QSTATE1, 1 right after an arrow hold ended.
extern MZINTEGER QEDITEVENT, QEDITEVENTN, QSCROLLEVENT, QSTATE, QSTATE1;
// The source rectangle of the next window-opening animation; -1 none.
extern MZINTEGER HATCHX1, HATCHY1, HATCHX2, HATCHY2;

// The duplicate check every widget maker runs first: 1 when an older widget of the current
// level had event J and was removed.
MZINTEGER CHECKFOROBJECT(MZINTEGER J);

// Bevel frames of S rings on QVIDEO123: raised and sunken.
void BUTTON(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2);
void UNBUTTON(MZINTEGER S, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2);
// Two-colour gradient bar; DEST nil means VIDEO123.
void BARFADE(TIMAGE* DEST, MZINTEGER RX1, MZINTEGER RY1, MZINTEGER RX2, MZINTEGER RY2, MZINTEGER CV, MZINTEGER CH,
             uint8_t R1, uint8_t G1, uint8_t B1, uint8_t R2, uint8_t G2, uint8_t B2);
// Waits for the mouse button's release for at most I / 85 seconds: 1 released or timed out,
// 0 when a request came first.
MZINTEGER PRESSBUTTON3(MZINTEGER I);

// The message window with one markup text, placed at (WX, WY).
MZINTEGER QMESSAGEWND(MZINTEGER WX, MZINTEGER WY, const MZSTRING& WS);

// The tooltip and the progress box.
void CLEARTOOLTIP();
extern MZINTEGER DRAWPR1;
void SETUPPR1();
void DRAWPROGRESS2(double R);

// Text in the system font of edit fields (font handle from CreateFontIndirect).
void GETTEXTSIZE(MZINTEGER& W, MZINTEGER& H, uintptr_t FONT, const MZSTRING& TEXT);
MZINTEGER MYTEXTWIDTH(uintptr_t FONT, const MZSTRING& TEXT);
void WRITEMYIMAGE(uintptr_t FONT, TIMAGE* IMAGE, MZINTEGER X, MZINTEGER Y, const MZSTRING& TEXT, TCOLOUR C);

struct TEDIT;
// The character-map dialog for an edit field.
void CHARACTERMAP(const MZSTRING& CAPTION, TEDIT* E);
