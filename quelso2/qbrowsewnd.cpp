// The file browser's window record and the toolkit's two instances of it.
#include "quelso2/qbrowsewnd.h"

#include "quelso2/qreset.h"

TBROWSEWND IMAGEWND;
TBROWSEWND DSTWND;

namespace {
const UnitState browse_state(quelso2_units(), IMAGEWND, DSTWND);
}  // namespace

void TBROWSEWND::INIT(const MZSTRING& EXT, const MZSTRING& P, const MZSTRING& F) {
  const MZSTRING e = EXT, p = P, f = F;
  EXTENSION = e;
  PATH = p;
  FILENAME = f;
  JPGCOMPRESSION = 75;
  BROWSETYPE = 0;
  X = 10;
  Y = 30;
  XX = 509;
  YY = 429;
  W = 500;
  H = 400;
  RESULT1 = 0;
  IMAGE1 = nullptr;
  IMAGE2 = nullptr;
}
