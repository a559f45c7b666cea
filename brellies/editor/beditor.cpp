// The level editor: its state, the modal editing screen, the cell drawing, the painting and the grid shifts.
#include "brellies/editor/beditor.h"

#include <cmath>
#include <vector>

#include "brellies/editor/beditcmds.h"
#include "brellies/play/bextragames.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/rules/bhues.h"
#include "brellies/core/bkinds.h"
#include "brellies/files/blevelfile.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/editor/bpalette.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/core/breset.h"
#include "brellies/files/bsprites.h"
#include "brellies/core/btilekinds.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8os.h"
#include "mz8suite/mz8override.h"
#include "mz8suite/mz8types.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/mzround.h"
#include "platform/vkeys.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qeffects.h"
#include "quelso2/qfiles.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qmenu.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qplacement.h"
#include "quelso2/qpointer.h"
#include "quelso2/qpresent.h"
#include "quelso2/qrecover.h"
#include "quelso2/qsprites.h"
#include "quelso2/qstrlist.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwidgets.h"

// Lets the user paint a level's obstacles, pickups and ships on a grid and runs the screen on
// which that happens. ENTEREDITMODE loads the level and then loops: it shows the prepared picture,
// takes one step of input and passes it to the menus, the shifts or edit_cell. Three pictures work
// together: VIDEO123_1 holds the bare background, VIDEO123_2 the finished screen and VIDEO123 what
// is shown. REFRESH repaints one cell and build_editor_screen everything. Commands speak to the
// loop through shared flags: REFRESHBOOL asks for a rebuild, EQUIT ends the loop and UPDATEBOOL
// marks unsaved work.
MZINTEGER EDITOBSTACLES = 1, EDITPICKUPS = 0, EDITSHIPS = 0;
// What the left button paints on each layer: BLOCK into SPOT, BLOCK2 into SPOT2, BLOCK3 into
// SPOT4. ENTEREDITMODE sets them back to these values on each entry.
MZINTEGER BLOCK = TILE_GLOSS_BLOCK, BLOCK2 = KIND_POINTS, BLOCK3 = KIND_HUNTER;
MZBOOLEAN HIDELAYER[5] = {};
// UPDATEBOOL marks unsaved edits, UPDATEBOOL0 carries that mark through a test level, and
// UPDATEBOOL2 makes the next entry start as unsaved, as a fresh copy does.
MZBOOLEAN UPDATEBOOL = false, UPDATEBOOL0 = false, UPDATEBOOL2 = false;
// The edited file's name and folder, put aside while MAPFILENAME and MAPPATH name the test file.
MZSTRING MAPFILENAMES, MAPPATHS;
MZINTEGER RC = 255, GC = 127, BC = 255;
MZINTEGER EDITMODEN = 1;
MZBOOLEAN EQUIT = false, REFRESHBOOL = false;
// Borrowed, not owned: it points to a list of choose_background while that runs and is null
// afterwards.
TSTRLIST* STRLIST = nullptr;
MZINTEGER AA = 0;

namespace {

const UnitState editor_state(brellies_units(), EDITOBSTACLES, EDITPICKUPS, EDITSHIPS, BLOCK, BLOCK2, BLOCK3,
                             HIDELAYER, UPDATEBOOL, UPDATEBOOL0, UPDATEBOOL2, MAPFILENAMES, MAPPATHS, RC, GC, BC,
                             EDITMODEN, EQUIT, REFRESHBOOL, AA);

// The play area is 16 * 40 = 640 pixels wide and 15 * 20 = 300 high; the control panel starts
// right below it, at y 300.
constexpr MZINTEGER kCellW = 40, kCellH = 20, kColumns = 16, kRows = 15;

// The sprite a layer value shows: its own, or the invalid mark for a value that names no image.
TIMAGE* obstacle_image(MZINTEGER v) {
  if (v == KIND_EMPTY_CELL) return SPRITEP[KIND_EMPTY_CELL];
  if (drawable_tile(v) && SPRITEP[v]) return SPRITEP[v];
  return SPRITEP[KIND_BAD_TILE_MARK];
}
TIMAGE* kind_image(MZINTEGER v) {
  if (v == KIND_EMPTY_CELL) return SPRITEP[KIND_EMPTY_CELL];
  return drawable_pickup(v) ? SPRITEP[v] : SPRITEP[KIND_BAD_TILE_MARK];
}

// The question for a click on a hidden layer; answer 1 shows the layer.
void offer_to_show(MZINTEGER layer, const char* title, const char* noun, const char* show) {
  // The click that led here paints nothing. Answer 1 only makes the layer visible, and the user
  // clicks again to edit it.
  const MZSTRING text = MZSTRING("/h") + title + "/nThe " + noun + " layer is currently hidden./b&" + show +
                        "/b&Cancel#" + char(VK_ESCAPE);
  if (QMESSAGEWND(-3, -1, text) == 1) {
    HIDELAYER[layer] = false;
    REFRESHBOOL = true;
  }
}

// One cell copied from another over the play area, all four layers.
void copy_cell(MZINTEGER x, MZINTEGER y, MZINTEGER fx, MZINTEGER fy) {
  SPOT[x][y] = SPOT[fx][fy];
  SPOT2[x][y] = SPOT2[fx][fy];
  SPOT3[x][y] = SPOT3[fx][fy];
  SPOT4[x][y] = SPOT4[fx][fy];
}

// The cursor box around the cell under the pointer, its colour cycling with real time.
void draw_cursor_box() {
  if (QMY >= 280) return;
  // The step follows the time passed, so the speed does not depend on the frame rate: with
  // RETRACETIME 0.02 it is 6, and red goes from 255 to 261, which wraps to 5, while green goes
  // from 127 to 133. The box is drawn on VIDEO123 only, so the next copy of VIDEO123_2 wipes it.
  const MZINTEGER step = MZINTEGER(std::nearbyint(300.0 * RETRACETIME));
  for (MZINTEGER* c : {&RC, &GC, &BC}) {
    *c += step;
    if (*c > 255) *c %= 256;
  }
  const MZINTEGER c = QMX / kCellW, r = QMY / kCellH;
  VIDEO123->BOX(kCellW * c, kCellH * r, kCellW * c + kCellW - 1, kCellH * r + kCellH - 1,
                VIDEO123->RGB(uint8_t(RC), uint8_t(GC), uint8_t(BC)));
}

// The toolkit's request codes in the editor; true when the screen must be built again.
bool take_request() {
  // A step that met a request dispatched nothing: its QEVENT is an old one.
  if (QREBOOT != REQUEST_NONE) QEVENT = 0;
  if (leave_request_pending()) {
    // Unsaved work turns the close into the Back question; otherwise the request is left
    // for the screens below.
    if (UPDATEBOOL) QREBOOT = REQUEST_NONE;
    // Posing as the Back button sends the close through MYEXIT. With unsaved work the request was
    // just cleared, so Cancel really keeps the editor open; with none MYEXIT leaves at once and
    // the request is still pending for the menu.
    QEVENT = EDITOR_BACK;
    return false;
  }
  if (QREBOOT == REQUEST_REDRAW) {
    QREBOOT = REQUEST_NONE;
    return true;
  }
  take_window_request();
  return false;
}

}  // namespace

// Shared by the editor, its menu and the help page. A code is cleared as it is handled so that it
// acts once; codes other than these two are left untouched.
void take_window_request() {
  if (QREBOOT == REQUEST_MINIMISE) {
    QREBOOT = REQUEST_NONE;
    MYMINIMIZE();
  } else if (QREBOOT == REQUEST_HELP) {
    QREBOOT = REQUEST_NONE;
    USINGWINRES = false;
  }
}

// Works on the cell in the globals IX and IY, which the caller sets first; a cell outside the grid
// is ignored. The bare background goes back first to wipe the old sprites, then obstacle, ship and
// pickup are drawn in that order, so a pickup lies on top.
void REFRESH() {
  if (!VIDEO123_1 || !VIDEO123_2 || !RBACK) return;
  if (IX < 0 || IX >= kColumns || IY < 0 || IY >= kRows) return;
  const MZINTEGER x = kCellW * IX, y = kCellH * IY;
  VIDEO123_1->PASTE_REGION(RBACK, x, y, x + kCellW - 1, y + kCellH - 1, 0, 0);
  RBACK->PASTE(VIDEO123_2, x, y);
  if (!HIDELAYER[1])
    if (TIMAGE* img = obstacle_image(SPOT[IX][IY])) img->PASTE(VIDEO123_2, x, y);
  if (!HIDELAYER[4])
    if (TIMAGE* img = kind_image(SPOT4[IX][IY])) {
      // Ships are centred and may be larger than a cell: an image 60 wide starts at x - 10. The
      // clip keeps the overhang out of the neighbours, which a repaint of this cell alone would
      // not clean up.
      const ClipScope cell(VIDEO123_2, x, y, x + kCellW - 1, y + kCellH - 1);
      img->PASTE(VIDEO123_2, x + (kCellW - img->MYWIDTH) / 2, y + (kCellH - img->MYHEIGHT) / 2);
    }
  if (!HIDELAYER[2]) {
    if (TIMAGE* img = kind_image(SPOT2[IX][IY])) img->PASTE(VIDEO123_2, x, y);
    if (SPOT3[IX][IY] == 1) BLACKTEXT(F1, VIDEO123_2, x, y, "Hide", QRED);
  }
}

void SHOWEDITWHICH() {
  const MZINTEGER flags[3] = {EDITOBSTACLES, EDITPICKUPS, EDITSHIPS};
  for (int i = 0; i < 3; ++i) {
    // Relies on the three edit buttons having consecutive event codes in the order of flags:
    // obstacles, pickups, ships.
    const PBUTTON b = QBUTTONOF(EDITOR_EDIT_OBSTACLES + i);
    TIMAGE* tick = QIMAGE[flags[i] == 1 ? 79 : 80];
    if (b && tick) tick->PASTE(VIDEO123, b->X + 5, b->Y + 5);
  }
}

// Appends to STRLIST after row AA, so several calls fill one list; the caller resets AA and
// LISTBOXLOCATION first. Without a list it does nothing.
void FIND(const MZSTRING& PATH, const MZSTRING& S) {
  if (!STRLIST) return;
  // Folders are no pictures: choosing one would leave the level without a background.
  for (const std::string& name : os_list_names(PATH.view(), S.view(), false)) {
    AA += 1;
    STRLIST->SETSTR(AA, MZSTRING(name));
    // The rows count from 1 but this position from 0, hence AA - 1. Name and folder must both
    // match, as the same name may exist in both background folders.
    if (MZSTRING(name) == BACKGROUNDFILENAME && PATH == BACKGROUNDPATH) LISTBOXLOCATION = AA - 1;
  }
}

// Paints the whole screen into VIDEO123_2 and makes the buttons anew. The loop calls it after any
// change that REFRESH cannot show one cell at a time.
void build_editor_screen() {
  SCENE = SCENE_EDITOR;
  LOADGRAPHICS();
  DRAWHEAD(PROGRAMNAME + " - Level Editor [" + EXTRACTFILENAMEONLY(MAPFILENAME) + "]", QIMAGE[109]);
  // Cleared here, or the loop would rebuild the screen on each pass.
  REFRESHBOOL = false;
  VID->PASTE(VIDEO123_2, 0, 0);
  VID->PASTE(VIDEO123_1, 0, 0);
  {
    // REFRESH takes its cell from IX and IY, so the loop has to run over the globals themselves;
    // the scopes give them back their values afterwards.
    const OverrideScope ix(IX), iy(IY);
    for (IY = 0; IY < kRows; ++IY)
      for (IX = 0; IX < kColumns; ++IX) REFRESH();
  }

  // Sends the button drawing to VIDEO123_2, the picture copied to the screen on each pass. The
  // target is given back below, once the last button is made.
  OverrideScope target(QVIDEO123, VIDEO123_2);
  VIDEO123_2->BAR(0, 300, 639, 479, DESKTOPCOLOR);
  // The screen is built many times in one session, so the buttons of the previous build are
  // removed before they are made again.
  for (MZINTEGER e : {EDITOR_BACK, EDITOR_FILE, EDITOR_OPTIONS, EDITOR_HELP, EDITOR_SHIFT_LEFT, EDITOR_SHIFT_RIGHT,
                      EDITOR_SHIFT_UP, EDITOR_SHIFT_DOWN, EDITOR_EDIT_OBSTACLES, EDITOR_EDIT_PICKUPS, EDITOR_EDIT_SHIPS})
    if (PBUTTON b = QBUTTONOF(e)) QCLEARBUTTON(b);
  const ButtonStyleScope style;
  BUTTONTYPE = BTYPE_RELEASE;
  BUTTONCOLOR = -1;
  BUTTONFONT = 14;
  // The editor's captions are dark red whatever window was shown before it.
  QCOLOR = VIDEO123->RGB(80, 30, 30);
  QBUTTON(EDITOR_BACK, 2, 450, 420, 160, 40, MZSTRING("BACK#") + char(VK_ESCAPE));
  BUTTONFONT = 1;
  if (PBUTTON b = QBUTTON(EDITOR_FILE, 1, 10, 310, 50, 20, "`File")) b->BTYPE = BTYPE_PRESS;
  if (PBUTTON b = QBUTTON(EDITOR_OPTIONS, 1, 60, 310, 70, 20, "`Options")) b->BTYPE = BTYPE_PRESS;
  QBUTTON(EDITOR_HELP, 1, 130, 310, 50, 20, "`Help");
  BUTTONCOLOR = MZINTEGER(VIDEO123_2->RGB(100, 200, 100));
  struct Shift {
    MZINTEGER event, x, y, image;
  };
  for (const Shift& s : {Shift{EDITOR_SHIFT_LEFT, 500, 340, 57}, Shift{EDITOR_SHIFT_RIGHT, 562, 340, 58},
                         Shift{EDITOR_SHIFT_UP, 531, 325, 55}, Shift{EDITOR_SHIFT_DOWN, 531, 356, 56}}) {
    QBUTTON(s.event, 1, s.x, s.y, 26, 26, "");
    // The arrow is centred on its 26 pixel button: an image 16 wide starts 5 pixels in.
    if (TIMAGE* img = QIMAGE[s.image])
      img->PASTE(VIDEO123_2, s.x + (26 - img->MYWIDTH) / 2, s.y + (26 - img->MYHEIGHT) / 2);
  }
  BUTTONCOLOR = -1;
  QBUTTON(EDITOR_EDIT_OBSTACLES, 1, 20, 350, 200, 20, "Edit Obstacles");
  QBUTTON(EDITOR_EDIT_PICKUPS, 1, 20, 390, 200, 20, "Edit Pickups");
  QBUTTON(EDITOR_EDIT_SHIPS, 1, 20, 430, 200, 20, "Edit Alien Ships");
  target.leave();
  QUELSOCURSOR(0);
  RC = 255;
  GC = 127;
  BC = 255;
}

// Applies one step of mouse or key input to the cell under the pointer. The edit modes are
// independent switches, so with two of them on, one click paints both layers.
void edit_cell() {
  IX = trunc_to_int(QMX / 40.0);
  IY = trunc_to_int(QMY / 20.0);
  // This also drops clicks on the control panel: the File button at y 310 gives row 15, one past
  // the last.
  if (IX < 0 || IX >= kColumns || IY < 0 || IY >= kRows) return;
  // The flag belongs to a pickup, so H does nothing on a cell without one. It works whichever edit
  // modes are on.
  if ((QKEY == 'h' || QKEY == 'H') && SPOT2[IX][IY] != 0) {
    SPOT3[IX][IY] = SPOT3[IX][IY] == 0 ? 1 : 0;
    REFRESH();
    UPDATEBOOL = true;
  }
  if (QMB != 0 && EDITOBSTACLES == 0 && EDITPICKUPS == 0 && EDITSHIPS == 0)
    QMESSAGEWND(-3, -1,
                "/hNo Edit Mode Selected/nTo edit obstacles, select 'Edit Obstacles'/nTo edit pickups, select "
                "'Edit Pickups'/nTo edit alien ships, select 'Edit Alien Ships'");
  if (QMB != MOUSE_LEFTBUTTON && QMB != MOUSE_RIGHTBUTTON) return;
  const bool paint = QMB == MOUSE_LEFTBUTTON;
  if (EDITOBSTACLES == 1) {
    if (HIDELAYER[1]) {
      offer_to_show(1, "Edit Obstacles", "obstacles", "Show Obstacles");
    } else {
      SPOT[IX][IY] = paint ? BLOCK : 0;
      REFRESH();
      UPDATEBOOL = true;
    }
  }
  if (EDITPICKUPS == 1) {
    if (HIDELAYER[2]) {
      offer_to_show(2, "Edit Pickups", "pickups", "Show Pickups");
    } else {
      SPOT2[IX][IY] = paint ? BLOCK2 : 0;
      // A newly painted or removed pickup starts without the "Hide" flag; otherwise it would take
      // over the flag of the one before it.
      SPOT3[IX][IY] = 0;
      REFRESH();
      UPDATEBOOL = true;
    }
  }
  if (EDITSHIPS == 1) {
    if (HIDELAYER[4]) {
      offer_to_show(4, "Edit Alien Ships", "alien ships", "Show Alien Ships");
    } else {
      SPOT4[IX][IY] = paint ? BLOCK3 : 0;
      REFRESH();
      UPDATEBOOL = true;
    }
  }
}

// Moves all four layers by one cell, so a pickup keeps its "Hide" flag. What is pushed over the
// edge is lost: shifting back brings in an empty edge.
void shift_grid(MZINTEGER EVENT) {
  // The cells outside the play area are always empty, so the edge a shift uncovers is emptied.
  switch (EVENT) {
    case EDITOR_SHIFT_LEFT:
      for (MZINTEGER y = 0; y < kRows; ++y)
        for (MZINTEGER x = 0; x < kColumns; ++x) copy_cell(x, y, x + 1, y);
      break;
    case EDITOR_SHIFT_RIGHT:
      // Copying in place must run against the direction of the move, so that a cell is read before
      // it is overwritten. Here column 15 takes 14 first and column 0 comes last; started at
      // column 0, the empty edge would spread through the whole row. Shifting down goes from the
      // bottom row up for the same reason.
      for (MZINTEGER y = 0; y < kRows; ++y)
        for (MZINTEGER x = kColumns - 1; x >= 0; --x) copy_cell(x, y, x - 1, y);
      break;
    case EDITOR_SHIFT_UP:
      for (MZINTEGER y = 0; y < kRows; ++y)
        for (MZINTEGER x = 0; x < kColumns; ++x) copy_cell(x, y, x, y + 1);
      break;
    case EDITOR_SHIFT_DOWN:
      for (MZINTEGER y = kRows - 1; y >= 0; --y)
        for (MZINTEGER x = 0; x < kColumns; ++x) copy_cell(x, y, x, y - 1);
      break;
    default: return;
  }
  SETWREBOOT();
  UPDATEBOOL = true;
}

// Loads the level named by MAPPATH and MAPFILENAME and runs the editor until EQUIT. If TESTLEVEL
// is 1 on return, the user left for a test level, and the next entry picks the edit up again.
void ENTEREDITMODE(MZINTEGER N) {
  EDITMODEN = N;
  EDITOBSTACLES = 1;
  EDITPICKUPS = 0;
  EDITSHIPS = 0;
  CLEARHEAD();
  const InstanceScope own(QINSTANCE + 1);
  EQUIT = false;
  SETBOUNDS2(0, 0, 639, 479);
  UPDATEBOOL = false;
  SETUPLEVEL();
  // Comes after the reset of UPDATEBOOL above, which would wipe it. The flag is then cleared, so
  // it counts for this entry only.
  if (UPDATEBOOL2) UPDATEBOOL = true;
  UPDATEBOOL2 = false;
  // A copy's source is read once: a test level and the return from it load the test file.
  MAPFILENAME2 = MZSTRING();
  SPRITESCOLORA = 0;
  SETSPRITESCOLOR();
  if (TESTLEVEL == 1) {
    // Back from a test level: the grid just loaded is the tested one; saving goes to the
    // edited file again, with its unsaved state.
    MAPFILENAME = MAPFILENAMES;
    // The names may change back only after SETUPLEVEL, which had to load the test file they named
    // until now.
    MAPPATH = MAPPATHS;
    TESTLEVEL = 0;
    UPDATEBOOL = UPDATEBOOL0;
  }
  BLOCK = TILE_GLOSS_BLOCK;
  BLOCK2 = KIND_POINTS;
  BLOCK3 = KIND_HUNTER;

  build_editor_screen();
  for (;;) {
    // The finished picture is copied first and the tile boxes, ticks and cursor box go on top.
    // They are drawn anew on each pass and never enter VIDEO123_2, so changing them needs no
    // rebuild.
    VIDEO123_2->PASTE(VIDEO123, 0, 0);
    DRAWTILETYPE(230, 350, 190, 30, BLOCK, kind_box_event(BOX_OBSTACLES));
    DRAWTILETYPE(230, 390, 190, 30, BLOCK2, kind_box_event(BOX_PICKUPS));
    DRAWTILETYPE(230, 430, 190, 30, BLOCK3, kind_box_event(BOX_SHIPS));
    SHOWEDITWHICH();
    draw_cursor_box();
    QMPT = 0;
    UPDATEQUELSO();
    if (take_request()) {
      build_editor_screen();
      continue;
    }
    bool rebuild = false;
    // May only set EQUIT; the pass runs on and the loop is left further down.
    if (QEVENT == EDITOR_BACK) MYEXIT();
    // Keys act on a new press, so a held Ctrl+S asks once.
    if (QKEYS[VK_CONTROL] && key_newly_pressed('S')) MENUITEMSAVECHANGES();
    // The File menu shows Ctrl+R beside Reload, so the key does what it says.
    if (QKEYS[VK_CONTROL] && key_newly_pressed('R')) MENUITEMRELOAD();
    // Matches the File menu, which has no Test Level in mode 3.
    if (QKEYS[VK_CONTROL] && key_newly_pressed('T') && EDITMODEN == 1) MENUITEMTESTLEVEL();
    if (key_newly_pressed(VK_F1)) {
      MENUITEMHELP();
      rebuild = true;
    }
    switch (QEVENT) {
      case EDITOR_SHIFT_LEFT:
      case EDITOR_SHIFT_RIGHT:
      case EDITOR_SHIFT_UP:
      case EDITOR_SHIFT_DOWN: shift_grid(QEVENT); break;
      case EDITOR_EDIT_OBSTACLES: EDITOBSTACLES = 1 - EDITOBSTACLES; break;
      case EDITOR_EDIT_PICKUPS: EDITPICKUPS = 1 - EDITPICKUPS; break;
      case EDITOR_EDIT_SHIPS: EDITSHIPS = 1 - EDITSHIPS; break;
      case kind_box_event(BOX_OBSTACLES): SELECTTILE(BOX_OBSTACLES); break;
      case kind_box_event(BOX_PICKUPS): SELECTTILE(BOX_PICKUPS); break;
      case kind_box_event(BOX_SHIPS): SELECTTILE(BOX_SHIPS); break;
      case EDITOR_FILE: MENU_FILE(); break;
      case EDITOR_OPTIONS: MENU_OPTIONS(); break;
      case EDITOR_HELP:
        MENUITEMHELP();
        rebuild = true;
        break;
      default: break;
    }
    // A menu command may have changed the whole picture, so the rebuild comes before any cell is
    // edited, and the step's click or key is dropped. EQUIT stays set through the continue, so
    // leaving is only put off.
    if (REFRESHBOOL || rebuild) {
      build_editor_screen();
      continue;
    }
    // Without a button or key there is nothing to edit, but a pending EQUIT must still reach the
    // break below.
    if (!EQUIT && QMB == 0 && QKEY == NO_KEY) continue;
    if (EQUIT) break;
    edit_cell();
    // edit_cell sets this when the user chose to show a hidden layer; normal painting has already
    // repainted its own cell.
    if (REFRESHBOOL) build_editor_screen();
  }
  QCLEAROBJECTS();
}
