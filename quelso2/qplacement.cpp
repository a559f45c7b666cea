// Window placement on the desktop, waits for the mouse, and the source of the next opening
// animation at the pointer.
#include "quelso2/qplacement.h"

#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"
#include "quelso2/qframe.h"
#include "quelso2/qpointer.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwindow.h"

// Placement reads the window's rectangle, works out a new corner and passes it to move_window,
// which also keeps WINLEFT and WINTOP in step. Centring ends with the usable-area check, which has
// the last word. The three waits share one frame loop and differ only in their condition.
MZINTEGER FROMLEFT = 0, FROMTOP = 0, FROMRIGHT = 0, FROMBOTTOM = 0;

namespace {

const UnitState placement_state(quelso2_units(), FROMLEFT, FROMTOP, FROMRIGHT, FROMBOTTOM);

void move_window(MZINTEGER x, MZINTEGER y) {
  WINSHELL_MOVEWINDOW(x, y);
  WINLEFT = x;
  WINTOP = y;
}

template <typename Done>
void wait_frames(Done done) {
  QUELSOCURSOR(0);
  do {
    // Reset before every frame, so a shape chosen during the previous frame does not linger.
    QMPT = 0;
    QUELSOPROCESS();
  } while (!done() && QREBOOT == REQUEST_NONE);
}

}  // namespace

void CENTERWINDOWPROC() {
  if (FULLSCREEN == 1) return;
  MZINTEGER x = 0, y = 0, w = 0, h = 0;
  WINSHELL_WINDOWRECT(x, y, w, h);
  const platform::DisplayMode d = platform::desktop_mode();
  move_window((d.width - w) / 2, (d.height - h) / 2);
  CHECKWINDOWONSCREEN();
}

void CHECKWINDOWONSCREEN() {
  if (FULLSCREEN == 1) return;
  MZINTEGER x = 0, y = 0, w = 0, h = 0;
  WINSHELL_WINDOWRECT(x, y, w, h);
  WINSHELL_USABLEAREA(FROMLEFT, FROMTOP, FROMRIGHT, FROMBOTTOM);
  // Left and top are corrected last so that they win: a window 1200 wide in an area from 0 to 1000
  // gets x = -200, then 0.
  if (x + w > FROMRIGHT) x = FROMRIGHT - w;
  if (y + h > FROMBOTTOM) y = FROMBOTTOM - h;
  if (x < FROMLEFT) x = FROMLEFT;
  if (y < FROMTOP) y = FROMTOP;
  move_window(x, y);
}

void WAITBUTTONRELEASED() {
  wait_frames([] { return QMB == 0; });
}

void WAITBUTTONPRESSED() {
  wait_frames([] { return QMB != 0; });
}

void WAITTILLMOUSEEVENT() {
  wait_frames([] { return QMB != 0 || QMX != QMX0 || QMY != QMY0; });
}

void SETHATCHTOMOUSECURSOR() {
  if (QMX == POINTER_OFF_WINDOW && VIDEO123) {
    HATCHX1 = 0, HATCHY1 = 0, HATCHX2 = VIDEO123->MYWIDTH - 1, HATCHY2 = VIDEO123->MYHEIGHT - 1;
    return;
  }
  HATCHX1 = HATCHX2 = QMX;
  HATCHY1 = HATCHY2 = QMY;
}
