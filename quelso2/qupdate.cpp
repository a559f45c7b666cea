// The modal-loop step: one frame without present, the widget dispatch of the current level,
// hover help and the present.
#include "platform/vkeys.h"
#include "quelso2/qupdate.h"

#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include <cstdint>
#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"
#include "quelso2/logfont.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qwindow.h"
#include "quelso2/qframe.h"
#include "quelso2/qpointer.h"
#include "quelso2/qpresent.h"
#include "quelso2/qrecover.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwidgets.h"
#include "quelso2/qtooltip.h"

// Runs one turn of a modal loop. UPDATEQUELSO builds a frame with the present held back, applies a
// waiting depth change, runs the tooltip pass and clears the reports. It then hands the input to a
// running scroll hold or, when QSTATE is 0, to buttons, edit fields and scroll bars in that order,
// and presents last. Results leave through globals such as QEVENT and QREBOOT, which the calling
// loop has to read before its next step. Edit fields and scroll bars are reached through tables
// that may be null.
MZINTEGER QEVENT = 0, QEDITEVENT = 0, QEDITEVENTN = 0, QSCROLLEVENT = 0;
MZINTEGER QHELP = 0, QHELPPRESSED = 0;
MZINTEGER QSTATE = 0, QSTATE1 = 0;
MZINTEGER KEYDOWNSTATE = 0;
TBUTTON* KEYDOWN = nullptr;
MZINTEGER CURRENTBUTTONI = 0;
MZSTRING TTIPSTR;
MZINTEGER SHOWSYSTEMMENU = 0;
QSystemMenuProc SYSTEMMENUP = nullptr;

namespace {

const UnitState update_state(quelso2_units(), QEVENT, QEDITEVENT, QEDITEVENTN, QSCROLLEVENT, QHELP, QHELPPRESSED,
                             QSTATE, QSTATE1, KEYDOWNSTATE, KEYDOWN, CURRENTBUTTONI, TTIPSTR, SHOWSYSTEMMENU,
                             SYSTEMMENUP);

// The header event that asks for the system menu; other header events go straight into QREBOOT.
constexpr uint8_t HEADER_SYSTEM_MENU = 4;

template <class F>
void call(const EditDispatch* d, F EditDispatch::*entry) {
  // Either the table or the entry may be null, and the step then goes on as if there were nothing
  // to do.
  if (d && d->*entry) (d->*entry)();
}

// The system pointer outside the window's client area: the platform reports client
// coordinates, and a pointer that left the window is latched as QMX = POINTER_OFF_WINDOW.
bool pointer_outside_client() {
  if (!VIDEO123) return true;
  int x = 0, y = 0, buttons = 0;
  platform::pointer_position(x, y, buttons);
  // The far edges are exclusive: with a back buffer 800 wide, x 799 is inside and x 800 outside.
  return QMX == POINTER_OFF_WINDOW || x < 0 || y < 0 || x >= VIDEO123->MYWIDTH || y >= VIDEO123->MYHEIGHT;
}

// The report of a fired button: header buttons turn into requests, the others into QEVENT.
void report(const TBUTTON& b) {
  if (b.I == -1) {
    if (b.EVENT == HEADER_SYSTEM_MENU)
      ++SHOWSYSTEMMENU;
    else
      QREBOOT = b.EVENT;
  } else if (b.BTYPE != BTYPE_HOLD_RELEASE) {
    // A hold-release button is left out because UPDATEQUELSO reports it when the mouse lets go.
    QEVENT = b.EVENT;
  }
}

void hold_pressed(TBUTTON& b) {
  KEYDOWNSTATE = 1;
  KEYDOWN = &b;
  // The unpressed look is stored before the pressed one is drawn; the other way round,
  // QBUTTONPASTEIMAGE would bring back the pressed look.
  QBUTTONSTOREIMAGE(&b);
  QBUTTONDOWN(&b);
}

// Acts on a hit button by its type; true when it fired.
bool act(TBUTTON& b, int matched_key) {
  // The corners are inclusive: X 10 and W 80 give x2 89.
  const MZINTEGER x2 = b.X + b.W - 1, y2 = b.Y + b.H - 1;
  if (b.BTYPE == BTYPE_PRESS_RIGHT && QMB == MOUSE_RIGHTBUTTON) {  // the right button
    QMPT = 3;
    return true;
  }
  if (QMB == MOUSE_LEFTBUTTON) {
    switch (b.BTYPE) {
      case BTYPE_RELEASE:
        if (QMPT0 == 2) QUELSOCURSOR(3);
        return PRESSBUTTON(b.S, b.X, b.Y, x2, y2) == 1;
      case BTYPE_REPEAT:
      case BTYPE_REPEAT_TOO:
        QUELSOCURSOR(3);
        if (PRESSBUTTON2(b.S, b.X, b.Y, x2, y2, 0.1) != 1) return false;
        // Remembering the event lets the following steps reach this button again without a new
        // press, until UPDATEQUELSO finds no mouse button down and clears it.
        CURRENTBUTTONI = b.EVENT;
        return true;
      case BTYPE_HOLD_PRESS: hold_pressed(b); return true;
      case BTYPE_HOLD_RELEASE: hold_pressed(b); return false;
      default: return true;  // BTYPE_PRESS, BTYPE_PRESS_RIGHT
    }
  }
  switch (b.BTYPE) {
    case BTYPE_RELEASE:
    case BTYPE_REPEAT:
    case BTYPE_REPEAT_TOO:
      // A repeat button reached through CURRENTBUTTONI without a matched key does nothing here.
      return matched_key >= 0 && PRESSBUTTONK(b.S, b.X, b.Y, x2, y2, uint8_t(matched_key)) == 1;
    default:  // the others fire on the key at once: it is consumed
      QKEY = NO_KEY;
      QKEY2 = NO_KEY;
      QKEY5 = 0;
      return b.BTYPE != BTYPE_HOLD_RELEASE;
  }
}

void buttons_step() {
  // The list is searched only for a fresh mouse press, a latched key, Alt or a held repeat button.
  // Dragging a pressed mouse onto another button therefore does not press it.
  const bool can_fire = (QMB > 0 && QMB0 == 0) || QKEY7 != 0 || QKEY8 == VK_MENU || CURRENTBUTTONI > 0;
  if (!BUTTONLIST || !can_fire) return;
  for (PBUTTON b = BUTTONLIST; b; b = b->NEXT) {
    if (b->DISABLED || (b->I != QINSTANCE && b->I != -1)) continue;
    int matched_key = -1;
    if (QKEY5 != 0)
      for (int i = 0; i < BUTTON_KEYS && matched_key < 0; ++i)
        if (b->KCHAR[i] != 0 && shortcut_matches(b->KCHAR2[i], b->KCHAR[i])) matched_key = b->KCHAR[i];
    if (matched_key >= 0) QKEY5 = 0;
    const bool in = pointer_in(*b);
    // A shortcut hits wherever the pointer is; otherwise it takes a fresh press over the button,
    // or the pointer on the repeat button being held. A hold that slides off pauses and goes on
    // when the pointer returns.
    const bool hit = matched_key >= 0 ||
                     (in && ((QMB == MOUSE_LEFTBUTTON && QMB0 == 0) || (b->BTYPE == BTYPE_PRESS_RIGHT && QMB == MOUSE_RIGHTBUTTON && QMB0 == 0) ||
                             b->EVENT == CURRENTBUTTONI));
    if (!hit) continue;
    // The press loops may clear the button's level; keep what the report needs.
    const TBUTTON fired = *b;
    if (act(*b, matched_key)) report(fired);
    // The first hit ends the search whether it fired or not, so overlapping buttons do not both
    // act in one step.
    return;
  }
}

void hover_help() {
  TTIPSTR = "";
  if (QMB == 0)
    for (PBUTTON b = BUTTONLIST; b; b = b->NEXT)
      if ((b->I == QINSTANCE || b->I == -1) && pointer_in(*b)) {
        QHELP = b->EVENT;
        TTIPSTR = b->HELPTIP;
        break;
      }
  // Only the step in which the right button goes down counts, and header buttons are left out,
  // unlike in the hover search above.
  if (QMB == MOUSE_RIGHTBUTTON && QMB0 != MOUSE_RIGHTBUTTON)
    for (PBUTTON b = BUTTONLIST; b; b = b->NEXT)
      if (b->I == QINSTANCE && pointer_in(*b)) {
        QHELPPRESSED = b->EVENT;
        break;
      }
}

}  // namespace

MZBOOLEAN edit_active() { return EDIT_DISPATCH && EDIT_DISPATCH->active && EDIT_DISPATCH->active(); }

MZBOOLEAN pointer_over_active_edit() {
  return EDIT_DISPATCH && EDIT_DISPATCH->pointer_over_active && EDIT_DISPATCH->pointer_over_active();
}

bool shortcut_matches(uint8_t KIND, uint8_t K) {
  const bool edit = edit_active();
  const bool shift = QKEYS[VK_SHIFT], ctrl = QKEYS[VK_CONTROL], alt = QKEYS[VK_MENU];
  // Kinds 0, 1, 3 and 4 are off while an edit field is active, so typing does not press buttons;
  // kind 2, with Ctrl, still works there. Kind 0 refuses Ctrl and Shift, while kind 1 ignores the
  // modifiers.
  switch (KIND) {
    case 0: return !edit && !ctrl && !shift && key_newly_pressed(K);
    case 1: return !edit && key_newly_pressed(K);
    case 2: return ctrl && key_newly_pressed(K);
    case 3: return !edit && shift && key_newly_pressed(K);
    case 4: return !edit && alt && QKEYS[K];
    // K plays no part here: it matches when Alt was down and is now up, or when Alt is held with
    // Space or numpad minus, both without Shift.
    case 5: return !shift && ((!alt && QKEYS0[VK_MENU]) || (alt && (QKEY5 == VK_SUBTRACT || QKEY5 == VK_SPACE)));
    default: return false;
  }
}

void UPDATEQUELSO() {
  if (QVIDEO123 != VIDEO123) QRUNTIMEERROR("UpdateQuelso/nqvideo123<>video123");
  // The system menu opens two steps after the header asked for it.
  if (SHOWSYSTEMMENU > 0 && FULLSCREEN == 1) {
    ++SHOWSYSTEMMENU;
    // The header press leaves 1, the next step makes it 2 and the one after 3, which opens the
    // menu. If QMPT is not 0 by then, the request is dropped.
    if (SHOWSYSTEMMENU > 2) {
      SHOWSYSTEMMENU = 0;
      if (QMPT == 0 && SYSTEMMENUP) SYSTEMMENUP();
    }
  }
  const MZBOOLEAN no_present = PROCESSDONTUPDATEVIDEO123;
  PROCESSDONTUPDATEVIDEO123 = true;
  QUELSOPROCESS();
  // Leaves with the no-present flag still true, the old reports uncleared and nothing presented.
  if (QREBOOT == REQUEST_REDRAW) return;
  PROCESSDONTUPDATEVIDEO123 = no_present;

  if (DEPTHREBOOT == 1 && SETSCREENMODE2P) {
    try {
      // Cleared before the call, so a mode change that throws is not tried again in every step.
      DEPTHREBOOT = 0;
      SETSCREENMODE2P();
      SETWREBOOT();
    } catch (...) {
      // A failed mode change leaves the loop running on the screen it has.
    }
  }

  if (pointer_outside_client()) CLEARTOOLTIP();
  if (QREBOOT != REQUEST_NONE) CLEARTOOLTIP();
  DOTOOLTIP();

  QEVENT = QEDITEVENT = QEDITEVENTN = QHELP = QHELPPRESSED = 0;

  // Must follow the clearing of QEVENT, or the release event would be lost. Sliding off with the
  // mouse still down ends the hold without an event, even if the mouse is let go later.
  if (KEYDOWNSTATE == 1 && KEYDOWN && (!pointer_in(*KEYDOWN) || QMB == 0)) {
    if (KEYDOWN->BTYPE == BTYPE_HOLD_RELEASE && QMB == 0) QEVENT = KEYDOWN->EVENT;
    QBUTTONPASTEIMAGE(KEYDOWN);
    KEYDOWNSTATE = 0;
  }

  if (QSTATE >= 1 && QSTATE <= 5) {
    if (SCROLL_DISPATCH && SCROLL_DISPATCH->hold) SCROLL_DISPATCH->hold();
  } else if (QSTATE == 0) {
    if (VIDEO123) MOUSE()->SETBOUNDS(0, 0, VIDEO123->MYWIDTH - 1, VIDEO123->MYHEIGHT - 1);
    if (key_newly_pressed(VK_TAB)) {
      QKEY = NO_KEY;
      call(EDIT_DISPATCH, &EditDispatch::tab);
    }
    // Runs before the buttons, so a click on a button finds the edited value already accepted.
    call(EDIT_DISPATCH, &EditDispatch::accept_on_leave);
    // Forgetting that Alt was down keeps its release from matching a kind 5 shortcut, so this has
    // to come before buttons_step.
    if (DONTOPENMENU && !QKEYS[VK_MENU] && QKEYS0[VK_MENU]) QKEYS0[VK_MENU] = false;
    if (!QKEYS[VK_MENU]) DONTOPENMENU = false;
    if (QMB == 0) CURRENTBUTTONI = 0;

    buttons_step();
    call(EDIT_DISPATCH, &EditDispatch::step);
    if (SCROLL_DISPATCH && SCROLL_DISPATCH->step) SCROLL_DISPATCH->step();
    hover_help();
  }

  for (PBUTTON b = BUTTONLIST; b; b = b->NEXT)
    if (b->I == QINSTANCE && pointer_in(*b)) QMPT = 2;

  if (!PROCESSDONTUPDATEVIDEO123) VIDEOMYUPDATE();
  if (QREBOOT != REQUEST_NONE) CLEARTOOLTIP();
  // The flag lasts for one step: a caller that wants no present sets it again before each call.
  if (QREBOOT != REQUEST_REDRAW) PROCESSDONTUPDATEVIDEO123 = false;
}
