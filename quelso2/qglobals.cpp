// Toolkit globals and hooks that the media library reads and calls, with their start values.
#include "quelso2/qglobals.h"

void qglobals_reset() {
  FULLSCREEN = 0;
  WINX = WINY = 0;
  SNDN = 100;
  SOUNDOPTION = 1;
}
