// The design limit messages.
#include "browser/designlimits.h"

#include "browser/breset.h"
#include "mz8suite/convert.h"
#include "quelso2/qvideo_globals.h"

MZINTEGER MAXWIDTH = 0, MAXHEIGHT = 0;
MZINTEGER MAXLINESN[5] = {0, 0, 0, 0, 0};

namespace {
const UnitState limits_state(browser_units(), MAXWIDTH, MAXHEIGHT, MAXLINESN);
}  // namespace

void MAXSIZEMESSAGE(const MZSTRING& S) {
  // The message is longer than one string holds: its parts go as the window's five texts,
  // which it reads as one.
  QMESSAGEWND5(-3, -1, S,
               "/hMaximum Design Size/nThe maximum design size is currently set at " + I2S(MAXWIDTH) + "x" +
                   I2S(MAXHEIGHT),
               "/nTo load a design larger than that, select 'Memory Configuration Setup' from the Options menu",
               "/nto increase the maximum width and height setting.", "");
}

void MAXIMUMSPECIALSTITCHANDOBJECTS() {
  QMESSAGEWND5(-3, -1, "/hMaximum Special Stitch & Objects",
               "/nThe maximum special stitch & objects is currently set at " + I2S(MAXLINESN[2]),
               "/nTo increase the special stitch & objects limit, select 'Memory Configuration Setup' from the file "
               "menu.",
               "", "");
}
