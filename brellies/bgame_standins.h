// Stand-ins the game program uses until the units that own these services exist.
#pragma once

#include "brellies/bpickups.h"
#include "brellies/blevelsetup.h"
#include "brellies/bsweep.h"
#include "brellies/btiles.h"
#include "mz8suite/mz8types.h"

class TTIMER;

// Globals that other game units and the toolkit's message windows define; the
// stand-in definitions are weak, so the owners' definitions take their place.
extern MZINTEGER MESSAGEFONT;  // the message windows' font code

namespace gstandin {


}  // namespace gstandin
