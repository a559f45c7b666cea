// The file browser's window object in the least form the toolkit's start-up needs.
#include "quelso2/qbrowsewnd.h"

#include "quelso2/qreset.h"

TBROWSEWND IMAGEWND;

namespace {
const UnitState browse_state(quelso2_units(), IMAGEWND);
}  // namespace

void TBROWSEWND::INIT(const MZSTRING& EXT_, const MZSTRING& P, const MZSTRING& F) {
  EXT = EXT_;
  PATH = P;
  FILENAME = F;
  JPGCOMPRESSION = 75;
  BROWSETYPE = 0;
  X1 = 10;
  Y1 = 30;
  X2 = 509;
  Y2 = 429;
  RESULT = 0;
  PREVIEW = nullptr;
  PREVIEW2 = nullptr;
}
