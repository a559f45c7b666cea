// Scroll bars: the bar record and list, geometry, painting, arrow, page and thumb handling,
// the hold state shared with the modal-loop step.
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

struct TSCROLL;
using PSCROLL = TSCROLL*;

struct TSCROLL {
  MZINTEGER I = 0;      // modal level when made
  MZINTEGER EVENT = 0;  // event reported
  MZINTEGER X = 0, Y = 0, W = 1, H = 1;
  MZINTEGER Z = 0;      // bevel rings of arrows, trough and thumb
  int8_t BS = 0;        // arrow box length along the axis; 0 for an inert bar
  uint8_t SCRLT = 0;    // style 0 to 6
  MZINTEGER S = 0;      // page size
  MZINTEGER N0 = 0;     // position when the current press began
  MZINTEGER MOVEMENT = 1;
  MZINTEGER PAUSE = 250;
  MZINTEGER PAUSE2 = 50;
  MZINTEGER* M = nullptr;  // the caller's count
  MZINTEGER* N = nullptr;  // the caller's position
  PSCROLL NEXT = nullptr;
  TIMAGE* SCROLLIMAGE = nullptr;
  MZINTEGER KEY1 = 0, KEY2 = 0, PGDNKEY = 0, PGUPKEY = 0;

  // Clamps M and N and computes the geometry globals.
  void SETXY();
};

// The bar list, newest first.
extern PSCROLL SCROLLLIST;

// Geometry of the bar measured last, in back-buffer coordinates along its axis.
extern MZINTEGER SPACETOP, SPACEBOTTOM, SPACESIZE, POSTOP, POSBOTTOM, POSSIZE;
// Thumb drag: pointer offset within the thumb, and the cross coordinate it is held on.
extern MZINTEGER MOFFSET, MLINE;
// Position change of the last press.
extern MZINTEGER QSCROLLMOVED;
// Hold state shared with the modal-loop step (QSTATE, QSTATE1 and QSCROLLEVENT are the step's).
extern PSCROLL SCP;         // the bar being held or dragged
extern MZINTEGER SCPAUSE;   // milliseconds after which the current arrow hold ends
extern MZINTEGER SCROLLCOUNT, SCROLLCOUNT2;

PSCROLL QSCROLL(MZINTEGER J, MZINTEGER SIZ, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, MZINTEGER B,
                MZINTEGER SZ, MZINTEGER& M, MZINTEGER& N);
PSCROLL QSCROLLOF(MZINTEGER J);
void QSCROLLREFRESH(PSCROLL S);
void SCROLLUPKEY(PSCROLL S, MZINTEGER SRC);
void SCROLLDOWNKEY(PSCROLL S, MZINTEGER SRC);
void DOSCROLL(PSCROLL S);
void ENDOFDOSCROLL(PSCROLL S);
void QMOVESCROLLS(MZINTEGER MX, MZINTEGER MY);
void QCLEARSCROLL(PSCROLL P);
void QCLEARSCROLLS();

// Ending holds: QSTATE 0 and the mouse free over the back buffer; and ending a held back or
// forward arrow of SCP (its unpressed box pasted back, QSTATE1 := 1).
void CLEARQSTATE();
void CLEARSTATE24();
void CLEARSTATE35();

// The modal-loop step's scroll-bar parts: a running hold or drag (QSTATE 1 to 5), and the
// idle pass over the bars of the current level (presses, arrow keys, page keys).
void scroll_hold_step();
void scroll_bars_step();
