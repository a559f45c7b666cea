// Play state: the ball slots, the paddle and its movement history, the mouse box, gravity, the level phase, the level's counts, paddle placement, speed limits, frame pacing and the Multiball clone.
#pragma once

#include "brellies/core/bpickupkinds.h"
#include "mz8suite/mz8types.h"

class TTIMER;

// Ball slots 0 to BALLMAX. An empty slot has BALLX = -100.0 exactly; a slot is
// live while BALLX > -99. Positions are the top-left of the ball's 12 x 12 box.
constexpr MZINTEGER BALLMAX = 5;
constexpr int BALLSLOTS = BALLMAX + 1;
extern double BALLX[BALLSLOTS], BALLY[BALLSLOTS], BALLXV[BALLSLOTS], BALLYV[BALLSLOTS];
extern double BALLZV[BALLSLOTS], BALLWV[BALLSLOTS];  // scratch of the paddle-end responses
extern MZINTEGER BALLHELD[BALLSLOTS], BALLHELD0[BALLSLOTS], BALLHELD1[BALLSLOTS];
extern MZINTEGER BLX[BALLSLOTS];                       // a held ball's offset from PADDLEX
extern MZINTEGER BALLXO[BALLSLOTS], BALLYO[BALLSLOTS];  // position at the start of the frame's sweep
extern MZINTEGER BALLSTILL[BALLSLOTS];                 // frames with hardly any vertical speed
extern MZINTEGER BALL;                                 // the ball being processed

// The paddle (in the shooting extras the gun sight): this frame, last frame.
extern MZINTEGER PADDLEX, PADDLEY, PADDLEX0, PADDLEY0;
extern MZINTEGER PADDLESIZE;  // width: 80, 120 with Size Up; always 20 high
constexpr MZINTEGER PADDLEHEIGHT = 20;
extern double PADDLEHEALTH;
// Movement in the last three frames, newest first, and the velocity made of it.
extern MZINTEGER SX1, SX2, SX3, SY1, SY2, SY3;
extern double SX, SY, SX0, SY0;

// Inclusive bounds of the pointer positions that steer the paddle.
extern MZINTEGER MXB1, MYB1, MXB2, MYB2;

// Gravity added to BALLYV each frame, and the bounce divisors of tiles and paddle.
extern double GRAVITY, TILESTICK, BALLSTICK;

// Frame pacing: the stopwatch of the frame and the previous frame's length.
extern TTIMER* SPEEDTIMER;
extern double SPEEDLASTTIME;

// The level phase, LEVELMODE: below PHASE_PLAY the level-cleared blast ring, above it the
// results and Shoot-the-Hoop phases (the sweep tests the hoop whenever it is above PHASE_PLAY).
constexpr MZINTEGER PHASE_BLAST_DONE = -2;  // the ring is through: waiting for pickups and enemies
constexpr MZINTEGER PHASE_BLAST = -1;       // the ring sweeps up the grid
constexpr MZINTEGER PHASE_PLAY = 0;
constexpr MZINTEGER PHASE_HOOP = 1;         // a Shoot-the-Hoop shot
constexpr MZINTEGER PHASE_ROUND_OVER = 2;   // the hoop round is over (a test level ends here)
constexpr MZINTEGER PHASE_BASKET = 3;       // a basket scored, until the ball comes back
constexpr MZINTEGER PHASE_RESULTS = 6;      // the level's results wait
// The level phase and the flags the collision code reads (the power-ups' flags stand in
// bpickupkinds.h).
extern MZINTEGER LEVELMODE, FORCEBONUSROUND;
extern MZINTEGER DEADPADDLEMODE, INVINCIBLEPADDLE;
// The level-end waits, GAMETIMERMODE.
constexpr MZINTEGER GAMETIMER_NONE = 0;
constexpr MZINTEGER GAMETIMER_GAME_OVER = 1;  // the wait after the last life
constexpr MZINTEGER GAMETIMER_FINAL = 2;      // the final wait after the score is paid
extern MZINTEGER GAMETIMERMODE;
extern MZINTEGER BALLS0;         // spare balls when the hoop round began
// The level's frame counter.
extern MZINTEGER TIME;

// The grid cell being processed (column, row).
extern MZINTEGER IX, IY;

void SETBOUNDS2(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2);
// PADDLEX, PADDLEY from the latched pointer, clamped to the mouse box.
void GETPADDLEXY();
// Scale (XV, YV) in steps of 1.05 until its length is at least / at most N.
// Both end for every input: subnormal components count as 0, an infinite one
// keeps its direction, and the number of steps is bounded.
void SETMINIMUMSPEED(double& XV, double& YV, double N);
void SETMAXIMUMSPEED(double& XV, double& YV, double N);
void UPDATEGRAVITY();
void CHECKMOUSEINPLACE();
// The toolkit's frame, paced to 30 frames a second; after a slow frame the
// present is skipped and nothing waits.
void QUELSOPROCESSMISSSLOWTIMES();

// A rule's stopwatch: made and started on first use when the program has not
// made it yet.
TTIMER* rule_timer(TTIMER*& slot);

// Tiles still to break; traffic lights and those in their first, second and
// third state; brown switches and those in each of their three states (play
// area only).
extern MZINTEGER LEFT;
extern MZINTEGER LC1, LR1, LG1, LB1;
extern MZINTEGER LC2, LR2, LG2, LB2;

// Time since the last clone attempt.
extern TTIMER* MULTITIMER2;
// Slots with BALLX above -100.
MZINTEGER BALLCOUNT();
// While Multiball lasts, at most one clone of ball BALL every 0.2 s, and only
// while fewer than three balls are in play.
void SPAWNBALLS(MZINTEGER BALL);

// Truncation toward zero of a position, held inside the range of the integers
// the sweep works in.
MZINTEGER trunc_position(double v);
