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

// The play display: balls, paddle, score and the health bar.
void draw_balls_and_paddle();
void draw_score_and_health();
// Level end and game over: nothing yet. A lost ball leaves play; the last one
// comes back to the paddle.
void level_end();
void lose_ball(MZINTEGER B);
// The keys of play: Esc ends the level (in place of the quit question).
void keys_of_play();
// The header bar's buttons and the window placement: nothing yet.
void CLEARHEAD();
void CHECKWINDOWONSCREEN();
void CENTERWINDOWPROC();

}  // namespace gstandin
