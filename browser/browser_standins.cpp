// Stand-ins for the progress display and the title-strip hook.
#include "browser/browser_standins.h"

#include "browser/breset.h"

namespace bstandin {

MZINTEGER PROGRESS2SETUPS = 0;
double PROGRESS2LAST = -1;
HeadProc DRAWMYHEADP = nullptr;

namespace {
const UnitState standin_state(browser_units(), PROGRESS2SETUPS, PROGRESS2LAST, DRAWMYHEADP);
}  // namespace

void SETUPPROGRESS2(TCOLOUR, TCOLOUR, TCOLOUR, const MZSTRING&, const MZSTRING&) {
  ++PROGRESS2SETUPS;
  PROGRESS2LAST = 0;
}
void DRAWPROGRESS2(double R) { PROGRESS2LAST = R; }
void CLEARPROGRESS2() {}

}  // namespace bstandin
