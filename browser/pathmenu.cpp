// The browse dialog's path menu: the special folders and the drives (the root, the home folder
// and the mounted volumes) with their free space.
#include <string>

#include "browser/breset.h"
#include "browser/browsedialog.h"
#include "browser/browsewnd.h"
#include "mz8suite/convert.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qcaption.h"
#include "quelso2/qmenu.h"
#include "quelso2/qstrlist.h"
#include "quelso2/quelso2.h"

MZSTRING PATHLIST[MAXPATHITEMS + 1];
MZINTEGER DRIVESUPTO = 0;

namespace {

const UnitState path_menu_state(browser_units(), PATHLIST, DRIVESUPTO);

// Icons of the drive kinds.
constexpr MZINTEGER ICON_REMOVABLE = 4, ICON_FIXED = 6;

bool removable(const std::string& folder) {
  return folder.rfind("\\media\\", 0) == 0 || folder.rfind("\\run\\media\\", 0) == 0;
}

// One item: its icon, folder and text; nothing once the menu is full.
bool add_item(MZINTEGER icon, const MZSTRING& folder, const std::string& text) {
  if (DRIVESUPTO >= MAXPATHITEMS) return false;
  if (!PATHSTRLIST) PATHSTRLIST = new TSTRLIST();
  QM[DRIVESUPTO + 1] = icon;
  ++DRIVESUPTO;
  PATHLIST[DRIVESUPTO] = folder;
  append_menu_text(*PATHSTRLIST, text);
  return true;
}

}  // namespace

std::string drive_item_text(const MZSTRING& FOLDER, long long FREE) {
  return "(" + menu_literal(FOLDER) + ")   " + COMMAINT(FREE > 0 ? FREE : 0).str() + " bytes free";
}

void GETDRIVEPATHS() {
  for (const std::string& v : platform::volumes()) {
    if (DRIVESUPTO >= MAXPATHITEMS) break;
    const MZSTRING folder(v);
    const bool first = !PATHSTRLIST || PATHSTRLIST->STRN == 0;
    add_item(removable(v) ? ICON_REMOVABLE : ICON_FIXED, folder,
             std::string(first ? "" : "/") + drive_item_text(folder, platform::free_space(v)));
  }
}

void BrowseDialog::GETPATHSFORMENU() {
  delete PATHSTRLIST;
  PATHSTRLIST = new TSTRLIST();
  DRIVESUPTO = 0;
  for (MZINTEGER i = 0; i <= MAXPATHITEMS; ++i) QM[i] = 0;
  if (WNDREC->BROWSETYPE == 1) add_item(44, FONTSDIR, "Windows Fonts (" + menu_literal(FONTSDIR) + ")/");
  add_item(45, MAINDIR, "Main Program Location (" + menu_literal(MAINDIR) + ")/");
  add_item(3, DESKDIR, "Windows Desktop (" + menu_literal(DESKDIR) + "\\)/");
  add_item(129, DOCUMENTSDIR, "My Documents (" + menu_literal(DOCUMENTSDIR) + "\\)");
  GETDRIVEPATHS();
}
