// Stand-ins for the header bar, the drop-down anchoring and the help pages (see the header).
#include "brellies/bedit_standins.h"

#include "platform/platform.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qmenu.h"
#include "quelso2/quelso2.h"

#define STANDIN [[gnu::weak]]

STANDIN MZBOOLEAN DRAWHELP = true;

STANDIN void DRAWHEAD(const MZSTRING& HEADSTR, TIMAGE*) {
  if (INIT2COMPLETE) platform::window_set_title(HEADSTR.view());
}
STANDIN void DRAWBACK() {}
STANDIN void CLEARHEAD() {}

STANDIN void SETBUTTONDROPDOWNA(MZINTEGER N, MZINTEGER Z) {
  const PBUTTON b = QBUTTONOF(N);
  if (!b) return;
  MENUBUTTONX1 = b->X;
  MENUBUTTONY1 = b->Y;
  MENUBUTTONX2 = b->X + b->W - 1;
  MENUBUTTONY2 = b->Y + b->H - 1;
  MENUBUTTONZ = Z;
  QMENUFORCEWIDTH = b->W;
}

STANDIN void SHOWHELP(MZINTEGER) {}
