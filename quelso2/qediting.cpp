// Editing in the active edit field: keys, selection, clipboard, overwrite mode, typing from
// outside, the caret placed and the text scrolled by the mouse; the step's edit-field parts.
#include <algorithm>
#include <cmath>

#include "mz8suite/convert.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8keybd.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8override.h"
#include "mz8suite/mz8win32.h"
#include "platform/vkeys.h"
#include "quelso2/qcharmap.h"
#include "quelso2/qedit.h"
#include "quelso2/qframe.h"
#include "quelso2/qshell.h"
#include "quelso2/qvideo_globals.h"
#include <cstdint>
#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"
#include "quelso2/logfont.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qupdate.h"
#include "quelso2/qwidgets.h"
#include "quelso2/qwindow.h"

namespace {

// EDIT skips its key handling while QKEY holds this code, so storing it there marks a key as used
// up.
constexpr unsigned char kNoKey = 255;

MZSTRING& text() { return *EACTIVE->S; }
MZINTEGER length() { return MZINTEGER(text().size()); }

// Erases the character left of the caret and drops the selection by pulling the anchor to the
// caret. DELETESEL and the Delete key reuse it by first stepping the caret one to the right.
void BACKSPACE() {
  if (ELOCATION <= 1) {
    MESSAGEBEEP();
    return;
  }
  if (length() == 0) return;
  --ELOCATION;
  text().erase1(ELOCATION, 1);
  ELOCATION2 = ELOCATION;
}

void DELETESEL() {
  if (ELOCATION > ELOCATION2) std::swap(ELOCATION, ELOCATION2);
  // The count is fixed before the loop because BACKSPACE collapses the anchor on its first call.
  // With caret 2 and anchor 5, three rounds each step to 3 and erase position 2, which removes
  // characters 2 to 4 and leaves both ends at 2. Equal ends do nothing.
  for (MZINTEGER n = ELOCATION2 - ELOCATION; n > 0; --n) {
    ++ELOCATION;
    BACKSPACE();
  }
}

void COPYSEL() {
  const MZINTEGER a = std::min(ELOCATION, ELOCATION2), b = std::max(ELOCATION, ELOCATION2);
  // The selection runs from the lower position up to but not including the higher one: ends 2 and
  // 5 copy the three characters 2, 3 and 4.
  EDITCOPYSTRING = text().substr1(a, b - a);
  STR2CLIP(EDITCOPYSTRING);
}

bool has_selection() { return ELOCATION != ELOCATION2; }

bool INSERTCHAR(char C) {
  PEDIT E = EACTIVE;
  const MZINTEGER len = length(), limit = E->LEN;
  // A full text still takes a character if a selection will make room or, in overwrite mode, if
  // either end lies within the limit. Both ends count because DELETESEL leaves the caret at the
  // lower one.
  const bool taken = QEDITINSERT ? (len < limit || ELOCATION <= limit || ELOCATION2 <= limit)
                                 : (len < limit || has_selection());
  if (taken) {
    if (has_selection()) DELETESEL();
    MZSTRING& t = text();
    // At the end of the text both modes append. Elsewhere, typing X at caret 2 of ABC gives AXBC
    // when inserting and AXC when overwriting.
    if (ELOCATION >= MZINTEGER(t.size()) + 1)
      t += C;
    else if (!QEDITINSERT)
      t.insert1(std::string_view(&C, 1), ELOCATION);
    else
      t[size_t(ELOCATION - 1)] = C;
    QKEY = kNoKey;
    QKEY2 = kNoKey;
    QKEY5 = 0;
    ++ELOCATION;
    ELOCATION2 = ELOCATION;
    return true;
  }
  {
    const OverrideScope caret(ELOCATION), anchor(ELOCATION2);
    HATCHX1 = E->X;
    HATCHY1 = E->Y;
    HATCHX2 = E->X + E->W - 1;
    HATCHY2 = E->Y + E->H - 1;
    MESSAGEBEEP();
    QMESSAGEWND(E->X - 40, E->Y + 17, "Maximum length = " + I2S(E->LEN) + " characters.");
    // The field is made active again after the message window, so the callers can go on using
    // EACTIVE.
    EACTIVE = E;
  }
  ESTORES = *E->S;
  QEDITREFRESH(E);
  return false;
}

void PASTESEL() {
  CLIP2STR(EDITCOPYSTRING);
  const MZSTRING paste = EDITCOPYSTRING;
  // Each character passes the length check of INSERTCHAR, and the first refusal ends the paste, so
  // the message appears once. Pasting xyz at the end of abc in a field of 5 leaves abcxy.
  for (size_t i = 0; i < paste.size() && EACTIVE; ++i)
    if (!INSERTCHAR(paste[i])) break;
}

void open_character_map() {
  PEDIT E = EACTIVE;
  const MZINTEGER caret = ELOCATION, anchor = ELOCATION2;
  ELOCATION = 1;  // where the map's own field takes its caret from
  CHARACTERMAP("Character Map", E);
  // The field must still be in the list before anything is read through E or EACTIVE is pointed
  // back at it.
  if (!ISEDIT(E)) return;
  // The field takes its caret and anchor back, within the text the map wrote back: whatever the
  // map's own field left in them, typing goes on where it stood.
  const MZINTEGER end = E->S ? MZINTEGER(E->S->size()) + 1 : 1;
  ELOCATION = std::clamp<MZINTEGER>(caret, 1, end);
  ELOCATION2 = std::clamp<MZINTEGER>(anchor, 1, end);
  EACTIVE = E;
  QEDITREFRESH(E);
  QEDITEVENTN = E->EVENT;
  QEDITEVENT = 3;
}

// One key without Ctrl; false when it ended the editing.
bool plain_key() {
  // Taken before any key acts, so len + 1 is the caret position just after the last character.
  const MZINTEGER len = length();
  if (QKEY == 0) {
    switch (QKEY2) {
      case SC_HOME: ELOCATION = 1; break;
      case SC_UP:
      case SC_PGUP:
      case SC_DOWN:
      case SC_PGDN: MESSAGEBEEP(); break;
      case SC_LEFT:
        if (ELOCATION <= 1)
          MESSAGEBEEP();
        else
          --ELOCATION;
        break;
      case SC_RIGHT:
        if (ELOCATION < len + 1)
          ++ELOCATION;
        else
          MESSAGEBEEP();
        break;
      case SC_END: ELOCATION = len + 1; break;
      case SC_INSERT: QEDITINSERT = !QEDITINSERT; break;
      case SC_DELETE:
        if (has_selection()) {
          DELETESEL();
        } else if (ELOCATION < len + 1) {
          // Delete is a step to the right followed by BACKSPACE, so the character at the caret
          // goes and the caret ends where it was.
          ++ELOCATION;
          BACKSPACE();
        } else {
          MESSAGEBEEP();
        }
        break;
      default: break;
    }
    switch (QKEY2) {
      case SC_HOME:
      case SC_UP:
      case SC_PGUP:
      case SC_LEFT:
      case SC_RIGHT:
      case SC_END:
      case SC_DOWN:
      case SC_PGDN:
        // Without Shift the anchor follows the caret and the selection is dropped, even for the
        // vertical keys that only beep. With Shift the anchor stays and the selection grows or
        // shrinks. Insert and Delete are not listed: the one leaves the selection alone, the other
        // sets the anchor itself.
        if (!QKEYS[VK_SHIFT]) ELOCATION2 = ELOCATION;
        break;
      default: break;
    }
    return true;
  }
  if (edit_types_char(char(QKEY))) {
    INSERTCHAR(char(QKEY));
    return true;
  }
  switch (QKEY) {
    case 8:
      if (has_selection())
        DELETESEL();
      else
        BACKSPACE();
      return true;
    case 10:
    case 13: ENTEREDIT(1); return false;
    case VK_ESCAPE: CANCELEDIT(); return false;
    default: return true;  // Tab: the step moves to the next field
  }
}

// One key with Ctrl held; false when it ended the editing. A password field never reaches
// the clipboard.
bool ctrl_key() {
  switch (QKEY) {
    case 1:
      ELOCATION = length() + 1;
      ELOCATION2 = 1;
      return true;
    case 3:
      if (!EACTIVE->PASSWORD) COPYSEL();
      return true;
    case 22:
      // The selection goes first so that the room it frees counts towards the length limit of the
      // pasted text.
      DELETESEL();
      PASTESEL();
      return true;
    case 24:
      if (!EACTIVE->PASSWORD) COPYSEL();
      // A password field still loses its selection here; only the copy is withheld.
      DELETESEL();
      return true;
    case 26: CANCELEDIT(); return false;
    default: return true;
  }
}

void repaint_active() {
  if (!EACTIVE) return;
  // The scroll offset is settled before the text is painted with it, and the caret is drawn last,
  // on top.
  EDITXPOS(EACTIVE, 1);
  QEDITREFRESH(EACTIVE);
  EDIT_DRAWCURSOR();
}

}  // namespace

bool edit_types_char(char C) {
  // The cast matters where char is signed: code 255 would otherwise be -1 and miss its case.
  switch (uint8_t(C)) {
    case 0:  // the lead of an extended key
    case VK_BACK:
    case VK_TAB:
    case '\n':  // Enter, as Ctrl+Enter types it
    case VK_RETURN:
    case VK_ESCAPE:
    case kNoKey: return false;
    default: return true;
  }
}

bool edit_can_type(const MZSTRING& TEXT, MZINTEGER LEN) {
  return MZINTEGER(TEXT.size()) <= LEN && std::ranges::all_of(TEXT.view(), edit_types_char);
}

void EDIT() {
  if (!EACTIVE || !edit_has_interior(EACTIVE)) return;
  const MZINTEGER len = length();
  // The text belongs to the caller and may have become shorter since the last call. Both ends then
  // move to just after the last character, so the edits below index within the text.
  if (ELOCATION > len + 1 || ELOCATION2 > len + 1) {
    QRUNTIMEERROR("edit/neLocation out of bounds/neLocation = " + I2S(ELOCATION) + "/neLocation2 = " +
                  I2S(ELOCATION2) + "/nlength(eActive^.s^)+1 = " + I2S(len + 1));
    ELOCATION = ELOCATION2 = len + 1;
  }
  // EDITKEY comes through here: one character goes in, and neither the key loop nor the painting
  // runs.
  if (EDITSTATE == 1) {
    INSERTCHAR(EDITCHAR);
    return;
  }
  for (;;) {
    if (QKEYS[VK_CONTROL] && QKEYS2[VK_F1]) {
      // Clearing the key state keeps one press from opening the map again on the next round.
      QKEYS2[VK_F1] = false;
      open_character_map();
      if (!EACTIVE) return;
    }
    if (!KEYWAITING()) EDIT_DRAWCURSOR();
    if (QKEY != kNoKey) {
      SETCARATON();
      // The event is recorded before the key is handled, because handling may end the editing and
      // leave no active field.
      QEDITEVENTN = EACTIVE->EVENT;
      QEDITEVENT = 3;
      const bool goes_on = QKEYS[VK_CONTROL] ? ctrl_key() : plain_key();
      if (!goes_on || !EACTIVE) return;
      // Painting waits until no further key is pending, so a burst of keys is painted once.
      if (!KEYWAITING()) repaint_active();
    }
    if (!KEYWAITING()) return;
    QUELSOKEYS();
  }
}

void EDITKEY(char N) {
  if (!EACTIVE) return;
  EDITSTATE = 1;
  EDITCHAR = N;
  EDIT();
  // Must return to 0, or the next EDIT would insert EDITCHAR again instead of reading keys.
  EDITSTATE = 0;
  repaint_active();
}

namespace {

// The text position under the pointer, 1 to length + 1: left of a character's middle before
// it, from its middle on after it.
MZINTEGER GETEDITLOCATION(PEDIT E, const MZSTRING& T) {
  const MZINTEGER n = MZINTEGER(T.size());
  if (n == 0) return 1;
  MZINTEGER pos = 1, step = n / 2 + 3, dir = 1;
  const MZINTEGER left = E->X + E->Z + 2 + MZINTEGER(std::nearbyint(E->XPOS));
  for (int guard = 0; guard < 4 * (n + 8); ++guard) {
    pos += step * dir;
    const MZINTEGER wa = edit_text_width(E, T.substr1(1, pos - 1)), wb = edit_text_width(E, T.substr1(1, pos));
    const MZINTEGER mid = (wa + wb) / 2;
    const MZINTEGER previous = dir;
    dir = left + mid > QMX ? -1 : 1;
    if ((previous == 1 && dir == -1 && step == 1) || (dir == -1 && pos <= 1) || (dir == 1 && pos >= n + 1)) break;
    step = (step + 1) / 2;
  }
  return std::clamp(pos, 1, n + 1);
}

// Moves the caret into the visible part of the text. A field narrower than a character could
// push it both ways at once; such a pass counts as settled, and the passes are bounded.
void PUTELOCATIONINSIDEEDIT(PEDIT E, MZINTEGER n) {
  if (n == 0) return;
  for (int pass = 0; pass < n + 2; ++pass) {
    const MZINTEGER before = ELOCATION;
    // Only a text scrolled left can hide the caret at its left end.
    if (E->XPOS < 0 && E->XPOS + LENGTH1 - E->Z + 1 < 0 && ELOCATION <= n) ++ELOCATION;
    if (E->XPOS + LENGTH1 + E->Z + LENGTHC - 1 > EDITWIDTH && ELOCATION > 1) --ELOCATION;
    // The tests above use the measurements of the last measured field, so each one-character step
    // needs a new measurement before the next pass.
    EDITSETSIZES(E);
    if (ELOCATION == before) break;
  }
}

}  // namespace

void QEDITSETLOCATION(PEDIT E) {
  if (!ISEDIT(E)) return;
  // Widths are measured on the masked text for a password field, so the pointer matches what is
  // shown. The copy is taken once and serves the whole drag.
  const MZSTRING T = [&] {
    MZSTRING t = *E->S;
    CHECKPASSWORDSTR(E, t);
    return t;
  }();
  // Marks that no drag position has been taken yet; if the button is up after the first process
  // step, the caret goes to the anchor.
  ELOCATION = -1;
  SETCARATON();
  const MZINTEGER p = GETEDITLOCATION(E, T);
  if (!QKEYS[VK_SHIFT]) ELOCATION2 = p;
  bool first = true;
  MZINTEGER last_x = QMX, last_y = QMY;
  for (;;) {
    QMPT = 1;
    QUELSOPROCESS();
    if (QREBOOT != REQUEST_NONE) return;
    if (QMB == 0) {
      if (ELOCATION == -1) ELOCATION = ELOCATION2;
      return;
    }
    ELOCATION = GETEDITLOCATION(E, T);
    const MZINTEGER width = VIDEO123 ? VIDEO123->MYWIDTH : 640;
    if (QMX == width - 1) {
      // A pointer at the screen edge can move no further, so it is set back and the distance is
      // added to the offset. On a 640 wide screen with the interior ending at 600, 639 goes back
      // to 629 and adds 10. The new position stays outside the interior, so the reset below does
      // not clear the offset.
      const MZINTEGER q = std::max(QMX - 10, E->X + E->W - E->Z);
      SETLOCATIONSPEEDOFFSET += width - 1 - q;
      MOUSE()->SETPOSITION(q, QMY);
      QMX = q;
    }
    if (QMX == 0) {
      const MZINTEGER q = std::min(10, E->X + E->Z - 1);
      SETLOCATIONSPEEDOFFSET -= q;
      MOUSE()->SETPOSITION(q, QMY);
      QMX = q;
    }
    if (QMX >= E->X + E->Z && QMX < E->X + E->W - E->Z) SETLOCATIONSPEEDOFFSET = 0;
    const bool moved = first || QMX != last_x || QMY != last_y;
    // Outside the interior the pass repeats even with the pointer at rest, so the text can keep
    // scrolling.
    if (moved || QMX < E->X + E->Z || QMX >= E->X + E->W - E->Z) {
      first = false;
      last_x = QMX;
      last_y = QMY;
      EDITXPOS(E, 0);
      PUTELOCATIONINSIDEEDIT(E, MZINTEGER(T.size()));
      QEDITREFRESH(E);
    }
    if (EACTIVE) EDIT_DRAWCURSOR();
  }
}

void edit_step_leave() {
  if (key_newly_pressed(VK_TAB)) {
    QKEY = kNoKey;
    ACTIVATENEXTEDIT();
  }
  // Read only after the Tab handling, which may have changed the active field.
  PEDIT e = EACTIVE;
  if (!e || e->I != QINSTANCE) return;
  const bool outside = QMX < e->X || QMX >= e->X + e->W || QMY < e->Y || QMY >= e->Y + e->H;
  const bool alt_new = key_newly_pressed(VK_MENU);
  if ((QMB != 0 && outside) || alt_new) ENTEREDIT(0);
}

void edit_step() {
  for (PEDIT e = EDITLIST; e; e = e->NEXT) {
    if (e->I != QINSTANCE || !e->ONBOOL || !edit_has_interior(e)) continue;
    if (QMX < e->X || QMX >= e->X + e->W || QMY < e->Y || QMY >= e->Y + e->H) continue;
    // Only the change to pressed counts, so a button held from an earlier step does not activate a
    // field.
    const bool press = QMB == MOUSE_LEFTBUTTON && QMB0 != MOUSE_LEFTBUTTON, dbl = QDOUBLECLICK == 1;
    if (!press && !dbl) continue;
    ESTORES = *e->S;
    EACTIVE = e;
    SETCARATON();
    if (dbl) {
      // A double click selects the whole text, with the anchor at the start and the caret after
      // the last character.
      ELOCATION = MZINTEGER(e->S->size()) + 1;
      ELOCATION2 = 1;
      EDITXPOS(e, 0);
      QEDITREFRESH(e);
      EDIT_DRAWCURSOR();
    } else {
      QEDITSETLOCATION(e);
    }
    // Ends the walk at the first field hit. The drag above runs process steps, so the list is not
    // followed any further after it.
    break;
  }
  if (EACTIVE && EACTIVE->I == QINSTANCE) EDIT();
}
