// The ball sweep: balls and the paddle moved in whole-pixel sub-steps against the hoop, the tiles and the paddle; the paddle sound, the ball count and the Multiball clone.
#pragma once

#include "mz8suite/mz8types.h"

class TTIMER;

// Time since the last ring deflection, the last accepted paddle hit and the
// last clone attempt.
extern TTIMER* HOOPTIMER;
extern TTIMER* PADDLESOUNDTIMER;
extern TTIMER* MULTITIMER2;
extern double PADDLESOUNDA;  // strength of the last accepted paddle hit
extern MZINTEGER SHOTS;      // baskets scored this hoop round

// Sound slots of the sweep.
constexpr MZINTEGER HITSOUND = 12, PADDLESOUND = 13;

// Sweeps every live ball from (BALLXO, BALLYO) to its new position and the
// paddle from last frame's place to this frame's; resolves the first contact.
// Leaves BALL at 5. Does nothing in the modes without balls (101 and above).
void CHECK();
// The bounce sound of ball BALL on the paddle, before its velocity changes.
void PLAYPADDLESOUND();
// Slots with BALLX above -100.
MZINTEGER BALLCOUNT();
// While Multiball lasts, at most one clone of ball BALL every 0.2 s, and only
// while fewer than three balls are in play.
void SPAWNBALLS(MZINTEGER BALL);

// Called at every sub-step with the ball, its box and the paddle's box when set
// (tests watch the sweep's geometry through it).
extern void (*sweep_substep_hook)(MZINTEGER BALL, MZINTEGER BX, MZINTEGER BY, MZINTEGER PX, MZINTEGER PY);

// Truncation toward zero of a position, held inside the range of the integers
// the sweep works in.
MZINTEGER trunc_position(double v);
