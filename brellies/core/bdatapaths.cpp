// The data tree's paths: each folder and file under data\Brellies\ that the game reads or writes, relative to MAINDIR.
#include "brellies/core/bdatapaths.h"

#include "mz8suite/convert.h"

MZSTRING campaign_level_file(MZINTEGER N) { return "level" + I2S(int64_t(N)) + ".qfx"; }
MZSTRING thumbnail_file(MZINTEGER N) { return "lev" + I2S(int64_t(N)) + ".jpg"; }
MZSTRING player_file(const MZSTRING& NAME) { return NAME + ".qpla"; }
