// Lists and menus unrolling from the button that opens them, and the names such lists show.
#include "brellies/screens/bdropdown.h"

#include "brellies/files/bconfig.h"
#include "brellies/core/bdatapaths.h"
#include "mz8suite/mz8os.h"
#include "mz8suite/mz8strng.h"
#include "mz8suite/reg.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qmenu.h"
#include "quelso2/qstrlist.h"

void SETBUTTONDROPDOWNA(MZINTEGER N, MZINTEGER Z) {
  const PBUTTON b = QBUTTONOF(N);
  if (!b) return;
  MENUBUTTONX1 = b->X;
  MENUBUTTONY1 = b->Y;
  MENUBUTTONX2 = b->X + b->W - 1;
  MENUBUTTONY2 = b->Y + b->H - 1;
  MENUBUTTONZ = Z;
  QMENUFORCEWIDTH = b->W;
}

std::vector<MZSTRING> listed_names(const MZSTRING& FOLDER, std::string_view MASK) {
  std::vector<MZSTRING> names;
  // The listing comes sorted by name ignoring case, the order the lists show.
  for (const std::string& name : os_list_names(FOLDER.view(), MASK, true))
    names.push_back(MZSTRING(std::string_view(name).substr(0, name.size() - 5)));
  return names;
}

MZINTEGER FINDLEVELS(TSTRLIST& LIST) {
  LISTBOXLOCATION = -1;
  const MZSTRING last = LEFTSTR(LASTMAPFILENAME, MZINTEGER(LASTMAPFILENAME.size()) - 5);
  MZINTEGER n = 0;
  for (const MZSTRING& name : listed_names(MAINDIR + levels_folder(), "*.qlev")) {
    LIST.SETSTR(++n, name);
    if (name == last) LISTBOXLOCATION = n - 1;
  }
  return n;
}
