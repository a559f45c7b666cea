// The header bar: the window caption of every screen and, in full screen, the toolkit's own
// 20-pixel title strip with its Back, Cancel or Exit, Minimise and Help buttons.
#include "mz8suite/mz8override.h"
#include "platform/vkeys.h"
#include "quelso2/qheadbar.h"

#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qfonts.h"
#include "quelso2/qprogress.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwidgets.h"

// Draws the full-screen title strip into PROGRESSIMAGE, makes its buttons and pastes the result
// onto VIDEO123; DRAWHEAD also sets the window caption, in windowed mode too. DRAWBACK, DRAWEXIT
// and DRAWCANCEL share build_header, which lays the buttons out from the right edge. DRAWHEAD must
// come before them, because its gradient covers the full width of the strip and would paint over
// the buttons.
MZBOOLEAN DRAWHELP = true;
TBUTTON* HELPBUTTON = nullptr;
QHeadProc DRAWMYHEADP = nullptr;

namespace {

const UnitState headbar_state(quelso2_units(), DRAWHELP, HELPBUTTON, DRAWMYHEADP);


struct Rgb {
  MZINTEGER r, g, b;
};

bool strip_shown() { return FULLSCREEN == 1 && USEMYHEAD == 1 && PROGRESSIMAGE && VIDEO123; }

// One button of the strip on its gradient; an older button of the event goes first.
PBUTTON strip_button(MZINTEGER event, MZINTEGER x, MZINTEGER w, Rgb first, Rgb second, const MZSTRING& caption) {
  // Removing the old button first keeps one button per event when a header is drawn again.
  if (PBUTTON old = QBUTTONOF(event)) QCLEARBUTTON(old);
  BARFADE(PROGRESSIMAGE, x, 0, x + w - 1, 19, 1, 1, first.r, first.g, first.b, second.r, second.g, second.b);
  return QBUTTON(event, 1, x, 0, w, 20, caption);
}

// A glyph embossed with the toolkit font: white twice, black twice.
void glyph(MZINTEGER gx, const char* text) {
  if (!F1) return;
  // The order matters: the black copies go on last and cover the white where they overlap, leaving
  // white as the edge.
  F1->WRITEIMAGE(PROGRESSIMAGE, gx, 3, text, QWHITE);
  F1->WRITEIMAGE(PROGRESSIMAGE, gx + 1, 4, text, QWHITE);
  F1->WRITEIMAGE(PROGRESSIMAGE, gx + 1, 3, text, QBLACK);
  F1->WRITEIMAGE(PROGRESSIMAGE, gx + 2, 3, text, QBLACK);
}

void separator(MZINTEGER x) { BUTTON(1, x, 0, x + 1, 19); }

enum class Kind { Back, Cancel, Exit };

// With W 800 and Kind::Exit, Exit covers 780 to 799, Minimise 758 to 777 and Help 736 to 755, with
// two-pixel separators at 778 and 756. The title frame then ends at 735, or at 757 without Help.
void build_header(Kind kind, bool with_help) {
  if (FULLSCREEN == 0 || USEMYHEAD == 0 || !PROGRESSIMAGE || !VIDEO123) return;
  InstanceScope header(-1);
  OverrideScope target(QVIDEO123, PROGRESSIMAGE);
  const MZINTEGER W = PROGRESSIMAGE->MYWIDTH;

  if (PBUTTON old = QBUTTONOF(HEAD_ICON)) QCLEARBUTTON(old);
  {
    // The inner block ends this scope before the strip's other buttons are made.
    const ButtonStyleScope style;
    BUTTONTYPE = BTYPE_PRESS;
    QBUTTON(HEAD_ICON, 0, 0, 0, 20, 20, "");
  }

  const bool exit = kind == Kind::Exit;
  // x0: the left edge of the rightmost button; the others follow it leftwards.
  const MZINTEGER x0 = exit ? W - 20 : W - 70;
  if (exit) {
    strip_button(HEAD_BACK, x0, 20, {200, 150, 150}, {210, 180, 180}, MZSTRING("~Exit (ESC)#") + char(VK_ESCAPE));
    glyph(W - 16, "X");
  } else {
    QCOLOR = QBLACK;
    const char* word = kind == Kind::Cancel ? "Cancel" : "Back";
    strip_button(HEAD_BACK, x0, 70, {165, 165, 185}, {180, 180, 210},
                 MZSTRING(word) + "~Go Back to the Previous Screen (ESC)#" + char(VK_ESCAPE));
  }
  separator(x0 - 2);
  strip_button(HEAD_MINIMIZE, x0 - 22, 20, {150, 150, 150}, {200, 200, 200}, "~Minimize (Alt+ESC)");
  glyph(x0 - 17, "_");
  MZINTEGER title_right = x0 - 23;
  if (with_help) {
    separator(x0 - 24);
    // The p after # is 0x70, the value of VK_F1, just as the Back button's caption ends in
    // char(VK_ESCAPE).
    HELPBUTTON = strip_button(HEAD_HELP, x0 - 44, 20, {150, 170, 170}, {180, 200, 200}, "~Help (F1)#p");
    glyph(exit ? W - 59 : W - 108, "?");
    title_right = x0 - 45;
  }
  BUTTON(1, 0, 0, title_right, 19);

  // Both scopes end before the paste, so the finished strip is copied outside the header's level
  // and drawing target.
  header.leave();
  target.leave();
  PROGRESSIMAGE->PASTE(VIDEO123, 0, 0);
}

}  // namespace

void DRAWHEAD(const MZSTRING& HEADSTR, TIMAGE* ICONIMAGE) {
  // REMOVEFONTS clears this flag, so no header is drawn after the fonts are gone.
  if (!INIT2COMPLETE) return;
  put_back_progress_background();
  if (strip_shown()) {
    BARFADE(PROGRESSIMAGE, 0, 0, PROGRESSIMAGE->MYWIDTH, 19, 1, 1, 30, 30, 240, 50, 50, 200);
    if (ICONIMAGE) ICONIMAGE->PASTE(PROGRESSIMAGE, 2, 2);
    if (TTF[13]) {
      TTF[13]->WRITEIMAGE(PROGRESSIMAGE, 24, 2, HEADSTR, PROGRESSIMAGE->RGB(0, 255, 255));
      // Written second, one pixel left and down, so the white text lies over the cyan copy.
      TTF[13]->WRITEIMAGE(PROGRESSIMAGE, 23, 3, HEADSTR, QWHITE);
    }
    PROGRESSIMAGE->PASTE(VIDEO123, 0, 0);
  }
  WINSHELL_SETCAPTION(HEADSTR);
}

void DRAWBACK() { build_header(Kind::Back, DRAWHELP); }
void DRAWEXIT() { build_header(Kind::Exit, DRAWHELP); }
// Cancel screens show Help whatever DRAWHELP says.
void DRAWCANCEL() { build_header(Kind::Cancel, true); }

void CLEARHEAD() {
  {
    // The buttons were made at level -1, so they are looked up there. The icon button is not in
    // the list and stays.
    const InstanceScope header(-1);
    for (MZINTEGER event : {HEAD_BACK, HEAD_MINIMIZE, HEAD_HELP})
      if (PBUTTON b = QBUTTONOF(event)) QCLEARBUTTON(b);
  }
  // Keeps no pointer to the button just removed.
  HELPBUTTON = nullptr;
}
