// Stand-ins for the toolkit routines and globals the edit fields and scroll bars call before
// the units that own them exist: each does the least its caller relies on.
#include "quelso2/qedit_standins.h"

#include "mz8suite/convert.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qedit.h"
#include "quelso2/qframe.h"
#include "quelso2/qreset.h"
#include "quelso2/qscroll.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"


