// Edit fields: the field record and list, colours, measuring, painting, the caret, activation,
// the Tab order and the ends of editing; the key handler, clipboard and mouse placement.
#pragma once

#include <cstdint>

#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"
#include "quelso2/logfont.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qupdate.h"
#include "quelso2/qwidgets.h"
#include "quelso2/qwindow.h"

class TIMAGE;

struct TEDIT;
using PEDIT = TEDIT*;

struct TEDIT {
  MZINTEGER EVENT = 0;
  MZINTEGER Z = 0;           // bevel thickness
  MZINTEGER X = 0, Y = 0;    // outer top-left on the back buffer
  MZINTEGER W = 0, H = 0;    // outer size, bevel included
  uint8_t LEN = 0;           // maximum characters
  uint8_t EDITTYPE = 0;
  MZINTEGER EFONT = 1;       // -1 system font, 0 raw font, 1 to 4 toolkit fonts, 5 to 200 TrueType slots
  MZINTEGER ESCALE = 1;      // reduction factor of system-font text
  MZINTEGER TEXTHEIGHT = 0, CHARHEIGHT = 0, TEXTWIDTH = 0;
  double XPOS = 0;           // horizontal scroll of the text, 0 or negative
  MZINTEGER I = 0;           // modal level when made
  MZSTRING* S = nullptr;     // the caller's bound text
  MZSTRING PASSSTR;
  TCOLOUR COL = 0, BACKCOL = 0, INSERTCOL = 0, CARATCOL = 0;
  MZBOOLEAN ONBOOL = true;
  MZBOOLEAN PASSWORD = false;
  TIMAGE* EDITIMAGE = nullptr;  // the interior, (W - 2Z) x (H - 2Z)
  PEDIT NEXT = nullptr, PREV = nullptr;
};

// ------------------------------------------------------------ state

extern PEDIT EDITLIST;      // in order of creation
extern PEDIT EACTIVE;       // the field that takes keys; nil none
extern MZINTEGER ELOCATION;   // caret, from 1; 0 while no field is active
extern MZINTEGER ELOCATION2;  // selection anchor
extern MZSTRING ESTORES;      // the text when the active field was entered
extern MZBOOLEAN QEDITINSERT; // overwrite mode
extern MZINTEGER CURCOUNT, CURCOUNT0;  // caret blink phase and the phase drawn last
// Milliseconds of one caret blink phase (the desktop's caret blink time).
extern MZINTEGER CARETBLINKTIME;

// Measurements of the field measured last.
extern MZSTRING STRING0, STRING1, STRING2;
extern MZINTEGER LENGTH0, LENGTH1, LENGTH2, LENGTHC, EDITWIDTH;
extern MZINTEGER ECURX, ECUR2X, ECURY;

// Colours of fields made next, and the settings taken at creation.
extern TCOLOUR QEDITCOLOR, QBACKCOLOR, QCARATCOLOR, QEDITINSERTCOLOR;
extern MZINTEGER EDITFONT;
extern uint8_t EDITTYPE;


// The cache of rendered system-font text, and the key it was made for.
extern TIMAGE* TEXTIMAGE;
extern TIMAGE* TEXTIMAGE2;
extern MZSTRING LASTTEXTSTRING;
extern LOGFONT LASTTEXTLOGFONT;
extern MZINTEGER LASTTEXTSCALE;
extern TCOLOUR LASTTEXTCOL;
extern MZINTEGER LASTTEXTAAMODE;
extern MZINTEGER SELECTTEXTHEIGHT, SELECTTEXTWIDTH;

// Editing: the clipboard text last moved, the one-character mode of EDITKEY, and how far the
// pointer was pushed past a screen edge during a drag.
extern MZSTRING EDITCOPYSTRING;
extern MZINTEGER EDITSTATE;
extern char EDITCHAR;
extern MZINTEGER SETLOCATIONSPEEDOFFSET;

// ------------------------------------------------------------ fields

// A PASSWORD field is masked from its first draw, which QEDIT makes at once.
PEDIT QEDIT(MZINTEGER J, MZINTEGER SIZ, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, MZSTRING& S,
            uint8_t LEN, MZBOOLEAN PASSWORD = false);
PEDIT QEDITOF(MZINTEGER J);
void QCLEAREDIT(PEDIT P);
void QCLEAREDITS();
void QMOVEEDITS(MZINTEGER MX, MZINTEGER MY);
MZBOOLEAN ISEDIT(PEDIT E);
void QSETEDITCOLOR(TCOLOUR COL, TCOLOUR BACKCOL, TCOLOUR CARATCOL, TCOLOUR INSERTCOL);
void QEDITON(PEDIT E);
void QEDITOFF(PEDIT E);

void CHECKPASSWORDSTR(PEDIT E, MZSTRING& STR);
void EDITSETSIZES(PEDIT E);
void EDITXPOS(PEDIT E, MZINTEGER N);
void QEDITREFRESH(PEDIT E);
MZBOOLEAN EQUAL(const LOGFONT& LOG1, const LOGFONT& LOG2);
TIMAGE* CREATESCALEDDOWN(TIMAGE* SRC, MZINTEGER SCALE);

void SETCARATON();
void EDIT_DRAWCURSOR();
void QEDITACTIVATE(PEDIT E);
void QEDITACTIVATEALL(PEDIT E);
void ACTIVATENEXTEDIT();
void ENTEREDIT(MZINTEGER N);
void CANCELEDIT();
void DEACTIVATEEDIT();

// ------------------------------------------------------------ editing

void EDIT();
void EDITKEY(char N);
// Whether a key typed without Ctrl goes into the field as its character: every code but
// the field's editing keys (Backspace, Tab, Enter, Esc), the lead of an extended key (0)
// and no key (255).
bool edit_types_char(char C);
// Whether TEXT can be typed into a field of LEN characters: no longer, and each of its
// characters one that typing puts in.
bool edit_can_type(const MZSTRING& TEXT, MZINTEGER LEN);
void QEDITSETLOCATION(PEDIT E);

// The system's default beep.
void MESSAGEBEEP();

// Width of T in the field's font, as measuring and mouse placement take it.
MZINTEGER edit_text_width(const TEDIT* E, const MZSTRING& T);
// Whether a field has an interior to show text in; a field without one takes no input.
bool edit_has_interior(const TEDIT* E);
// Whether the pointer is over the active field of the current level.
MZBOOLEAN edit_pointer_over_active();
// The modal-loop step's edit-field parts: Tab and leaving the active field (before the
// buttons), and activation by a click or double click with the key handling (after them).
void edit_step_leave();
void edit_step();
