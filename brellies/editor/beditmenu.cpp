// The level-editor menu: a new level named, a level chosen to edit or to copy, the levels folder
// opened, and the way into the level editor (also straight back after a test level).
#include "brellies/editor/beditmenu.h"

#include <vector>

#include "brellies/core/bdatapaths.h"
#include "brellies/files/bconfig.h"
#include "brellies/screens/bdropdown.h"
#include "brellies/editor/beditor.h"
#include "brellies/play/bextragames.h"
#include "brellies/screens/bfrontscreen.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/screens/bhelppages.h"
#include "brellies/core/bmodes.h"
#include "brellies/core/breset.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8os.h"
#include "mz8suite/mz8types.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "platform/vkeys.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qfiles.h"
#include "quelso2/qfonts.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qimgload.h"
#include "quelso2/qlistbox.h"
#include "quelso2/qmenu.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qplacement.h"
#include "quelso2/qpointer.h"
#include "quelso2/qrecover.h"
#include "quelso2/qshell.h"
#include "quelso2/qsprites.h"
#include "quelso2/qstrlist.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qvalidate.h"
#include "quelso2/qwidgets.h"

MZBOOLEAN STARTEDITOR = false;

namespace {

const UnitState menu_state(brellies_units(), STARTEDITOR);

constexpr MZINTEGER kNewLevel = 1, kEditLevel = 2, kCopyLevel = 3, kBrowseLevels = 4, kBack = 9999;

// The title picture, kept from one build of the screen to the next.
TIMAGE* VID3 = nullptr;

void free_title() {
  delete VID3;
  VID3 = nullptr;
}
const UnitReset menu_teardown(brellies_units(), free_title);

bool own_title_strip() { return FULLSCREEN == 1 && USEMYHEAD == 1; }

void name_error(const char* text) { QMESSAGEWND(-1, -1, MZSTRING("/hMapname Error/n") + text); }

// The level list under button EVENT; the chosen name, or empty.
MZSTRING choose_level(MZINTEGER EVENT, const char* none) {
  TSTRLIST list;
  LISTBOXLOCATION = -1;
  if (FINDLEVELS(list) == 0) {
    QMESSAGEWND(-3, -1, none);
    return MZSTRING();
  }
  MENUBUTTON = EVENT;
  SETBUTTONDROPDOWNA(EVENT, 2);
  LISTBOXFONT = 97;
  const PBUTTON b = QBUTTONOF(EVENT);
  const MZINTEGER x = b ? b->X : 190, y = b ? b->Y + b->H : 0;
  const MZINTEGER rows = (VIDEO123 ? VIDEO123->MYHEIGHT : 480) / 72;
  const MZINTEGER row = QLISTBOX(x, y, 260, 24, rows, list.STRN, &list);
  return row > 0 ? list.GETSTR(row) : MZSTRING();
}

void edit_level() {
  const MZSTRING name = choose_level(2, "/hEdit a Level/nThere are no levels to edit./nPress 'Create a New Level' to create a new level.");
  if (name.empty()) return;
  MAPPATH = MAINDIR + levels_folder();
  MAPFILENAME = name + ".qlev";
  MAPFILENAME2 = MZSTRING();
  LASTMAPFILENAME = MAPFILENAME;
  STARTEDITOR = true;
  UPDATEBOOL2 = false;
}

void copy_level() {
  const MZSTRING name = choose_level(3, "/hCopy a Level/nThere are no levels to copy./nPress 'Create a New Level' to create a new level.");
  if (name.empty()) return;
  MAPPATH2 = MAINDIR + levels_folder();
  MAPFILENAME2 = name + ".qlev";
  LASTMAPFILENAME = MAPFILENAME;
  CREATENEWLEVELNAME();
  UPDATEBOOL2 = true;
}

}  // namespace

void CREATENEWLEVELNAME() {
  WEDIT[1] = MZSTRING();
  WLEN[1] = 32;
  for (;;) {
    const MZSTRING ask = MZSTRING("/hEnter Level Name/nPlease enter a name for the new level:/e*/b&Ok#") + char(VK_RETURN) +
                         "/b&Cancel#" + char(VK_ESCAPE);
    if (QMESSAGEWND(-3, -1, ask) != 1) return;
    MAPPATH = MAINDIR + levels_folder();
    MAPFILENAME = WEDIT[1];
    FILENAMENAME = "Map names";
    if (RIGHTSTR(MAPFILENAME, 5) != ".qlev") MAPFILENAME += ".qlev";
    if (MAPFILENAME == ".qlev") {
      name_error("You must enter a name.");
      continue;
    }
    if (CHECKFILENAME(MAPFILENAME)) continue;
    if (FILEEXISTS(MAPPATH + MAPFILENAME)) {
      name_error("That level name is already used/nYou must enter a different level name.");
      continue;
    }
    STARTEDITOR = true;
    return;
  }
}

void build_level_editor_menu() {
  SCENE = SCENE_EDITOR_MENU;
  LOADGRAPHICS();
  QUELSOCURSOR(0);
  VID->PASTE(VIDEO123, 0, 0);
  const MZINTEGER w = VIDEO123->MYWIDTH, h = VIDEO123->MYHEIGHT;
  BUTTON(2, 0, own_title_strip() ? 20 : 0, w - 1, h - 1);
  QCLEAROBJECTS();
  DRAWHEAD(PROGRAMNAME + " - Level Editor", QIMAGE[109]);
  DRAWHELP = false;
  DRAWBACK();

  free_title();
  VID3 = load_screen_picture(MAINDIR + title_logo_file());
  // A missing or unreadable picture is left out.
  if (VID3 && VID3->MYWIDTH > 0 && VID3->MYHEIGHT > 0) {
    VID3->TRANSPARENT = VID3->GETPIXEL(0, 0);
    VID3->SETFLAG(IMAGE_TRANSPARENT, true);
    VID3->PASTE(VIDEO123, (w - VID3->MYWIDTH) / 2, own_title_strip() ? 18 : 8);
  }

  // The menu's style ends with it: the editor sets its own caption colour.
  const ButtonStyleScope style;
  QCOLOR = VIDEO123->RGB(80, 80, 80);
  if (TFONT* f = TTF[15]) {
    const MZSTRING heading = "LEVEL EDITOR MENU";
    f->WRITEIMAGE(VIDEO123, (w - f->TEXTWIDTH(heading)) / 2, 180, heading, QCOLOR);
  }
  BUTTONCOLOR = -1;
  BUTTONTYPE = BTYPE_RELEASE;
  BUTTONFONT = 15;
  QBUTTON(kNewLevel, 2, 190, 220, 260, 25, "CREATE A NEW LEVEL");
  if (PBUTTON b = QBUTTON(kCopyLevel, 2, 190, 250, 260, 25, "COPY AND EDIT A LEVEL")) b->BTYPE = BTYPE_PRESS;
  if (PBUTTON b = QBUTTON(kEditLevel, 2, 190, 280, 260, 25, "EDIT A LEVEL")) b->BTYPE = BTYPE_PRESS;
  QBUTTON(kBrowseLevels, 2, 190, 320, 260, 25, "BROWSE LEVEL FILES");
  if (TIMAGE* icon = QIMAGE[5]) icon->PASTE(VIDEO123, 194, 324);
  esc_corner_button(kBack, "BACK");
}

namespace {

// The menu's steps until Back, a request that leaves it or a test level.
void level_editor_steps() {
  for (;;) {
    QMPT = 0;
    if (TESTLEVEL != 1) UPDATEQUELSO();
    STARTEDITOR = TESTLEVEL == 1;
    if (key_newly_pressed(VK_F1)) {
      SHOWHELP(1);
      build_level_editor_menu();
    }
    // A step that met a request dispatched nothing: its QEVENT is an old one.
    if (QREBOOT != REQUEST_NONE && !STARTEDITOR) QEVENT = 0;
    if (leave_request_pending()) {
      // Back from a test level the editor takes the request first, so unsaved edits are
      // asked about; otherwise the menu ends and the request stays pending.
      if (!STARTEDITOR) QEVENT = kBack;
    } else if (QREBOOT == REQUEST_REDRAW) {
      QREBOOT = REQUEST_NONE;
      build_level_editor_menu();
      continue;
    } else {
      take_window_request();
    }
    const MZINTEGER A = QEVENT;
    GAMELEVELMODE = MODE_CAMPAIGN;
    if (A == kBack) break;
    if (!STARTEDITOR) switch (A) {
        case kNewLevel:
          CREATENEWLEVELNAME();
          MAPFILENAME2 = MZSTRING();
          UPDATEBOOL2 = false;
          break;
        case kEditLevel: edit_level(); break;
        case kCopyLevel: copy_level(); break;
        case kBrowseLevels: SHOWFILE(MAINDIR + levels_folder()); break;
        default: break;
      }
    if (STARTEDITOR) {
      ENTEREDITMODE(1);
      if (TESTLEVEL != 0) break;
      build_level_editor_menu();
    }
  }
}

}  // namespace

void LEVELEDITOR() {
  free_title();
  run_in_own_level(
      [] {
        build_level_editor_menu();
        return true;
      },
      level_editor_steps);
  free_title();
}
