// Stand-ins for toolkit routines and globals that the frame and the start-up call before the
// units that own them exist. Each does the least its caller relies on; the owning unit replaces it.
#include "quelso2/qstartup_standins.h"

#include <algorithm>

#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qframe.h"
#include "quelso2/qpointer.h"
#include "quelso2/qreset.h"

namespace qstandin {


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
