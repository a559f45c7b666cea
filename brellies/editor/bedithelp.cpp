// The level editor's help page: its mouse and key controls and how to edit each layer.
#include "brellies/editor/bedithelp.h"

#include "brellies/play/bextragames.h"
#include "mz8suite/mz8types.h"
#include "platform/vkeys.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qplacement.h"
#include "brellies/editor/beditor.h"
#include "brellies/play/bgraphics.h"
#include "brellies/screens/bfrontscreen.h"
#include "brellies/screens/bhelppages.h"
#include "brellies/files/bsprites.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qeffects.h"
#include "quelso2/qfonts.h"
#include "quelso2/qpointer.h"
#include "quelso2/qpresent.h"
#include "quelso2/qrecover.h"
#include "quelso2/qsprites.h"
#include "quelso2/qupdate.h"
#include "quelso2/quelso2.h"
#include "quelso2/qwidgets.h"

namespace {

// Draws a fixed page of key and editing instructions and keeps it on screen in a loop of its own
// until the user leaves. SHOWEDITHELP hands run_in_own_level two parts: build_edit_help, which
// paints the whole page with its button, and edit_help_steps, which handles events. A redraw
// request runs the same build again, so the page keeps no state between builds. A request to leave
// ends the loop but stays set, so that the editor underneath meets it too.
constexpr MZINTEGER kExit = 1;  // the event of the EXIT button

// One line of the key table: y is its pixel row, with the control drawn at x 40 and its meaning at
// x 320.
struct ControlRow {
  MZINTEGER y;
  const char* control;
  const char* meaning;
};
const ControlRow kControls[] = {
    {90, "left mouse button", "add item"}, {130, "right mouse button", "remove item"}, {170, "h", "hide or show pickup"}};

// One line of the instructions, drawn from x 10 at pixel row y.
struct Line {
  MZINTEGER y;
  const char* text;
};
// Lines of one group are 24 pixels apart and groups 34, as from 333 to 367. A new line means
// moving the rows below it by hand.
const Line kInstructions[] = {
    {285, "TO EDIT OBSTACLES, SELECT 'EDIT OBSTACLES' THEN SELECT THE OBSTACLE."},
    {309, "ADD OBJECTS AT THE TOP OF THE SCREEN WITH THE LEFT MOUSE BUTTON."},
    {333, "REMOVE OBJECTS WITH THE RIGHT MOUSE BUTTON."},
    {367, "TO EDIT PICKUPS, SELECT 'EDIT PICKUPS' THEN SELECT THE PICKUP."},
    {391, "TO EDIT SHIPS, SELECT 'EDIT ALIEN SHIPS' THEN SELECT THE SHIP."},
    {425, "TO HIDE OR SHOW A PICKUP, PLACE THE MOUSE OVER IT AND PRESS H."},
};

// True when the program draws its own title strip in full screen; the page then moves its frame
// down by 20 pixels and the EXIT button by 10.
bool own_title_strip() { return FULLSCREEN == 1 && USEMYHEAD == 1; }

}  // namespace

void build_edit_help() {
  SCENE = SCENE_EDITOR_HELP;
  LOADGRAPHICS();
  QUELSOCURSOR(99);
  VIDEOMYUPDATE();
  // The objects go before the new EXIT button is made, so a rebuild does not add a second one.
  QCLEAROBJECTS();
  VID->PASTE(VIDEO123, 0, 0);
  const MZINTEGER w = VIDEO123->MYWIDTH, h = VIDEO123->MYHEIGHT;
  BUTTON(2, 0, own_title_strip() ? 20 : 0, w - 1, h - 1);
  DRAWHEAD(PROGRAMNAME + " - Level Editor Help", QIMAGE[109]);
  DRAWHELP = false;
  DRAWBACK();
  {
    // The block limits the style to the EXIT button, so its colour and font do not carry over to
    // what is built later.
    const ButtonStyleScope style;
    QCOLOR = VIDEO123->RGB(80, 30, 30);
    BUTTONFONT = 14;
    QBUTTON(kExit, 2, w - 120, own_title_strip() ? 30 : 20, 100, 30, MZSTRING("EXIT#") + char(VK_ESCAPE));
  }
  BLACKTEXT(TTF[52], VIDEO123, 10, 55, "Level Editor Keys", QWHITE);
  for (const ControlRow& r : kControls) {
    QFXTEXT(VIDEO123, 1, 40, r.y, r.control, 1);
    QFXTEXT(VIDEO123, 1, 320, r.y, r.meaning, 1);
  }
  BLACKTEXT(TTF[14], VIDEO123, 10, 250, "LEVEL EDITOR HELP", QWHITE);
  const TCOLOUR text = VIDEO123->RGB(255, 212, 180), rim = VIDEO123->RGB(40, 40, 90);
  // The width limit leaves a margin of 10 on both sides: on a picture 640 wide the text may run
  // from 10 to 630.
  for (const Line& l : kInstructions) fitted_outline_text(TTF[15], VIDEO123, 10, l.y, l.text, text, rim, w - 20);
  QUELSOCURSOR(0);
}

namespace {

// The help page's steps until Exit or a request that leaves it.
void edit_help_steps() {
  for (;;) {
    QMPT = 0;
    UPDATEQUELSO();
    if (QREBOOT != REQUEST_NONE) QEVENT = 0;  // nothing was dispatched in this step
    // Leaving is tested before redrawing, so a page about to close is not built again.
    if (leave_request_pending()) {
      QEVENT = kExit;  // the request stays for the editor
    } else if (QREBOOT == REQUEST_REDRAW) {
      // The code is cleared before the build. Left set, it would ask for another build in the next
      // step, and line by line the loop would go on dropping QEVENT, the EXIT button's included.
      QREBOOT = REQUEST_NONE;
      build_edit_help();
    } else {
      take_window_request();
    }
    if (QEVENT == kExit) break;
  }
}

}  // namespace

void SHOWEDITHELP() {
  run_in_own_level(
      [] {
        build_edit_help();
        return true;
      },
      edit_help_steps);
}
