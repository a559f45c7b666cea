// Stand-ins the game program uses until the units that own these services exist.
#include "brellies/bgame_standins.h"


#include "brellies/bgameglobals.h"
#include "brellies/bgraphics.h"
#include "brellies/blevelfile.h"
#include "brellies/bsprites.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "quelso2/qfiles.h"
#include "quelso2/qframe.h"
#include "quelso2/quelso2.h"

#define STANDIN [[gnu::weak]]

STANDIN MZINTEGER MESSAGEFONT = 95;

namespace gstandin {


}  // namespace gstandin
