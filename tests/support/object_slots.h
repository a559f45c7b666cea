// One live object written straight into the object pool, for tests and benchmarks that set up a
// crowd without the rules that make objects.
#pragma once

#include "brellies/objects/bobjects.h"
#include "mz8suite/mz8types.h"

// A live object of KIND in slot N at (X, Y) moving by (XV, YV) a frame, every other field cleared.
inline void place_object(MZINTEGER n, double kind, double x, double y, double xv = 0, double yv = 0) {
  BITX[n] = x;
  BITY[n] = y;
  BITZ[n] = kind;
  BITXV[n] = xv;
  BITYV[n] = yv;
  BITZV[n] = BITA[n] = BITAV[n] = 0;
  BITB[n] = 0;
  BITTYPE[n] = BITTIMER[n] = 0;
}
