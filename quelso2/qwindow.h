// The modal window: a title bar and body painted over a saved (optionally tinted) screen, with
// its opening animation, title-bar buttons, the outside-click flash, dragging and rebuilding.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

class TIMAGE;

struct TWND {
  MZSTRING WS;             // caption
  TIMAGE* WP = nullptr;    // not used by the window
  TIMAGE* _BACK = nullptr; // the saved screen while open
  MZINTEGER I = 0;         // modal level, set when opened
  MZINTEGER WX = 0, WY = 0, WW = 0, WH = 0;
  uint8_t BODYR1 = 0, BODYR2 = 0, BODYG1 = 0, BODYG2 = 0, BODYB1 = 0, BODYB2 = 0;
  uint8_t HEADR1 = 0, HEADR2 = 0, HEADG1 = 0, HEADG2 = 0, HEADB1 = 0, HEADB2 = 0;
  MZINTEGER WEXIT = 0, WCANCEL = 0, WEXIT2 = 0;  // events of the title-bar buttons, 0 none
  MZINTEGER RESULT = 0;

  MZINTEGER INIT(MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, const MZSTRING& S);
  void SETBODY(uint8_t R1, uint8_t G1, uint8_t B1, uint8_t R2, uint8_t G2, uint8_t B2);
  void SETHEAD(uint8_t R1, uint8_t G1, uint8_t B1, uint8_t R2, uint8_t G2, uint8_t B2);
  MZINTEGER DOMODAL();
  void REFRESHMODAL();
  void ADDEXIT(MZINTEGER N);
  void ADDCANCEL(MZINTEGER N);
  void ADDEXIT2(MZINTEGER N);
  // Once per step of the caller's loop: flash, re-layout request when painted over, drag.
  void MOVE();
  void MOVE2();
  void ENDMODAL();
};

// Only its colours are used: every TWND.INIT copies them.
extern TWND DEFAULTWND;
// Set before ENDMODAL of a window about to be rebuilt: the saved screen goes to _STOREDBACK
// for the next DOMODAL.
extern MZBOOLEAN KEEPMODALBACKGROUND;
extern TIMAGE* _STOREDBACK;
// ENDMODAL pastes the saved screen back only while set, and sets it again.
extern MZBOOLEAN RESTOREBACKBUFFER;
// Tint the screen under an opening window with INACTIVETINTCOLOR (quelso2.h).
extern MZBOOLEAN INACTIVETINT;
// Source rectangle of the next opening animation; HATCHX1 -1 none.
extern MZINTEGER HATCHX1, HATCHY1, HATCHX2, HATCHY2;
extern MZINTEGER HATCHSPEED;

// The window colours of the start-up: body DESKTOPCOLOR, head (50,50,170) to (70,70,210).
void set_default_window();
void set_inactive_tint(MZBOOLEAN ON);

void QHATCHWINDOW(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZINTEGER XX1, MZINTEGER YY1,
                  MZINTEGER XX2, MZINTEGER YY2, MZINTEGER N);
void CLIPCURSORTOWINDOW(MZINTEGER MXB1, MZINTEGER MYB1, MZINTEGER MXB2, MZINTEGER MYB2);

// The start-up's re-initialisation replaces the shared saved screen: an image an open or
// rebuilding window still holds stays alive for that window (which frees it when it lets go);
// any other is freed. BACK1 is left nil.
void drop_shared_back(TIMAGE*& BACK1);
// The requests every modal window answers alike: 2 minimises, 3 opens the quick help. Clears
// the request and acts on it; false for any other request, which is left as it is.
bool answer_common_request();
