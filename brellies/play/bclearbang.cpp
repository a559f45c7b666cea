// The level-cleared sweep: a band climbing the playfield that hits every cell of its row as a ball in heat.
#include "brellies/play/bclearbang.h"

#include "brellies/core/bgameglobals.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/play/bsweep.h"
#include "brellies/rules/btiles.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8types.h"
#include "mz8suite/mzround.h"
#include "quelso2/qcolour.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qrandom.h"
#include "quelso2/qvideo_globals.h"

// Sweeps the cleared playfield upward, one step a frame. After start_clearbang sets CB to 15,
// CLEARBANG lowers it by CBT's elapsed reading, strikes the sixteen columns of that row under a
// HeatScope and draws the band. IX and IY serve as the cell cursor and keep their changed values
// afterwards.
double CB = 15.0;
TCOLOUR CCOL = 0;

namespace {
const UnitState clearbang_state(brellies_units(), CB, CCOL);
}  // namespace

void start_clearbang() {
  LEVELMODE = PHASE_BLAST;
  CB = 15.0;
  if (CBT) CBT->RESTART();
  CCOL = TCOLOUR(REALTOVIDEO(REALHSV(RANDOM(360), 100, 100)));
}

void CLEARBANG() {
  CB -= CBT ? CBT->GETELAPSED() : 0.0;
  IY = trunc_to_int(CB);
  if (IY < 0) {
    LEVELMODE = PHASE_BLAST_DONE;
    return;
  }
  for (IX = 0; IX <= 15; ++IX) {
    const HeatScope heat;
    CHECKSPOT(0.0, 0.0);
  }
  if (!VIDEO123) return;
  const MZINTEGER top = trunc_to_int(CB * 20.0);
  for (MZINTEGER a = 0; a <= 6; ++a) {
    // The seven lines fade from black to the full colour: a component of 255 gives 0 at a = 0, 127
    // at a = 3 and 255 at a = 6.
    const auto shade = [a](MZINTEGER c) { return uint8_t(c * a / 6); };
    VIDEO123->HLINE(0, top + a, 639,
                    VIDEO123->RGB(shade(red_of(CCOL)), shade(green_of(CCOL)), shade(blue_of(CCOL))));
  }
}
