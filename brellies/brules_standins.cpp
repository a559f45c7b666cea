// Stand-ins the game rules use until the units that own these services exist.
#include "brellies/brules_standins.h"

void sprite_size(MZINTEGER, MZINTEGER& W, MZINTEGER& H) { W = H = 0; }
