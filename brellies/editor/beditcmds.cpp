// The level editor's commands: the File and Options menus, save, reload, test level, back, the
// background lists, Clear All, the layer visibility and help.
#include "brellies/editor/beditcmds.h"

#include "brellies/core/bdatapaths.h"
#include "brellies/screens/bdropdown.h"
#include "brellies/editor/bedithelp.h"
#include "brellies/editor/beditor.h"
#include "brellies/play/bextragames.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/files/blevelfile.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/core/bmodes.h"
#include "mz8suite/mz8types.h"
#include "mz8suite/reg.h"
#include "platform/vkeys.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qfiles.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qlistbox.h"
#include "quelso2/qmenu.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qplacement.h"
#include "quelso2/qshell.h"
#include "quelso2/qstrlist.h"
#include "quelso2/qvideo_globals.h"

namespace {

// The user's pictures, listed pattern by pattern in this order.
const char* const kImagePatterns[] = {"*.jpg", "*.qtg", "*.jpeg", "*.jpe", "*.jfif", "*.jif", "*.bmp", "*.gif", "*.pcx"};

// The mark is a raw control character, 1 for a hidden layer and 2 for a shown one, that
// options_menu_markup puts in front of the item's text.
char layer_mark(MZINTEGER layer) { return HIDELAYER[layer] ? char(1) : char(2); }

// The edited file's name as message text: without its extension, markup characters shown as they are.
MZSTRING shown_name() { return FORMESSAGE(EXTRACTFILENAMEONLY(MAPFILENAME)); }

// The index is the number of the grid the layer is drawn from: 1 for SPOT, 2 for SPOT2, 4 for
// SPOT4. There is no 3 here because SPOT3 only holds the "Hide" flags of the pickups, and REFRESH
// draws those with layer 2.
void set_layers(bool hidden) { HIDELAYER[1] = HIDELAYER[2] = HIDELAYER[4] = hidden; }

void clear_all() {
  // Only answer 1, the Yes button, goes on; No, Esc or another answer leaves the grid as it was.
  if (QMESSAGEWND(-1, -1, MZSTRING("/hClear All/nAre you sure you want to clear all/b&Yes/b&No#") + char(VK_ESCAPE)) != 1)
    return;
  // The rows below the play area too, as level files and play expect them empty.
  for (MZINTEGER x = 0; x <= 15; ++x)
    for (MZINTEGER y = 0; y <= 20; ++y) SPOT[x][y] = SPOT2[x][y] = SPOT3[x][y] = SPOT4[x][y] = 0;
  REFRESHBOOL = true;
}

}  // namespace

// Each item carries its own code after the @, so leaving out Test Level in mode 3 does not change
// the answers of the other items. MENU_FILE switches on these codes, not on positions.
MZSTRING file_menu_markup() {
  MZSTRING s = MZSTRING("Save Changes|Ctrl+S@") + char(FILE_SAVE) + "/Reload|Ctrl+R@" + char(FILE_RELOAD);
  if (EDITMODEN != 3) s += MZSTRING("/Test Level|Ctrl+T@") + char(FILE_TEST_LEVEL);
  return s + "/-/Back to Menu|ESC@" + char(FILE_BACK);
}

// These items carry no codes, so their order is what gives them their answers: it must match
// OPTION_BUILTIN_BACKGROUND to OPTION_LAYERS, and inside the two char(3) marks OPTION_HIDE_SHIPS
// to OPTION_HIDE_ALL. The sub-menu lists ships, pickups, obstacles, hence the marks for layers 4,
// 2, 1.
MZSTRING options_menu_markup() {
  return MZSTRING("Select Built In Background/Select Background File/Browse Background Files/&Clear All/Layers") +
         char(3) + layer_mark(4) + "Hide Alien Ships/" + layer_mark(2) + "Hide Pickups/" + layer_mark(1) +
         "Hide Obstacles/Show All Layers/Hide All Layers" + char(3);
}

void MENU_FILE() {
  MENUBUTTON = EDITOR_FILE;
  switch (QMENU1(1, -1, -1, file_menu_markup())) {
    case menu_code_answer(FILE_SAVE): MENUITEMSAVECHANGES(); break;
    case menu_code_answer(FILE_RELOAD): MENUITEMRELOAD(); break;
    case menu_code_answer(FILE_TEST_LEVEL):
      // The mode is tested here as well as in the markup, so mode 3 cannot start a test whatever
      // the menu answers.
      if (EDITMODEN != 3) MENUITEMTESTLEVEL();
      break;
    case menu_code_answer(FILE_BACK): MYEXIT(); break;
    default: break;
  }
}

void MENU_OPTIONS() {
  MENUBUTTON = EDITOR_OPTIONS;
  run_options_item(QMENU1(1, -1, -1, options_menu_markup()));
}

// An answer outside the list, such as a menu closed without a choice, returns without a redraw.
// Showing or hiding a layer changes only the view, so UPDATEBOOL is left alone.
void run_options_item(MZINTEGER ITEM) {
  switch (ITEM) {
    case OPTION_BUILTIN_BACKGROUND:
    case OPTION_BACKGROUND_FILE: choose_background(ITEM); break;
    case OPTION_BROWSE_BACKGROUNDS: SHOWFILE(MAINDIR + images_folder()); break;
    case OPTION_CLEAR_ALL: clear_all(); break;
    case OPTION_HIDE_SHIPS: HIDELAYER[4] = !HIDELAYER[4]; break;
    case OPTION_HIDE_PICKUPS: HIDELAYER[2] = !HIDELAYER[2]; break;
    case OPTION_HIDE_OBSTACLES: HIDELAYER[1] = !HIDELAYER[1]; break;
    case OPTION_SHOW_ALL: set_layers(false); break;
    case OPTION_HIDE_ALL: set_layers(true); break;
    default: return;
  }
  // This relies on the sub-menu answers being larger than the four plain ones, with
  // OPTION_HIDE_SHIPS the lowest of them. The other commands that change the picture set
  // REFRESHBOOL themselves.
  if (ITEM >= OPTION_HIDE_SHIPS) REFRESHBOOL = true;
}

// FIND works through globals: STRLIST says where the names go, AA counts the rows filled so far
// and LISTBOXLOCATION marks the current background. All three must be set before the first call,
// as AA runs on through the patterns: three names from one pattern fill rows 1 to 3 and the next
// pattern starts at row 4.
void choose_background(MZINTEGER ITEM) {
  TSTRLIST list;
  STRLIST = &list;
  LISTBOXLOCATION = -1;
  AA = 0;
  const MZSTRING folder = MAINDIR + (ITEM == OPTION_BUILTIN_BACKGROUND ? builtin_folder() : images_folder());
  if (ITEM == OPTION_BUILTIN_BACKGROUND) {
    FIND(folder, "*.qtg");
  } else {
    for (const char* p : kImagePatterns) FIND(folder, p);
  }
  MENUBUTTON = EDITOR_OPTIONS;
  SETBUTTONDROPDOWNA(EDITOR_OPTIONS, 1);
  LISTBOXFONT = 97;
  const PBUTTON options = QBUTTONOF(EDITOR_OPTIONS);
  // The list opens at the lower left corner of the Options button. The fallback is that same spot:
  // the button is built at 60, 310 with height 20, which gives 60, 330.
  const MZINTEGER x = options ? options->X : 60, y = options ? options->Y + options->H : 330;
  const MZINTEGER row = QLISTBOX(x, y, 140, 24, 5, list.STRN, &list);
  // Rows count from 1, so 0 or less means that nothing was chosen and the old background stays.
  if (row > 0) {
    BACKGROUNDFILENAME = list.GETSTR(row);
    BACKGROUNDPATH = folder;
    UPDATEBOOL = true;
    REFRESHBOOL = true;
  }
  // The list is a local of this function; a pointer left in STRLIST would dangle, while null makes
  // FIND return at once.
  STRLIST = nullptr;
}

// Only sets EQUIT; the loop of ENTEREDITMODE does the leaving. Cancel sets nothing, so editing
// goes on.
void MYEXIT() {
  if (!UPDATEBOOL) {
    EQUIT = true;
    return;
  }
  switch (QMESSAGEWND5(-3, -1, "/hQuit/nSave changes to ", shown_name(), "/bSave/bDon't Save/bCancel", "", "")) {
    case 1:
      // A failed save keeps the level here and unsaved: leaving would lose it.
      if (SAVEMAP() == 0) EQUIT = true;
      break;
    case 2: EQUIT = true; break;
    default: break;
  }
}

void MENUITEMSAVECHANGES() {
  if (QMESSAGEWND5(-3, -1, "/hSave/nConfirm save changes to ", shown_name(), MZSTRING("/bSave/bCancel#") + char(VK_ESCAPE),
                   "", "") != 1)
    return;
  // SAVEMAP answers 0 on success. After a failure the level still counts as unsaved, so Back will
  // ask again.
  if (SAVEMAP() == 0) UPDATEBOOL = false;
}

void MENUITEMRELOAD() {
  if (QMESSAGEWND5(-3, -1, "/hReload/nAre you sure you want to reload?/nAll changes since last save will be lost./n/n",
                   FORMESSAGE(MAPPATH), FORMESSAGE(MAPFILENAME), "/b&Yes/b&No", "") != 1)
    return;
  // The load replaces the edited grid, so the unsaved mark goes, and REFRESHBOOL has the whole
  // screen rebuilt instead of one cell.
  LOADMAP(MAPPATH, MAPFILENAME);
  UPDATEBOOL = false;
  REFRESHBOOL = true;
}

void MENUITEMTESTLEVEL() {
  // Kept only for a failed write, which must put the level and the mode back as they were.
  const MZINTEGER level = LEVEL, mode = GAMELEVELMODE;
  LEVEL = 0;
  GAMELEVELMODE = MODE_TEST_LEVEL;
  TESTLEVEL = 1;
  // The edited file's name and folder are put aside before the next lines overwrite them, because
  // SAVEMAP writes to whatever MAPPATH and MAPFILENAME hold. After a successful write they go on
  // naming the test file until ENTEREDITMODE has loaded it and restores them.
  MAPFILENAMES = MAPFILENAME;
  MAPPATHS = MAPPATH;
  MAPPATH = MAINDIR + game_data_folder();
  MAPFILENAME = test_level_file();
  if (SAVEMAP() != 0) {
    // No test file to play: stay on the edited file.
    MAPFILENAME = MAPFILENAMES;
    MAPPATH = MAPPATHS;
    TESTLEVEL = 0;
    LEVEL = level;
    GAMELEVELMODE = mode;
    return;
  }
  COUNTLEFT();
  EQUIT = true;
  // The grid went to the test file, not to the edited one, so edits that were unsaved still are.
  // ENTEREDITMODE clears UPDATEBOOL on entry and takes this copy back after the test.
  UPDATEBOOL0 = UPDATEBOOL;
}

void MENUITEMHELP() { SHOWEDITHELP(); }
