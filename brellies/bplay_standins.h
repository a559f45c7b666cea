// Stand-ins the keys of play and the level's end use until the units that own these services exist.
#pragma once

#include "mz8suite/mz8types.h"

namespace pstandin {

// The hoop round: its set-up when a level's results are dismissed, and its
// per-frame bookkeeping (a throw costs a ball, the round ends with the last).
void setup_hoop_round();
void hoop_round_frame();
// The extra games' results texts: nothing yet.
void draw_extra_results();

}  // namespace pstandin
