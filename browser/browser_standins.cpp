// Stand-ins for the progress display, the title-strip hook and the push button.
#include "browser/browser_standins.h"

#include <algorithm>

#include "browser/breset.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qfonts.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

namespace bstandin {

MZINTEGER PROGRESS2SETUPS = 0;
double PROGRESS2LAST = -1;
HeadProc DRAWMYHEADP = nullptr;
MZINTEGER BUTTONFONT = 1;

namespace {
std::vector<Button> list;
void clear_list() { list.clear(); }
const UnitState standin_state(browser_units(), PROGRESS2SETUPS, PROGRESS2LAST, DRAWMYHEADP, BUTTONFONT);
const UnitReset standin_teardown(browser_units(), clear_list);
}  // namespace

void SETUPPROGRESS2(TCOLOUR, TCOLOUR, TCOLOUR, const MZSTRING&, const MZSTRING&) {
  ++PROGRESS2SETUPS;
  PROGRESS2LAST = 0;
}
void DRAWPROGRESS2(double R) { PROGRESS2LAST = R; }
void CLEARPROGRESS2() {}

std::vector<Button>& buttons() { return list; }

void QBUTTON(MZINTEGER EVENT, MZINTEGER BEVEL, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H,
             const MZSTRING& CAPTION) {
  QCLEARBUTTON(EVENT);
  list.push_back(Button{EVENT, BEVEL, X, Y, W, H, CAPTION});
  if (!QVIDEO123) return;
  QVIDEO123->BAR(X, Y, X + W - 1, Y + H - 1, DESKTOPCOLOR);
  QVIDEO123->BOX(X, Y, X + W - 1, Y + H - 1, QBLACK);
  if (TFONT* f = font_of_code(BUTTONFONT)) f->WRITEIMAGE(QVIDEO123, X + 6, Y + (H - 9) / 2, CAPTION, QBLACK);
}

Button* QBUTTONOF(MZINTEGER E) {
  auto it = std::find_if(list.begin(), list.end(), [E](const Button& b) { return b.event == E; });
  return it == list.end() ? nullptr : &*it;
}

void QCLEARBUTTON(MZINTEGER E) {
  std::erase_if(list, [E](const Button& b) { return b.event == E; });
}

}  // namespace bstandin
