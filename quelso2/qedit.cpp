// Edit fields: the field record and list, colours, measuring, painting, the caret, activation,
// the Tab order and the ends of editing.
#include "quelso2/qedit.h"

#include <cmath>
#include <cstring>

#include "mz8suite/convert.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"
#include "quelso2/qfonts.h"
#include "quelso2/qgditext.h"
#include "quelso2/qpresent.h"  // RETRACETIME, TIMETOUPDATEPROGRESS
#include "quelso2/qprogress.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"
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
#include "quelso2/qtooltip.h"

// Fields are linked in the order of their creation, which is also the order ACTIVATENEXTEDIT
// follows.
PEDIT EDITLIST = nullptr;
PEDIT EACTIVE = nullptr;
// Caret and selection anchor of the active field, counted from 1, where length + 1 is behind the
// last character. Equal values mean no selection, and finish_edit sets both to 0.
MZINTEGER ELOCATION = 0, ELOCATION2 = 0;
// The active field's text as it was on activation: CANCELEDIT puts it back, and ENTEREDIT compares
// with it to tell whether anything changed.
MZSTRING ESTORES;
MZBOOLEAN QEDITINSERT = false;
// CURCOUNT is the wanted blink phase, 1 for visible, and CURCOUNT0 the phase last drawn.
// EDIT_DRAWCURSOR draws when they differ.
MZINTEGER CURCOUNT = 0, CURCOUNT0 = 0;
MZINTEGER CARETBLINKTIME = 530;

// Results of the last EDITSETSIZES call, shared by all fields, so they must be measured again
// before they are used for another field.
MZSTRING STRING0, STRING1, STRING2;
MZINTEGER LENGTH0 = 0, LENGTH1 = 0, LENGTH2 = 0, LENGTHC = 0, EDITWIDTH = 0;
MZINTEGER ECURX = 0, ECUR2X = 0, ECURY = 0;

// QEDIT copies these into each new field, so a later change does not reach fields that already
// exist.
TCOLOUR QEDITCOLOR = 0, QBACKCOLOR = 0, QCARATCOLOR = 0, QEDITINSERTCOLOR = 0;
MZINTEGER EDITFONT = 1;
uint8_t EDITTYPE = 0;

// The one cached rendering of system-font text, at full size and scaled down. The LASTTEXT values
// record what it was made from.
TIMAGE* TEXTIMAGE = nullptr;
TIMAGE* TEXTIMAGE2 = nullptr;
MZSTRING LASTTEXTSTRING;
LOGFONT LASTTEXTLOGFONT;
MZINTEGER LASTTEXTSCALE = 0;
TCOLOUR LASTTEXTCOL = 0;
MZINTEGER LASTTEXTAAMODE = 0;
MZINTEGER SELECTTEXTHEIGHT = 18, SELECTTEXTWIDTH = 0;

MZSTRING EDITCOPYSTRING;
MZINTEGER EDITSTATE = 0;
char EDITCHAR = 0;
MZINTEGER SETLOCATIONSPEEDOFFSET = 0;

namespace {

// EACTIVE points into the list and must go with it. The text images are not part of edit_state, so
// they are cleared here, which makes the next system-font paint rebuild them.
void free_all_fields() {
  free_widget_list(EDITLIST, &TEDIT::EDITIMAGE);
  EACTIVE = nullptr;
  delete TEXTIMAGE;
  TEXTIMAGE = nullptr;
  delete TEXTIMAGE2;
  TEXTIMAGE2 = nullptr;
}

const UnitReset edit_teardown(quelso2_units(), free_all_fields);
const UnitState edit_state(quelso2_units(), EDITLIST, EACTIVE, ELOCATION, ELOCATION2, ESTORES, QEDITINSERT, CURCOUNT,
                           CURCOUNT0, CARETBLINKTIME, STRING0, STRING1, STRING2, LENGTH0, LENGTH1, LENGTH2, LENGTHC,
                           EDITWIDTH, ECURX, ECUR2X, ECURY, QEDITCOLOR, QBACKCOLOR, QCARATCOLOR, QEDITINSERTCOLOR,
                           EDITFONT, EDITTYPE, LASTTEXTSTRING, LASTTEXTLOGFONT,
                           LASTTEXTSCALE, LASTTEXTCOL, LASTTEXTAAMODE, SELECTTEXTHEIGHT, SELECTTEXTWIDTH,
                           EDITCOPYSTRING, EDITSTATE, EDITCHAR, SETLOCATIONSPEEDOFFSET);

// The steps that bring the caret into view move by a quarter of the text area, and at least
// one pixel, so a narrow field settles too; the bound keeps any field from looping.
constexpr int kMaxScrollSteps = 100000;

MZINTEGER scroll_step() { return EDITWIDTH / 4 > 0 ? EDITWIDTH / 4 : 1; }

// The interior image of a field, a side of 0 when the bevel leaves none.
TIMAGE* new_interior(MZINTEGER W, MZINTEGER H, MZINTEGER Z) {
  const MZINTEGER w = W - 2 * Z, h = H - 2 * Z;
  return new TIMAGE(w > 0 ? w : 0, h > 0 ? h : 0);
}

MZINTEGER text_len(const TEDIT* E) { return E->S ? MZINTEGER(E->S->size()) : 0; }

}  // namespace

void MESSAGEBEEP() { platform::beep(); }

bool edit_has_interior(const TEDIT* E) { return E && E->W - 2 * E->Z > 0 && E->H - 2 * E->Z > 0; }

// Width of T in the field's font, as measuring and mouse placement take it.
MZINTEGER edit_text_width(const TEDIT* E, const MZSTRING& T) {
  // System text is measured at full size and divided by the field's ESCALE, so EDITSETSIZES has to
  // settle ESCALE before it calls this.
  if (E->EFONT == -1) return MYTEXTWIDTH(TTFONTCURRENT, T) / (E->ESCALE > 0 ? E->ESCALE : 1);
  if (E->EFONT == 0) return RAWFONT1 ? MZINTEGER(T.size()) * RAWFONT1->CHARSIZEX : 0;
  TFONT* f = font_of_code(E->EFONT);
  return f ? f->TEXTWIDTH(T) : 0;
}

// Overwrites STR in place, so callers pass a copy of the field's text. The length is kept, and
// with it the meaning of the caret positions.
void CHECKPASSWORDSTR(PEDIT E, MZSTRING& STR) {
  if (!E || !E->PASSWORD) return;
  for (size_t i = 0; i < STR.size(); ++i) STR[i] = '*';
}

namespace {

MZSTRING displayed(PEDIT E) {
  MZSTRING t = E->S ? *E->S : MZSTRING();
  CHECKPASSWORDSTR(E, t);
  return t;
}

// Caret and anchor as measuring takes them: at least 1 and, for the active field, at most
// length + 1. Only the active field's are written back, so both stay 0 while none is active.
void clamp_locations(PEDIT E, MZINTEGER len, MZINTEGER& caret, MZINTEGER& anchor) {
  caret = ELOCATION < 1 ? 1 : ELOCATION;
  anchor = ELOCATION2 < 1 ? 1 : ELOCATION2;
  if (E != EACTIVE) return;
  if (caret > len + 1) caret = len + 1;
  if (anchor > len + 1) anchor = len + 1;
  ELOCATION = caret;
  ELOCATION2 = anchor;
}

}  // namespace

// Measures E and fills the shared strings and widths. For the active field it also pulls the caret
// and anchor back into the text, which may have become shorter since the last call.
void EDITSETSIZES(PEDIT E) {
  if (!E) return;
  const MZSTRING T = displayed(E);
  const MZINTEGER len = MZINTEGER(T.size());
  MZINTEGER caret, anchor;
  clamp_locations(E, len, caret, anchor);
  // For "hello" with the caret at 3, STRING1 is "he" and STRING2 is "llo". The 255 covers the
  // longest text that the 8-bit LEN allows.
  STRING0 = T.substr1(1, anchor - 1);
  STRING1 = T.substr1(1, caret - 1);
  STRING2 = T.substr1(caret, 255);
  const MZINTEGER inner_h = E->H - 2 * E->Z;
  MZINTEGER empty_width = 0;
  if (E->EFONT == -1) {
    MZINTEGER w = 0, h = 0;
    GETTEXTSIZE(w, h, TTFONTCURRENT, T);
    E->TEXTWIDTH = w;
    E->TEXTHEIGHT = h;
    // A field without an interior keeps the factor 1: there is nothing to fit the text into.
    if (inner_h > 0 && E->TEXTHEIGHT > inner_h) {
      // The factor follows two thirds of the height ratio: text 60 high in an interior of 20 gives
      // 120 / 20 / 3 + 1 = 3 and a height of 20. Slightly taller text, such as 21 in 20, stays at
      // 1. The sizes round up as they do in CREATESCALEDDOWN.
      E->ESCALE = ((2 * E->TEXTHEIGHT) / inner_h) / 3 + 1;
      E->TEXTHEIGHT = (E->TEXTHEIGHT + E->ESCALE - 1) / E->ESCALE;
      E->TEXTWIDTH = (E->TEXTWIDTH + E->ESCALE - 1) / E->ESCALE;
    } else {
      E->ESCALE = 1;
    }
    E->CHARHEIGHT = SELECTTEXTHEIGHT / E->ESCALE;
    empty_width = MYTEXTWIDTH(TTFONTCURRENT, MZSTRING()) / E->ESCALE;
  } else if (E->EFONT == 0) {
    E->ESCALE = 1;
    const MZINTEGER cx = RAWFONT1 ? RAWFONT1->CHARSIZEX : 0, cy = RAWFONT1 ? RAWFONT1->CHARSIZEY : 0;
    E->TEXTWIDTH = len * cx;
    E->TEXTHEIGHT = E->CHARHEIGHT = cy;
    empty_width = cx;
  } else {
    E->ESCALE = 1;
    TFONT* f = font_of_code(E->EFONT);
    E->TEXTWIDTH = f ? f->TEXTWIDTH(T) : 0;
    E->TEXTHEIGHT = f ? f->TEXTHEIGHT(T) : 0;
    E->CHARHEIGHT = f ? f->CHARSIZEY : 0;
    empty_width = f ? f->TEXTWIDTH(MZSTRING()) : 0;
  }
  LENGTH0 = edit_text_width(E, STRING0);
  LENGTH1 = edit_text_width(E, STRING1);
  LENGTH2 = edit_text_width(E, STRING2);
  EDITWIDTH = E->W - E->Z - 4;
  LENGTHC = E == EACTIVE ? empty_width : 0;
  // The caret's own room counts as text; otherwise a text that just fits would have its scroll
  // position reset to 0 with the caret cut off at the end.
  if (E == EACTIVE && E->TEXTWIDTH < LENGTH1 + LENGTHC) E->TEXTWIDTH = LENGTH1 + LENGTHC;
}

namespace {

// XPOS is the text's offset, 0 at the start and negative once scrolled. With EDITWIDTH 100, Z 1,
// LENGTH1 130 and LENGTHC 8, the second loop goes from 0 to -25 and -50, where 130 - 50 + 8 = 88
// fits. The limits come last because a step can overshoot the start.
void keep_caret_in_view(PEDIT E) {
  EDITSETSIZES(E);
  const MZINTEGER step = scroll_step();
  for (int i = 0; i < kMaxScrollSteps && E->XPOS + LENGTH1 - E->Z + 1 < 0; ++i) E->XPOS += step;
  for (int i = 0; i < kMaxScrollSteps && E->XPOS + LENGTH1 + E->Z + LENGTHC - 1 > EDITWIDTH; ++i) E->XPOS -= step;
  if (E->XPOS > 0) E->XPOS = 0;
  if (E->TEXTWIDTH <= EDITWIDTH) E->XPOS = 0;
}

}  // namespace

// N = 1 brings the caret into view; any other value scrolls by the pointer's distance from the
// field, for one frame.
void EDITXPOS(PEDIT E, MZINTEGER N) {
  if (!E) return;
  if (N == 1) {
    keep_caret_in_view(E);
    return;
  }
  // The drag auto-scroll: 8.5 pixels a second for every pixel the pointer is past an edge.
  EDITSETSIZES(E);
  const double v = double(QMX) + SETLOCATIONSPEEDOFFSET;
  // Scrolling left is limited by the cap at 0 below, while scrolling right needs its own test that
  // some text is still hidden there.
  if (v < E->X + E->Z)
    E->XPOS += RETRACETIME * 85 * ((E->X + E->Z - v) / 10);
  else if (v >= E->X + E->W - E->Z && E->XPOS + E->TEXTWIDTH > EDITWIDTH)
    E->XPOS -= RETRACETIME * 85 * ((v - E->X - E->W - E->Z + 2) / 10);
  if (E->XPOS > 0) E->XPOS = 0;
  if (E->TEXTWIDTH <= EDITWIDTH) E->XPOS = 0;
}

// Compares raw bytes, so a difference anywhere in the record makes the fonts unequal. For the text
// cache that costs no more than a rebuild.
MZBOOLEAN EQUAL(const LOGFONT& LOG1, const LOGFONT& LOG2) { return std::memcmp(&LOG1, &LOG2, sizeof(LOGFONT)) == 0; }

// Averages blocks of SCALE x SCALE pixels into a new image that the caller owns. The size rounds
// up: a width of 10 at scale 3 gives 4 columns.
TIMAGE* CREATESCALEDDOWN(TIMAGE* SRC, MZINTEGER SCALE) {
  if (SCALE < 1) SCALE = 1;
  const MZINTEGER w = (SRC->MYWIDTH + SCALE - 1) / SCALE, h = (SRC->MYHEIGHT + SCALE - 1) / SCALE;
  auto* out = new TIMAGE(w, h);
  out->CLS(SRC->TRANSPARENT);
  out->TRANSPARENT = SRC->TRANSPARENT;
  out->SETFLAG(IMAGE_TRANSPARENT, (SRC->MYIMAGEFLAGS & IMAGE_TRANSPARENT) != 0);
  const uint8_t* src = SRC->pixels();
  const int64_t area = int64_t(SCALE) * SCALE;
  // Positions beyond the source's edge reuse the last pixel loaded, so a partial block still has
  // SCALE * SCALE samples and the fixed divisor holds.
  uint32_t last = 0;
  for (MZINTEGER x = 0; x < w; ++x)
    for (MZINTEGER y = 0; y < h; ++y) {
      // The bar is set up only once an update is due, so quick work shows none. This stage moves
      // it from 0.66 to 0.99.
      if (DRAWPR1 == 0 && TIMETOUPDATEPROGRESS()) SETUPPR1();
      if (DRAWPR1 == 1 && TIMETOUPDATEPROGRESS())
        DRAWPROGRESS2(0.66 + 0.33 * double(int64_t(x) * h + y) / (double(w + 1) * h));
      int64_t r = 0, g = 0, b = 0;
      for (MZINTEGER i = 0; i < SCALE; ++i)
        for (MZINTEGER j = 0; j < SCALE; ++j) {
          const MZINTEGER sx = x * SCALE + i, sy = y * SCALE + j;
          if (src && sx < SRC->MYWIDTH && sy < SRC->MYHEIGHT)
            last = TIMAGE::load_pixel(src + SRC->MEMOFFSET(sx, sy), SRC->MYPIXELSIZE);
          r += red_of(last);
          g += green_of(last);
          b += blue_of(last);
        }
      out->PUTPIXEL(x, y, out->RGBDIRECT(out->RGB(uint8_t(r / area), uint8_t(g / area), uint8_t(b / area))));
    }
  return out;
}

namespace {

// System-font text through the one shared cache; the colour belongs to its key, so a field
// painted in another colour never shows the first colour's image.
void paint_system_text(PEDIT E, const MZSTRING& T, TCOLOUR col) {
  // Starts the progress display afresh, so that time spent before this paint does not bring up a
  // bar.
  DRAWPR1 = 0;
  if (PROGRESSTIMER) PROGRESSTIMER->RESTART();
  // There is a single entry, so two system-font fields with different texts rebuild it in turn.
  const bool valid = TEXTIMAGE && E->ESCALE == LASTTEXTSCALE && T == LASTTEXTSTRING &&
                     EQUAL(LASTTEXTLOGFONT, TTLOGFONT) && col == LASTTEXTCOL;
  if (!valid) {
    LASTTEXTSTRING = T;
    LASTTEXTLOGFONT = TTLOGFONT;
    LASTTEXTSCALE = E->ESCALE;
    LASTTEXTCOL = col;
    delete TEXTIMAGE;
    TEXTIMAGE = nullptr;
    delete TEXTIMAGE2;
    TEXTIMAGE2 = nullptr;
    MZINTEGER w = 0, h = 0;
    GETTEXTSIZE(w, h, TTFONTCURRENT, T + "   ");
    TEXTIMAGE = new TIMAGE(w + 3, h > 0 ? h : 0);
    TEXTIMAGE->CLS(QBLACK);
    TEXTIMAGE->TRANSPARENT = QBLACK;
    TEXTIMAGE->SETFLAG(IMAGE_TRANSPARENT, true);
    WRITEMYIMAGE(TTFONTCURRENT, TEXTIMAGE, 0, 0, T, col);
    if (E->ESCALE != 1) TEXTIMAGE2 = CREATESCALEDDOWN(TEXTIMAGE, E->ESCALE);
  }
  TIMAGE* img = E->ESCALE == 1 || !TEXTIMAGE2 ? TEXTIMAGE : TEXTIMAGE2;
  // The 2 pixels of left margin also appear in ECURX and ECUR2X in QEDITREFRESH; they must change
  // together or the caret drifts off the text.
  img->PASTE(E->EDITIMAGE, MZINTEGER(std::nearbyint(E->XPOS)) + 2, (E->EDITIMAGE->MYHEIGHT - E->TEXTHEIGHT) / 2);
}

}  // namespace

// Paints the field into its own image and pastes that into the window, which wipes out any caret
// drawn there.
void QEDITREFRESH(PEDIT E) {
  if (!ISEDIT(E)) return;
  CLEARTOOLTIP();
  const MZSTRING T = displayed(E);
  // A phase of -1 never equals CURCOUNT, so the next EDIT_DRAWCURSOR puts the visible caret back
  // after this repaint.
  if (E == EACTIVE && CURCOUNT == 1) CURCOUNT0 = -1;
  MZINTEGER caret, anchor;
  clamp_locations(E, MZINTEGER(T.size()), caret, anchor);
  const TCOLOUR keep_col = E->COL, keep_back = E->BACKCOL;
  // A field that is switched off is shown black on the desktop colour unless its background is
  // white. The painting code reads the colours from the record, so they are swapped there and
  // restored at the end.
  if (!E->ONBOOL && E->BACKCOL != QWHITE) {
    E->COL = QBLACK;
    E->BACKCOL = DESKTOPCOLOR;
  }
  TIMAGE* img = E->EDITIMAGE;
  img->CLS(E->BACKCOL);
  if (E == EACTIVE) {
    keep_caret_in_view(E);
  } else {
    EDITSETSIZES(E);
    // A field that is not being edited shows the start of its text.
    E->XPOS = 0;
  }
  const MZINTEGER xpos = MZINTEGER(std::nearbyint(E->XPOS));
  if (E == EACTIVE) {
    // These are window coordinates and rest on the widths just measured. The selection bar
    // subtracts the interior's origin again to get image coordinates.
    ECURX = E->X + E->Z + 2 + LENGTH1 + xpos;
    ECUR2X = E->X + E->Z + 2 + LENGTH0 + xpos;
    ECURY = (E->H - E->CHARHEIGHT) / 2 + E->Y + 1;
    const TCOLOUR sel = E->BACKCOL == QWHITE ? img->RGB(170, 170, 240) : img->RGB(0, 0, 200);
    const MZINTEGER ox = E->X + E->Z;
    if (ECUR2X < ECURX)
      img->BAR(ECUR2X - ox, 2, ECURX - ox - 1, img->MYHEIGHT - 3, sel);
    else if (ECUR2X > ECURX)
      img->BAR(ECURX - ox + 1, 2, ECUR2X - ox, img->MYHEIGHT - 3, sel);
  }
  if (edit_has_interior(E)) {
    if (E->EFONT == -1) {
      paint_system_text(E, T, E->COL);
    } else if (TFONT* f = font_of_code(E->EFONT)) {
      const MZINTEGER y = (img->MYHEIGHT - E->CHARHEIGHT) / 2 - (E->EFONT == 0 ? 0 : 2);
      f->WRITEIMAGE(img, xpos + 2, y, T, E->COL);
    }
    if (VIDEO123) img->PASTE(VIDEO123, E->X + E->Z, E->Y + E->Z);
  }
  E->COL = keep_col;
  E->BACKCOL = keep_back;
}

PEDIT QEDIT(MZINTEGER J, MZINTEGER SIZ, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, MZSTRING& S,
            uint8_t LEN, MZBOOLEAN PASSWORD) {
  if (CHECKFOROBJECT(J) == 1)
    QRUNTIMEERROR("function: qEdit/nthe object was deleted/nj = " + I2S(J) + "/ninstance = " + I2S(QINSTANCE));
  UNBUTTON(SIZ, X, Y, X + W - 1, Y + H - 1);
  auto* e = new TEDIT();
  e->EDITIMAGE = new_interior(W, H, SIZ);
  e->I = QINSTANCE;
  e->EVENT = J;
  e->Z = SIZ;
  e->X = X;
  e->Y = Y;
  e->W = W;
  e->H = H;
  e->EDITTYPE = EDITTYPE;
  e->EFONT = EDITFONT;
  e->LEN = LEN;
  e->PASSWORD = PASSWORD;
  // The field keeps a pointer to the caller's string and edits it directly, so that string must
  // outlive the field.
  e->S = &S;
  e->PASSSTR = S;
  e->COL = QEDITCOLOR;
  e->BACKCOL = QBACKCOLOR;
  e->CARATCOL = QCARATCOLOR;
  e->INSERTCOL = QEDITINSERTCOLOR;
  if (!EDITLIST) {
    EDITLIST = e;
  } else {
    PEDIT tail = EDITLIST;
    while (tail->NEXT) tail = tail->NEXT;
    tail->NEXT = e;
    e->PREV = tail;
  }
  if (!EACTIVE) ELOCATION2 = 0;
  EDITXPOS(e, 1);
  // Has to follow the linking above, because QEDITREFRESH reports and skips a field that is not in
  // EDITLIST.
  QEDITREFRESH(e);
  return e;
}

PEDIT QEDITOF(MZINTEGER J) { return level_widget_of(EDITLIST, J); }

namespace {

void free_field(PEDIT P) {
  delete P->EDITIMAGE;
  delete P;
}

MZSTRING handle_text(const void* p) { return I2S(int64_t(reinterpret_cast<uintptr_t>(p))); }

}  // namespace

void QCLEAREDIT(PEDIT P) {
  if (!EDITLIST || !P) return;
  // Editing simply stops here: no edit event is set, and the text stays as typed.
  if (P == EACTIVE) EACTIVE = nullptr;
  static constexpr UnlinkReports kReports{"qClearEdit, e=p/np^.instance = ", "qClearEdit, e^.next=p/np^.instance = ",
                                          "qClearEdit/nthe pointer was not part of editList/np = "};
  PEDIT before;
  if (!unlink_level_widget(EDITLIST, P, kReports, before)) return;
  // The back link of the following field is repaired here, using the predecessor that the
  // unlinking handed over.
  if (P->NEXT) P->NEXT->PREV = before;
  free_field(P);
}

void QCLEAREDITS() { clear_level_widgets(EDITLIST, QCLEAREDIT); }

void QMOVEEDITS(MZINTEGER MX, MZINTEGER MY) { move_level_widgets(EDITLIST, MX, MY); }

// E is compared by address and not dereferenced, so a pointer to a deleted field can be passed.
// Nil gives false without a report.
MZBOOLEAN ISEDIT(PEDIT E) {
  if (!E) return false;
  if (walk_widgets(EDITLIST, [E](const TEDIT* e) { return e == E; })) return true;
  QRUNTIMEERROR("this is not an edit/ne = " + handle_text(E));
  return false;
}

void QSETEDITCOLOR(TCOLOUR C, TCOLOUR B, TCOLOUR K, TCOLOUR N) {
  QEDITCOLOR = C;
  QBACKCOLOR = B;
  QCARATCOLOR = K == 0 ? QWHITE : K;
  const TCOLOUR n = N == 0 ? C : N;
  // Clears the bits that the background already has, so XORing the insert block onto the
  // background gives N | B. White on 0x0000FF is stored as 0xFFFF00 and shows as white.
  QEDITINSERTCOLOR = (n & 0xFF000000u) | ((n & 0xFFFFFFu) & ~(B & 0xFFFFFFu));
}

void QEDITON(PEDIT E) {
  if (!E || E->ONBOOL) return;
  E->ONBOOL = true;
  QEDITREFRESH(E);
}

void QEDITOFF(PEDIT E) {
  if (!E || !E->ONBOOL) return;
  E->ONBOOL = false;
  QEDITREFRESH(E);
}

// Makes the phases differ, so the caret is drawn at the next chance, and restarts the timer to
// give it a full interval.
void SETCARATON() {
  CURCOUNT0 = 0;
  CURCOUNT = 1;
  if (CURCOUNTTIME) CURCOUNTTIME->RESTART();
}

// The caret is XORed in, so drawing the same bar again removes it. That works only while ECURX and
// ECURY are unchanged, so moving the caret needs a QEDITREFRESH.
void EDIT_DRAWCURSOR() {
  PEDIT E = EACTIVE;
  if (!E) {
    QRUNTIMEERROR("procedure editDrawCursor/nno edit box is currently active!");
    return;
  }
  // Read as unsigned, a blink time of -1 becomes 4294967295 ms, which in practice keeps the caret
  // from blinking.
  if (CURCOUNTTIME && CURCOUNTTIME->GETELAPSED() > double(uint32_t(CARETBLINKTIME)) / 1000.0) {
    if (++CURCOUNT > 1) CURCOUNT = 0;
    CURCOUNTTIME->RESTART();
  }
  if (!VIDEO123 || !edit_has_interior(E)) return;
  const ClipScope interior(VIDEO123, E->X + E->Z, E->Y + E->Z, E->X + E->W - E->Z - 1, E->Y + E->H - E->Z - 1);
  if (CURCOUNT0 != CURCOUNT) {
    if (!QEDITINSERT) {
      VIDEO123->XORBAR(ECURX, ECURY - 2, ECURX, ECURY + E->CHARHEIGHT - 1, E->CARATCOL);
    } else {
      MZSTRING T = displayed(E);
      // In insert mode the block is as wide as the character at the caret, or as a space behind
      // the end of the text.
      MZSTRING ch = ELOCATION >= 1 && ELOCATION <= MZINTEGER(T.size()) ? MZSTRING(T.at1(size_t(ELOCATION))) : " ";
      const MZINTEGER w = edit_text_width(E, ch);
      VIDEO123->XORBAR(ECURX, ECURY - 2, ECURX + w, ECURY + E->CHARHEIGHT, E->INSERTCOL);
    }
    CURCOUNT0 = CURCOUNT;
  }
}

namespace {

// The previous field is finished first, because that compares with the old ESTORES and resets the
// caret positions set below. A field without an interior is refused and leaves the current one
// active.
void activate(PEDIT E, bool select_all) {
  if (!E || !edit_has_interior(E)) return;
  DEACTIVATEEDIT();
  EACTIVE = E;
  ESTORES = *E->S;
  ELOCATION = text_len(E) + 1;
  ELOCATION2 = select_all ? 1 : ELOCATION;
  SETCARATON();
  QEDITREFRESH(E);
}

bool eligible(const TEDIT* e) { return e->I == QINSTANCE && e->ONBOOL && edit_has_interior(e); }

// Needs an active field. EACTIVE is cleared before the repaint, so the field is painted without
// selection and scrolled back to its start.
void finish_edit(MZINTEGER report) {
  PEDIT E = EACTIVE;
  ELOCATION = ELOCATION2 = 0;
  QEDITEVENT = report;
  QEDITEVENTN = E->EVENT;
  EACTIVE = nullptr;
  QEDITREFRESH(E);
  WINSHELL_STOPMYKEYS();
}

}  // namespace

void QEDITACTIVATE(PEDIT E) { activate(E, false); }
void QEDITACTIVATEALL(PEDIT E) { activate(E, true); }

void ACTIVATENEXTEDIT() {
  // Without this test the endless loop below would never find a field to stop at. If the active
  // field is the only eligible one, the search wraps round to it.
  if (!walk_widgets(EDITLIST, eligible)) return;
  PEDIT e = EACTIVE ? EACTIVE->NEXT : EDITLIST;
  for (;;) {
    if (!e) e = EDITLIST;
    if (eligible(e)) break;
    e = e->NEXT;
  }
  QEDITACTIVATEALL(e);
}

void ENTEREDIT(MZINTEGER N) {
  if (!EACTIVE) return;
  // Event 1 means the text is unchanged and 2 that it was entered. An N other than 0 reports 2
  // even for an unchanged text.
  finish_edit(N == 0 && *EACTIVE->S == ESTORES ? 1 : 2);
}

void CANCELEDIT() {
  if (!EACTIVE) return;
  *EACTIVE->S = ESTORES;
  // The old text is already back at this point, so the repaint shows it.
  finish_edit(1);
}

void DEACTIVATEEDIT() {
  if (EACTIVE) ENTEREDIT(0);
}

MZBOOLEAN edit_pointer_over_active() {
  const PEDIT e = EACTIVE;
  return e && e->I == QINSTANCE && QMX >= e->X && QMX < e->X + e->W && QMY >= e->Y && QMY < e->Y + e->H;
}
