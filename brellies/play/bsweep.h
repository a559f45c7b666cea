// The ball sweep: balls and the paddle moved in whole-pixel sub-steps against the hoop, the tiles and the paddle; the paddle sound and the rules' stopwatches.
#pragma once

#include "mz8suite/mz8types.h"

class TTIMER;

// Time since the last ring deflection and the last accepted paddle hit.
extern TTIMER* HOOPTIMER;
extern TTIMER* PADDLESOUNDTIMER;
extern double PADDLESOUNDA;  // strength of the last accepted paddle hit
extern MZINTEGER SHOTS;      // baskets scored this hoop round

// Sweeps every live ball from (BALLXO, BALLYO) to its new position and the
// paddle from last frame's place to this frame's; resolves the first contact.
// Leaves BALL at 5. Does nothing in the modes without balls (101 and above).
void CHECK();
// The bounce sound of ball BALL on the paddle, before its velocity changes.
void PLAYPADDLESOUND();

// Called at every sub-step with the ball, its box and the paddle's box when set
// (tests watch the sweep's geometry through it).
extern void (*sweep_substep_hook)(MZINTEGER BALL, MZINTEGER BX, MZINTEGER BY, MZINTEGER PX, MZINTEGER PY);

// The rules' stopwatches, made and started (the program calls it at start-up).
void make_rule_timers();
