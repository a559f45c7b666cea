// Stand-ins for toolkit routines and globals that the frame and the start-up call before the
// units that own them exist. Each does the least its caller relies on; the owning unit replaces it.
#include "quelso2/qstartup_standins.h"

#include <algorithm>

#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qframe.h"
#include "quelso2/qreset.h"

namespace qstandin {

TIMAGE* MPTIMAGE = nullptr;
MZINTEGER CUR_DX = 0, CUR_DY = 0;
MZBOOLEAN NOSOUND = false;

namespace {
bool g_images_loaded = false;
const UnitState standin_state(quelso2_units(), MPTIMAGE, CUR_DX, CUR_DY, NOSOUND, g_images_loaded);
}  // namespace

void QUELSOSETCURSOR() {}
void QUELSOCURSOR(MZINTEGER N) { QMPT = N; }

void LOADFONTS() {}
void LOADSOUND(MZINTEGER, const MZSTRING&) {}
void GETFONTNAMES() {}
void LOADIMAGES() { g_images_loaded = true; }
void UNLOADIMAGES() { g_images_loaded = false; }
MZBOOLEAN builtin_image1_loaded() { return g_images_loaded; }

void DEFAULTWND() {}
void set_inactive_tint(MZBOOLEAN) {}

void free_tooltip_background() {}
void SHOWTUT1(MZINTEGER) {}
void SHOWTUT2(MZINTEGER) {}

void WAITBUTTONRELEASED() {
  QUELSOCURSOR(0);
  while (QMB != 0 && QREBOOT == 0) {
    QMPT = 0;
    QUELSOPROCESS();
  }
}



}  // namespace qstandin
