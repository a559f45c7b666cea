// Stand-ins for the play state the object rules read, until the play-state unit provides it.
#pragma once

#include "mz8suite/mz8types.h"

constexpr MZINTEGER BALLMAX = 5;

extern MZINTEGER IX, IY;  // the grid cell being processed
extern double BALLX[BALLMAX + 1], BALLY[BALLMAX + 1], BALLXV[BALLMAX + 1], BALLYV[BALLMAX + 1];
extern MZINTEGER BALLHELD[BALLMAX + 1], BALLYO[BALLMAX + 1];
extern MZINTEGER PADDLEX, PADDLEY, PADDLESIZE;
extern double PADDLEHEALTH;
extern double GRAVITY;
extern MZINTEGER LEVELMODE, FLAMEMODE, EXPLOSIVEMODE, MULTIMODE, DEADPADDLEMODE, INVINCIBLEPADDLE;
extern MZINTEGER REDKEY, GREENKEY, BLUEKEY;
extern MZINTEGER LEFT;

void SETMINIMUMSPEED(double& XV, double& YV, double N);
// The tile response for the cell IX, IY hit with the given velocity.
void CHECKSPOT(double XV, double YV);
