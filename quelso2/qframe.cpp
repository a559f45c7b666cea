// The toolkit's per-frame process: lock, pump and latch, window resize, requests, the frame's
// typed key, the global keys and the present.
#include "platform/vkeys.h"
#include "quelso2/qframe.h"

#include <algorithm>

#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8keybd.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qglobals.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qpresent.h"
#include "quelso2/qrecover.h"
#include "quelso2/qshell.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"

MZBOOLEAN PROCESSDONTUPDATEVIDEO123 = false;
MZBOOLEAN SHOWTUTS = false;
MZINTEGER TUTNAME = 1;
MZINTEGER TUTSHOWING = 0;

namespace {

// True while the full-screen hook runs: the frames of its own re-initialisation must not
// start it again.
bool g_toggling = false;

const UnitState frame_state(quelso2_units(), PROCESSDONTUPDATEVIDEO123, SHOWTUTS, TUTNAME, TUTSHOWING, g_toggling);


void resize_step() {
  if (!VIDEOACTIVE() || WINSHELLFULLSCREEN || NORESIZEWINDOW || MBKEY2 != 0 || !VIDEO123) return;
  if (RESX2 == VIDEO123->MYWIDTH && RESY2 == VIDEO123->MYHEIGHT) return;
  RESX = RESX2;
  RESY = RESY2;
  DONTCREATEWINDOW = true;
  CLOSEGRAPHICS();
  OPENGRAPHICS(RESX, RESY, BPP, VIDFLAGS);
  DONTCREATEWINDOW = false;
  if (INIT2COMPLETE) {
    REINITQUELSO();
    SETWREBOOT();
  }
}

void tutorial_pages() {
  MZINTEGER marker = -3;
  for (;;) {
    // Compared after the clamp: Next on the last step or Previous on the first opens that
    // step once more, and closing it ends the pass.
    TUTNAME = std::clamp<MZINTEGER>(TUTNAME, 1, 2);
    const MZINTEGER before = TUTNAME;
    if (!QKEYS[VK_CONTROL] && TUTSHOWING == 0 && (key_newly_pressed(VK_F2) || marker == -1)) {
      if (TUTNAME == 1)
        SHOWTUT1(marker);
      else
        SHOWTUT2(marker);
    }
    marker = -3;
    if (TUTNAME == before) break;
    marker = -1;
  }
}

}  // namespace

void QUELSOPROCESS() {
  // First, so that this frame's pump latches the input that follows the box.
  report_late_open_failure();
  TVIDEO* v = VIDEO();
  if (!v->GETDISPLAYLOCK()) VIDEOLOCK();
  WINSHELL_CLEARQKEYS2();
  KEYSPROCESSED = true;
  WINSHELL_PROCESS();
  resize_step();
  CHECKWREBOOT();
  WINSHELL_CHECKDISPLAY();
  QUELSOKEYS();
  if (PROCESSDONTUPDATEVIDEO123)
    PROCESSDONTUPDATEVIDEO123 = false;
  else
    VIDEOMYUPDATE();
  if (QDOUBLECLICK == 1 && QMY < FULLSCREEN * 20 * USEMYHEAD && header_button_exists(1)) MYMINIMIZE();
}

void QUELSOKEYS() {
  QKEY = NO_KEY;
  QKEY2 = NO_KEY;
  if (KEYWAITING()) {
    QKEY = static_cast<unsigned char>(KEYREAD());
    if (QKEY == 0) {
      if (KEYWAITING())
        QKEY2 = static_cast<unsigned char>(KEYREAD());
      else
        QKEY = NO_KEY;  // an incomplete pair counts as no key
    }
  }
  PROCESSSPECIALKEYEVENTS();
}

void PROCESSSPECIALKEYEVENTS() {
  if (SHOWTUTS) tutorial_pages();
  // F4 toggles once per press: a held key, or the frames the toggle runs itself, start
  // nothing further.
  if (!any_modifier_held() && key_newly_pressed(VK_F4) && TOGGLEFULLSCREENP &&
      !g_toggling) {
    g_toggling = true;
    try {
      TOGGLEFULLSCREENP();
    } catch (...) {
      g_toggling = false;
      throw;
    }
    g_toggling = false;
  }
}

