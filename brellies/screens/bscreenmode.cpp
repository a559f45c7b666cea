// The game's screen-mode hooks: the video flags, the switch between window and full screen, and the re-open in the game's mode.
#include "brellies/screens/bscreenmode.h"

#include <exception>

#include "brellies/files/bconfig.h"
#include "brellies/objects/bpickups.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/play/bsweep.h"
#include "brellies/rules/btiles.h"
#include "mz8suite/mz8types.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qplacement.h"
#include "brellies/play/bgraphics.h"
#include "brellies/core/breset.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"
#include "quelso2/qglobals.h"
#include "quelso2/qpresent.h"
#include "quelso2/qupdate.h"
#include "quelso2/quelso2.h"

ScreenOpener SCREENOPENER = OPENGRAPHICS;

namespace {

const UnitState screenmode_state(brellies_units(), SCREENOPENER);

// Opens the screen in the mode the flags ask for; false when it is refused.
bool open_asked_mode() {
  try {
    return SCREENOPENER(RESX, RESY, BPP, VIDFLAGS) == MZ_OK && VIDEOACTIVE();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void SETVIDFLAGS() {
  RESX = 640;
  RESY = 480;
  BPP = 32;
  VIDFLAGS = GAME_VIDFLAGS;
  if (FULLSCREEN == 0) VIDFLAGS |= GAME_WINDOWFLAG;
}

bool TOGGLEFULLSCREEN(MZINTEGER N) {
  const MZINTEGER before = FULLSCREEN;
  const MZINTEGER winleft = WINLEFT, wintop = WINTOP, winx = WINX, winy = WINY;
  if (N == 1) {
    if (FULLSCREEN == 0) {
      platform::window_position(WINX, WINY);
    } else {
      WINLEFT = WINX;
      WINTOP = WINY;
    }
  }
  FULLSCREEN += N;
  if (FULLSCREEN > 1) FULLSCREEN = 0;
  SETVIDFLAGS();
  CLOSEGRAPHICS();
  bool opened = open_asked_mode();
  if (!opened && FULLSCREEN != before) {
    // The mode was refused: back to the one that was open, as it was.
    FULLSCREEN = before;
    WINLEFT = winleft;
    WINTOP = wintop;
    WINX = winx;
    WINY = winy;
    SETVIDFLAGS();
    CLOSEGRAPHICS();
    if (!open_asked_mode()) FATAL("the screen cannot be opened again in its previous mode");
  } else if (!opened) {
    FATAL("the screen cannot be opened again");
  }
  REINITQUELSO();
  MESSAGEFONT = 95;
  CLEARHEAD();
  SETWREBOOT();
  if (FULLSCREEN == 0) CHECKWINDOWONSCREEN();
  return opened;
}

void TOGGLEFULLSCREENPROC() {
  TOGGLEFULLSCREEN(1);
  SAVECONFIG();
  SETWREBOOT();
}

void SETSCREENMODE2() {
  TOGGLEFULLSCREEN(0);
  QEVENT = 0;
  LOADGRAPHICS();
}

bool open_game_screen() {
  SETVIDFLAGS();
  if (open_asked_mode()) return true;
  if (FULLSCREEN == 0) return false;
  FULLSCREEN = 0;  // full screen refused: a window
  SETVIDFLAGS();
  return open_asked_mode();
}
