// Push buttons: record and list, the scoped style, making and painting, looks, lookup, clearing,
// moving, press loops.
#include "quelso2/qbuttons.h"

#include <cmath>

#include "mz8suite/convert.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbevel.h"
#include "quelso2/qcaption.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qfonts.h"
#include "quelso2/qframe.h"
#include "quelso2/qpresent.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwidgets.h"

// Keeps a linked list of push buttons, draws them into the back buffer and follows a press until
// it ends. QBUTTON reads the caption markup into a new record, paints fill and bevel from the
// current style globals, links the record and draws its text. The pressed look alters pixels in
// place, so they must be stored first and pasted back afterwards: QBUTTONSTOREIMAGE and
// QBUTTONPASTEIMAGE do so for one button, SavedRect within a press loop. Those loops call
// QUELSOPROCESS between tests of the latched mouse and key state.
PBUTTON BUTTONLIST = nullptr;
MZINTEGER BUTTONCOLOR = -1;
double BUTTONTINT = 1;
uint8_t BUTTONTYPE = BTYPE_RELEASE;
MZINTEGER BUTTONFONT = 1;
MZINTEGER BUTTONTEXTALIGN = 1;

namespace {

void free_all_buttons() {
  free_widget_list(BUTTONLIST, &TBUTTON::IMAGE1);
}

const UnitReset buttons_teardown(quelso2_units(), free_all_buttons);
const UnitState buttons_state(quelso2_units(), BUTTONLIST, BUTTONCOLOR, BUTTONTINT, BUTTONTYPE, BUTTONFONT,
                              BUTTONTEXTALIGN);

// Offset of the caption's top from PY by font code.
MZINTEGER caption_top_offset(MZINTEGER code) {
  switch (code) {
    case -7: return -1;
    case 0: return 0;
    case 1: case 14: case 15: case 98: return -2;
    case 2: case 3: case 4: return -3;
    case 18: case 53: case 94: case 97: return 0;
    case 100: case 101: return -1;
    // Codes 53 and 94 lie within 50 to 96 but were taken by the cases above, so 60 gives -1 while
    // 94 gives 0.
    default: return code >= 50 && code <= 96 ? -1 : -3;
  }
}

// Both corners count, so callers pass X + W - 1: a button at 10 with width 20 covers 10 to 29.
bool inside(MZINTEGER x, MZINTEGER y, MZINTEGER xx, MZINTEGER yy) {
  return QMX >= x && QMX <= xx && QMY >= y && QMY <= yy;
}

// The pressed look over a rectangle: the sunken bevel twice.
void press_look(MZINTEGER bs, MZINTEGER x, MZINTEGER y, MZINTEGER xx, MZINTEGER yy) {
  // The bevel multiplies the pixels under it, so the second pass deepens the first and drawing
  // again cannot undo it.
  UNBUTTON(bs, x, y, xx, yy);
  UNBUTTON(bs, x, y, xx, yy);
}

// A copy of the back buffer under a rectangle, pasted back and freed when done.
class SavedRect {
 public:
  SavedRect(MZINTEGER x, MZINTEGER y, MZINTEGER xx, MZINTEGER yy)
      : x_(x), y_(y), image_(VIDEO123 ? VIDEO123->PRESERVE(x, y, xx, yy) : nullptr) {}
  ~SavedRect() {
    if (image_ && VIDEO123) image_->PASTE(VIDEO123, x_, y_);
    delete image_;
  }
  // A copy would paste and delete the same image a second time.
  SavedRect(const SavedRect&) = delete;
  SavedRect& operator=(const SavedRect&) = delete;

 private:
  MZINTEGER x_, y_;
  TIMAGE* image_;
};

}  // namespace

bool pointer_in(const TBUTTON& B) { return inside(B.X, B.Y, B.X + B.W - 1, B.Y + B.H - 1); }

PBUTTON QBUTTON(MZINTEGER J, MZINTEGER SIZ, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, const MZSTRING& S) {
  if (CHECKFOROBJECT(J) == 1)
    QRUNTIMEERROR("function: qButton/nthe object was deleted/nj = " + I2S(J) + "/ninstance = " + I2S(QINSTANCE));
  auto* b = new TBUTTON;
  b->EVENT = J;  // for the error texts of the caption reader
  // The rectangle must be set by now, because icons in the markup are pasted during reading,
  // centred on the button and clipped to it.
  b->X = X, b->Y = Y, b->W = W, b->H = H;
  read_caption(*b, S);
  if (BUTTONCOLOR != -1 && QVIDEO123) {
    // An opacity of exactly 1 takes the plain fill; 0.5 becomes 127.5 and is rounded to an alpha
    // of 128.
    if (BUTTONTINT == 1)
      QVIDEO123->BAR(X, Y, X + W - 1, Y + H - 1, TCOLOUR(BUTTONCOLOR));
    else
      QVIDEO123->TINT(X, Y, X + W - 1, Y + H - 1, TCOLOUR(BUTTONCOLOR),
                      TALPHAPIXEL(std::clamp(std::nearbyint(BUTTONTINT * 255), 0.0, 255.0)));
  }
  BUTTONWH(SIZ, X, Y, W, H);
  b->I = QINSTANCE;
  b->S = SIZ;
  b->DISABLED = false;
  b->BTYPE = BUTTONTYPE;
  b->BFONT = BUTTONFONT;
  if (!BUTTONLIST) {
    BUTTONLIST = b;
  } else if (b->I < 0) {
    // Negative levels go to the tail, behind the newer buttons that are put in at the head. The
    // list is not empty here, so there is a record to start from.
    PBUTTON tail = BUTTONLIST;
    while (tail->NEXT) tail = tail->NEXT;
    tail->NEXT = b;
  } else {
    b->NEXT = BUTTONLIST;
    BUTTONLIST = b;
  }
  QBUTTONDRAWTEXT(b);
  return b;
}

PBUTTON QBUTTONOF(MZINTEGER J) { return level_widget_of(BUTTONLIST, J); }

ButtonStyleScope::ButtonStyleScope()
    : caption_colour_(QCOLOR),
      fill_(BUTTONCOLOR),
      font_(BUTTONFONT),
      align_(BUTTONTEXTALIGN),
      tint_(BUTTONTINT),
      type_(BUTTONTYPE) {}

MZBOOLEAN header_button_exists(MZINTEGER EVENT) {
  const InstanceScope header(-1);
  return QBUTTONOF(EVENT) != nullptr;
}

void QBUTTONENABLE(PBUTTON B) {
  if (B) B->DISABLED = false;
}
void QBUTTONDISABLE(PBUTTON B) {
  if (B) B->DISABLED = true;
}

void QBUTTONDOWN(PBUTTON B) {
  if (B) press_look(B->S, B->X, B->Y, B->X + B->W - 1, B->Y + B->H - 1);
}

void QBUTTONLOLIGHT(PBUTTON B) {
  if (B && B->I == QINSTANCE) QBUTTONDOWN(B);
}

MZINTEGER QBUTTONSTOREIMAGE(PBUTTON B) {
  if (!B || !VIDEO123) return 0;
  delete B->IMAGE1;
  B->IMAGE1 = VIDEO123->PRESERVE(B->X, B->Y, B->X + B->W - 1, B->Y + B->H - 1);
  return 0;
}

namespace {

// Pastes the stored image back; a button without one is reported under the routine's name.
void paste_stored(PBUTTON B, const char* routine, bool keep) {
  if (!B) return;
  if (!B->IMAGE1) {
    QRUNTIMEERROR(MZSTRING(routine) + "/nno image was stored/n" + I2S(B->EVENT));
    return;
  }
  if (VIDEO123) B->IMAGE1->PASTE(VIDEO123, B->X, B->Y);
  // Without keep the image is released and the pointer cleared, so a second paste without a new
  // store is reported as an error.
  if (keep) return;
  delete B->IMAGE1;
  B->IMAGE1 = nullptr;
}

}  // namespace

void QBUTTONPASTEIMAGE(PBUTTON B) { paste_stored(B, "qButtonPasteImage", false); }
void QBUTTONPASTEIMAGEKEEP(PBUTTON B) { paste_stored(B, "qButtonPasteImageKeep", true); }

void QBUTTONDRAWTEXT(PBUTTON B) {
  if (!B || !VIDEO123 || !QVIDEO123) return;
  TFONT* font = font_of_code(B->BFONT);
  if (!font) return;  // -1 or an empty slot: no caption
  const ClipScope button(VIDEO123, B->X, B->Y, B->X + B->W - 1, B->Y + B->H - 1);
  // Font code 0 is measured as characters times the cell width of RAWFONT1, other codes by the
  // font's own text width.
  const MZINTEGER width =
      B->BFONT == 0 ? MZINTEGER(B->TXT.size()) * RAWFONT1->CHARSIZEX : font->TEXTWIDTH(B->TXT);
  const MZINTEGER h = font->CHARSIZEY;
  const MZINTEGER py = B->Y + (B->H - h) / 2;
  // With W 100, a 40 pixel caption starts at X + 30. One of 140 pixels starts at X - 20, and the
  // clip cuts both ends.
  const MZINTEGER px = BUTTONTEXTALIGN == 2 ? B->X + 5 : B->X + (B->W - width) / 2;
  UNDERLINE(font, px, py + caption_top_offset(B->BFONT), B->ULINE, B->TXT, QCOLOR);
}

void QCLEARBUTTON(PBUTTON P) {
  // A button held down by its key gets its pixels back while its record still exists; the paste
  // also frees the stored image.
  if (KEYDOWNSTATE == 1 && KEYDOWN == P) {
    QBUTTONPASTEIMAGE(KEYDOWN);
    KEYDOWNSTATE = 0;
  }
  static constexpr UnlinkReports kReports{"qClearButton, b=p/np^.instance = ",
                                          "qClearButton, b^.next=p/np^.next^.instance = ",
                                          "qClearButton/nthe pointer was not part of buttonList/np = "};
  PBUTTON before;
  if (!unlink_level_widget(BUTTONLIST, P, kReports, before)) return;
  // Shared pointers to the button are cleared before the delete, so none is left pointing at freed
  // memory.
  if (KEYDOWN == P) KEYDOWN = nullptr;
  if (HELPBUTTON == P) HELPBUTTON = nullptr;  // the help window animates to it
  delete P->IMAGE1;
  delete P;
}

void QCLEARBUTTONS() {
  // The held button is restored here whatever its level, even if the clearing below does not reach
  // it.
  if (KEYDOWNSTATE == 1) {
    QBUTTONPASTEIMAGE(KEYDOWN);
    KEYDOWNSTATE = 0;
  }
  clear_level_widgets(BUTTONLIST, QCLEARBUTTON);
}

void QMOVEBUTTONS(MZINTEGER MX, MZINTEGER MY) { move_level_widgets(BUTTONLIST, MX, MY); }

// ---------------------------------------------------------------- press loops

uint8_t PRESSBUTTON(MZINTEGER BS, MZINTEGER X, MZINTEGER Y, MZINTEGER XX, MZINTEGER YY) {
  QMB = MOUSE()->GETMOUSEBTNS();
  // The test is for equality, so the right button together with another one is tracked as an
  // ordinary press.
  if (QMB == MOUSE_RIGHTBUTTON) {
    QMB = 0;
    return 2;
  }
  // PRESSBUTTONK compares against this count later to notice an additional mouse button.
  QMB0 = QMB;
  uint8_t result = 0;
  for (;;) {
    {
      // The inner block ends the life of the saved copy, so the normal look is back before the
      // pointer is followed outside or the screen is updated.
      SavedRect saved(X, Y, XX, YY);
      press_look(BS, X, Y, XX, YY);
      while (QREBOOT == REQUEST_NONE && QMB != 0 && inside(X, Y, XX, YY)) QUELSOPROCESS();
    }
    // Release is tested before a pending request, so it wins when both occur. A call with no
    // button held also ends here with 1.
    if (QMB == 0) {
      result = 1;
      break;
    }
    if (QREBOOT != REQUEST_NONE) break;
    // Held outside: the pressed look returns when the pointer comes back.
    while (QREBOOT == REQUEST_NONE && QMB != 0 && !inside(X, Y, XX, YY)) QUELSOPROCESS();
    if (QREBOOT != REQUEST_NONE || QMB == 0) break;
  }
  VIDEOMYUPDATE();
  QMB = 0;
  return result;
}

uint8_t PRESSBUTTONK(MZINTEGER BS, MZINTEGER X, MZINTEGER Y, MZINTEGER XX, MZINTEGER YY, uint8_t VKEY) {
  uint8_t result = 0;
  {
    SavedRect saved(X, Y, XX, YY);
    press_look(BS, X, Y, XX, YY);
    for (;;) {
      // Another latched key, a larger mouse button value than before or a pending request abandons
      // the press with result 0.
      if (QREBOOT != REQUEST_NONE || (QKEY5 != 0 && QKEY5 != VKEY) || QMB > QMB0) break;
      if (!QKEYS[VKEY]) {
        result = 1;
        break;
      }
      QUELSOPROCESS();
    }
    // The latched keys are dropped on both outcomes, so the same keystroke is not handled again by
    // the caller.
    QKEY = NO_KEY;
    QKEY2 = NO_KEY;
    QKEY3 = QKEY5 = QKEY6 = 0;
  }
  VIDEOMYUPDATE();
  return result;
}

MZINTEGER PRESSBUTTON2(MZINTEGER BS, MZINTEGER X, MZINTEGER Y, MZINTEGER XX, MZINTEGER YY, double I) {
  BUTTONTIMER->RESTART();
  MZINTEGER result = 0;
  {
    SavedRect saved(X, Y, XX, YY);
    press_look(BS, X, Y, XX, YY);
    for (;;) {
      // A pending request moves the pointer far to the left, so the inside test below ends the
      // loop with 0 unless release or timeout comes first.
      if (QREBOOT != REQUEST_NONE) QMX = -1000;
      if (QMB == 0 || BUTTONTIMER->GETELAPSED() > I) {
        result = 1;
        break;
      }
      if (!inside(X, Y, XX, YY)) break;
      QUELSOPROCESS();
    }
  }
  VIDEOMYUPDATE();
  return result;
}

MZINTEGER PRESSBUTTON3(MZINTEGER I) {
  BUTTONTIMER->RESTART();
  for (;;) {
    if (QMB == 0 || BUTTONTIMER->GETELAPSED() > I / 85.0) return 1;
    if (QREBOOT != REQUEST_NONE) return 0;
    QUELSOPROCESS();
  }
}
