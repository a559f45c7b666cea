// The pointer: the shape number QMPT shown as a drawn image with its hot spot, or as a system
// cursor while the system pointer is in use.
#include "quelso2/qpointer.h"

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qpresent.h"
#include "quelso2/qsprites.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"

// Turns the number in QMPT into a visible pointer. pointer_shape gives the system cursor, image
// and offset for a number; QUELSOSETCURSOR applies them, and TOGGLEWINCURSOR switches between the
// drawn and the system pointer. QMPT0 and WINSHELL_SHOWSYSCURSOR0 remember what was last built, so
// an unchanged pointer is not built again.
TIMAGE* MPTIMAGE = nullptr;
MZINTEGER CUR_DX = 0, CUR_DY = 0;
MZBOOLEAN WINSHELL_SHOWSYSCURSOR0 = false;
MZBOOLEAN CURSORTOGGLED2 = false;

namespace {

TIMAGE* black_dot() {
  auto* img = new TIMAGE(1, 1);
  img->CLS(QBLACK);
  return img;
}

void make_transparent(TIMAGE* img) {
  img->TRANSPARENT = QBLACK;
  img->SETFLAG(IMAGE_TRANSPARENT, true);
}

}  // namespace

// Numbers not listed, 0 among them, get the plain arrow with image 9. Only -1 has no image and
// leaves the current displacement alone.
PointerShape pointer_shape(MZINTEGER KIND) {
  switch (KIND) {
    case -1: return {MYCUR_NIL, 0, 0, 0, false};
    case 1: return {MYCUR_IBEAM, 8, -4, -7, true};
    case 2: return {MYCUR_ARROW, 16, -4, 0, true};
    case 3: return {MYCUR_ARROW, 17, -4, 0, true};
    case 4: return {MYCUR_ARROW, 13, 0, 0, true};
    case 5: return {MYCUR_ARROW, 14, 0, -20, true};
    case 7: return {MYCUR_ARROW, 20, 0, 0, true};
    case 10: return {MYCUR_CROSS, 11, -6, -6, true};
    case 50: return {MYCUR_SIZENWSE, 46, -7, -7, true};
    case 51: return {MYCUR_SIZENS, 47, -4, -9, true};
    case 52: return {MYCUR_SIZENESW, 48, -7, -7, true};
    case 53: return {MYCUR_SIZEWE, 49, -9, -4, true};
    case 54: return {MYCUR_SIZEALL, 50, -9, -9, true};
    case 99: return {MYCUR_WAIT, 19, -8, -14, true};
    case 160: return {MYCUR_ARROW, 160, -17, 0, true};
    case 161: return {MYCUR_ARROW, 161, -2, 0, true};
    case 162: return {MYCUR_ARROW, 162, -17, -39, true};
    case 163: return {MYCUR_ARROW, 163, -23, -33, true};
    case 164: return {MYCUR_ARROW, 164, 0, -12, true};
    case 165: return {MYCUR_ARROW, 165, -27, -12, true};
    default: return {MYCUR_ARROW, 9, 0, 0, true};
  }
}

// Counts like the Windows cursor counter, where the pointer shows while the count is 0 or more.
// Hiding from 2 therefore takes three calls: 1, 0, -1.
MZINTEGER show_cursor_count(MZBOOLEAN SHOW) {
  SHOWCURSORSTATE += SHOW ? 1 : -1;
  return SHOWCURSORSTATE;
}

void QUELSOCURSOR(MZINTEGER N) {
  QMPT = N;
  QUELSOSETCURSOR();
}

void QUELSOSETCURSOR() {
  if (!INIT2COMPLETE) return;
  // Shape -1 must hide the system pointer too. CURSORTOGGLED2 records that the switch was made
  // here, so the next other shape switches back only in that case.
  if (WINSHELL_SHOWSYSCURSOR && QMPT == -1) {
    CURSORTOGGLED2 = true;
    TOGGLEWINCURSOR();
  }
  if (CURSORTOGGLED2 && QMPT != -1) {
    CURSORTOGGLED2 = false;
    TOGGLEWINCURSOR();
  }
  if (QMOUSEOVEREDIT && QMPT != 99) QMPT = 1;
  // Runs before the early return, so the system cursor is set on every call even when the shape is
  // unchanged.
  if (WINSHELL_SHOWSYSCURSOR) SETWINCURSOR(QMOUSEOVEREDIT ? MYCUR_IBEAM : pointer_shape(QMPT).cursor);
  if (QMPT == QMPT0 && WINSHELL_SHOWSYSCURSOR == WINSHELL_SHOWSYSCURSOR0) return;

  delete MPTIMAGE;
  MPTIMAGE = nullptr;
  if (WINSHELL_SHOWSYSCURSOR) {
    // Black is the transparent colour, so this one-pixel image draws nothing while the system
    // pointer is in use.
    MPTIMAGE = black_dot();
  } else {
    const PointerShape shape = pointer_shape(QMPT);
    TIMAGE* source = shape.image > 0 ? QIMAGE[shape.image] : nullptr;
    // Before the built-in images are loaded there is nothing to copy: nothing is drawn.
    MPTIMAGE = source ? TIMAGE::DUPLICATE(source) : black_dot();
    if (shape.displaced) SETCURSORDISPLACEMENT(shape.dx, shape.dy);
    SETWINCURSOR(0);
  }
  make_transparent(MPTIMAGE);

  // The video layer's own cursor draws nothing: the toolkit draws its pointer itself.
  MPT2IMAGE = black_dot();
  make_transparent(MPT2IMAGE);
  TVIDEOCURSOR* cursor = VIDEOACTIVE() ? VIDEO()->CURSOR : nullptr;
  if (cursor) {
    cursor->SETIMAGE(MPT2IMAGE);
    cursor->UPDATE();
  } else {
    // Without a cursor to hand the dot to, it is freed here.
    delete MPT2IMAGE;
    MPT2IMAGE = nullptr;
  }
  QMPT0 = QMPT;
  WINSHELL_SHOWSYSCURSOR0 = WINSHELL_SHOWSYSCURSOR;
}

void SETCURSORDISPLACEMENT(MZINTEGER DX, MZINTEGER DY) {
  CUR_DX = DX;
  CUR_DY = DY;
  // A missing cursor and an exception both end in FATAL; CUR_DX and CUR_DY already hold the new
  // values by then.
  bool ok = true;
  try {
    TVIDEOCURSOR* cursor = VIDEO()->CURSOR;
    if (cursor)
      cursor->SETDISPLACEMENT(DX, DY);
    else
      ok = false;
  } catch (...) {
    ok = false;
  }
  if (!ok)
    FATAL("setCursorDisplacement error - make sure vidFlags is correct, so that video123.cusor is valid.");
}

void TOGGLEWINCURSOR() {
  WINSHELL_SHOWSYSCURSOR = !WINSHELL_SHOWSYSCURSOR;
  WINSHELL_PROCESS();
  if (!WINSHELL_SHOWSYSCURSOR) {
    SETWINCURSOR(0);
    WINSHELL_PROCESS();
    // The counter moves by one each call, so these loops end.
    while (show_cursor_count(false) >= 0) WINSHELL_PROCESS();
    WINSHELL_PROCESS();
  } else {
    while (show_cursor_count(true) < 0) WINSHELL_PROCESS();
    WINSHELL_PROCESS();
  }
  // Matches no listed shape, so the next QUELSOSETCURSOR rebuilds the image instead of returning
  // early.
  QMPT0 = -2;
  CHECKWREBOOT();
}

// All four edges count as inside, and swapped corners never match.
MZBOOLEAN MOUSEOVERRECT(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) {
  return X1 <= QMX && QMX <= X2 && Y1 <= QMY && QMY <= Y2;
}

namespace {

void free_pointer() {
  delete MPTIMAGE;
  MPTIMAGE = nullptr;
}

const UnitReset pointer_teardown(quelso2_units(), free_pointer);
const UnitState pointer_state(quelso2_units(), CUR_DX, CUR_DY, WINSHELL_SHOWSYSCURSOR0, CURSORTOGGLED2);

}  // namespace
