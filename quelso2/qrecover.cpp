// Screen recovery and upkeep: the display test and re-open, the back buffers refitted to the
// screen, the two screen hooks of the embedding program, minimise, clear, halt and desktop mode.
#include "mz8suite/mz8override.h"
#include "quelso2/qrecover.h"

#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qglobals.h"
#include "quelso2/qpresent.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"

QScreenHook TOGGLEFULLSCREENP = nullptr;
QScreenHook SETSCREENMODE2P = nullptr;
MZBOOLEAN RESUNAVAILABLE = false;
const char* const REOPEN_FAILED_TEXT = "unable to re-open the display";

namespace {

const UnitState recover_state(quelso2_units(), TOGGLEFULLSCREENP, SETSCREENMODE2P, RESUNAVAILABLE);

// A pump that a missing or broken window cannot stop.
void guarded_pump() {
  try {
    if (WINSHELLHANDLE != 0) WINSHELL_PROCESS();
  } catch (...) {
  }
}

// Present, pump and clear grey 170; false when any of it fails.
bool display_works() {
  try {
    VIDEOUPDATE();
    WINSHELL_PROCESS();
    TVIDEO* v = VIDEO();
    v->CLS(v->RGB(170, 170, 170));
    return true;
  } catch (...) {
    return false;
  }
}

// One re-open in the current mode; false when it failed. An open that answers an error
// code has failed as surely as one that raises.
bool reopen_once() {
  try {
    if (SETSCREENMODE2P) {
      SETSCREENMODE2P();
    } else if (OPENGRAPHICS(RESX, RESY, BPP, VIDFLAGS) != MZ_OK) {
      return false;
    }
    VIDEO123BUGCOUNTER = 0;
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void REOPENGRAPHICS() {
  for (int attempts = 1;; ++attempts) {
    if (display_works()) return;
    platform::sleep_ms(RECOVERY_PAUSE_MS);
    if (attempts >= DISPLAY_TEST_TRIES) break;
  }

  WINSHELLACTIVE = true;
  DONTCREATEWINDOW = true;
  const OverrideScope dont_close(DONT_CLOSE, true);
  for (int attempts = 0;;) {
    try {
      CLOSEGRAPHICS();
    } catch (...) {
    }
    if (attempts > 2) {
      // From the 4th attempt on the next open makes a new window.
      if (WINSHELLHANDLE != 0) platform::window_close();
      WINSHELLHANDLE = 0;
    }
    ++attempts;
    if (reopen_once()) break;
    if (attempts >= REOPEN_TRIES) FATAL(REOPEN_FAILED_TEXT);
    guarded_pump();
    platform::sleep_ms(RECOVERY_PAUSE_MS);
  }
  guarded_pump();
  if (QREBOOT == REQUEST_CLOSE) QREBOOT = REQUEST_NONE;
}

void REINITVIDEO123() {
  TVIDEO* v = VIDEO();
  if (VIDEO123 && v->MYWIDTH == VIDEO123->MYWIDTH && v->MYHEIGHT == VIDEO123->MYHEIGHT &&
      v->MYDEPTH == VIDEO123->MYDEPTH)
    return;
  MZFREECLASS(VIDEO123);
  MZFREECLASS(VIDEO1234);
  VIDEO123 = new TIMAGE(v->MYWIDTH, v->MYHEIGHT);
  VIDEO1234 = new TIMAGE(v->MYWIDTH, v->MYHEIGHT);
  VIDEO123->CLS(v->RGB(90, 90, 90));
}

void MYMINIMIZE() {
  if (WINSHELLHANDLE != 0) WINSHELL_PROCESS();
  platform::window_minimize();
}

void MYCLS(TIMAGE* DEST, TCOLOUR COL) {
  MZINTEGER x1, y1, x2, y2;
  DEST->GETCLIPREGION(x1, y1, x2, y2);
  DEST->BAR(x1, y1, x2, y2, COL);
}

void MYHALT() { MYHALT(0); }

void MYHALT(MZINTEGER CODE) {
  delete_stop_marker();
  platform::exit_process(int(CODE));
}

void SETRESWIN() {
  const MZINTEGER old_x = RESX, old_y = RESY, old_bpp = BPP;
  RESX = WINXRES;
  RESY = WINYRES;
  BPP = WINBPP;
  RESUNAVAILABLE = false;
  if (WINXRES < 640 || WINYRES < 480) {
    if (old_x >= 640 && old_y >= 480) {
      RESX = old_x;
      RESY = old_y;
    } else {
      RESX = 640;
      RESY = 480;
    }
    RESUNAVAILABLE = true;
    USINGWINRES = false;
  }
  if (WINBPP < QUELSO_MIN_BPP) {
    BPP = old_bpp < QUELSO_MIN_BPP ? QUELSO_MIN_BPP : old_bpp;
    RESUNAVAILABLE = true;
    USINGWINRES = false;
  }
  FULLSCREEN = 1;
}

