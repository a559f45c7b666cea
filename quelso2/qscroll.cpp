// Scroll bars: the bar record and list, geometry, painting, arrow, page and thumb handling,
// the hold state shared with the modal-loop step.
#include "mz8suite/mz8override.h"
#include "quelso2/qscroll.h"

#include <algorithm>

#include "mz8suite/convert.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qedit.h"
#include "quelso2/qreset.h"
#include "quelso2/qsprites.h"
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

// Runs the scroll bars, which are kept in a linked list and change a position variable owned by
// the caller. scroll_bars_step finds the bar that a press or key is meant for; a press goes
// through DOSCROLL, which steps, pages or grabs the thumb, and ENDOFDOSCROLL then clamps the
// position, repaints and reports the event. A held arrow or thumb is remembered in QSTATE and SCP,
// and scroll_hold_step carries it on until it ends. SETXY writes the thumb's geometry into globals
// shared by the bars, so it must have run for a bar before that bar's code reads them.
PSCROLL SCROLLLIST = nullptr;
MZINTEGER SPACETOP = 0, SPACEBOTTOM = 0, SPACESIZE = 0, POSTOP = 0, POSBOTTOM = 0, POSSIZE = 0;
// MOFFSET is where the thumb was grabbed, less half a position's width; MLINE is the pointer's
// coordinate across the bar, held fixed during a drag.
MZINTEGER MOFFSET = 0, MLINE = 0;
// Signed distance of the last move, measured after clamping.
MZINTEGER QSCROLLMOVED = 0;
PSCROLL SCP = nullptr;
// In milliseconds: scroll_hold_step divides it by 1000 before comparing it with the timer.
MZINTEGER SCPAUSE = 0;
// SCROLLCOUNT counts successive scroll_bars_step passes with a page click; SCROLLCOUNT2 marks such
// a click in the current pass.
MZINTEGER SCROLLCOUNT = 0, SCROLLCOUNT2 = 0;

namespace {

void free_all_bars() {
  free_widget_list(SCROLLLIST, &TSCROLL::SCROLLIMAGE);
  // SCP points at one of the bars just freed.
  SCP = nullptr;
}

const UnitReset scroll_teardown(quelso2_units(), free_all_bars);
const UnitState scroll_state(quelso2_units(), SCROLLLIST, SPACETOP, SPACEBOTTOM, SPACESIZE, POSTOP, POSBOTTOM,
                             POSSIZE, MOFFSET, MLINE, QSCROLLMOVED, SCP, SCPAUSE, SCROLLCOUNT,
                             SCROLLCOUNT2);

// A bar with a higher style keeps its list entry and range but gets no arrows, thumb or pointer
// handling.
bool valid_style(const TSCROLL* s) { return s->SCRLT <= 6; }
// Styles 0 and 2 to 4 are vertical, 1, 5 and 6 horizontal. 2 to 4 have a coloured trough, 5 and 6
// are sliders that don't page on a click, and 6 also wraps around.
bool vertical(const TSCROLL* s) { return s->SCRLT == 0 || (s->SCRLT >= 2 && s->SCRLT <= 4); }
MZINTEGER axis_start(const TSCROLL* s) { return vertical(s) ? s->Y : s->X; }
MZINTEGER axis_length(const TSCROLL* s) { return vertical(s) ? s->H : s->W; }
MZINTEGER axis_pointer(const TSCROLL* s) { return vertical(s) ? QMY : QMX; }

bool inside(const TSCROLL* s, MZINTEGER x, MZINTEGER y) {
  return x >= s->X && x < s->X + s->W && y >= s->Y && y < s->Y + s->H;
}

// Draws into IMG as the drawing target, then puts the target back.
template <class F>
void draw_into(TIMAGE* img, F&& f) {
  // BUTTON and UNBUTTON take no image argument, so the global target is what steers them into the
  // bar's picture.
  const OverrideScope target(QVIDEO123, img);
  f();
}

// On each axis the picture's middle is put at cx or cy if the flag is set, else at at_x or at_y;
// the other value is ignored.
void paste_builtin(TIMAGE* target, MZINTEGER n, MZINTEGER cx, MZINTEGER cy, bool centred_x, bool centred_y,
                   MZINTEGER at_x, MZINTEGER at_y) {
  if (n > QIMAGEN || !QIMAGE[n]) return;
  TIMAGE* img = QIMAGE[n];
  const MZINTEGER x = centred_x ? cx - img->MYWIDTH / 2 : at_x - img->MYWIDTH / 2;
  const MZINTEGER y = centred_y ? cy - img->MYHEIGHT / 2 : at_y - img->MYHEIGHT / 2;
  img->PASTE(target, x, y);
}

// The trough beside the thumb from A0 to A1 (image coordinates along the axis).
void fill_trough_part(TSCROLL* s, MZINTEGER a0, MZINTEGER a1) {
  // Happens when the thumb touches an end of the trough, for example a0 = 16 and a1 = 15.
  if (a1 < a0) return;
  TIMAGE* img = s->SCROLLIMAGE;
  const bool v = vertical(s);
  const MZINTEGER x1 = v ? 0 : a0, y1 = v ? a0 : 0, x2 = v ? s->W - 1 : a1, y2 = v ? a1 : s->H - 1;
  if (s->SCRLT >= 2 && s->SCRLT <= 4) {
    const uint8_t r = s->SCRLT == 2 ? 255 : 0, g = s->SCRLT == 3 ? 255 : 0, b = s->SCRLT == 4 ? 255 : 0;
    BARFADE(img, x1, y1, x2, y2, 1, 1, r, g, b, 0, 0, 0);
  } else {
    img->BAR(x1, y1, x2, y2, SCROLLCOLOR1);
  }
}

// Raised box of one arrow and its picture, into the bar's image.
void paint_arrows(TSCROLL* s) {
  // Painted once, at creation. QSCROLLREFRESH leaves the arrow boxes alone, so the picture keeps
  // raised arrows from which end_arrow_hold restores the screen.
  TIMAGE* img = s->SCROLLIMAGE;
  const MZINTEGER W = s->W, H = s->H, BS = s->BS, Z = s->Z;
  draw_into(img, [&] {
    if (vertical(s)) {
      img->BAR(0, 0, W - 1, BS - 1, SCROLLCOLOR2);
      BUTTON(Z, 0, 0, W - 1, BS - 1);
      img->BAR(0, H - BS, W - 1, H - 1, SCROLLCOLOR2);
      BUTTON(Z, 0, H - BS, W - 1, H - 1);
      paste_builtin(img, 53, W / 2, 0, true, false, 0, BS / 2);
      // The down arrow sits one pixel higher than the box's middle.
      if (54 <= QIMAGEN && QIMAGE[54])
        QIMAGE[54]->PASTE(img, W / 2 - QIMAGE[54]->MYWIDTH / 2, H - BS / 2 - QIMAGE[54]->MYHEIGHT / 2 - 1);
    } else {
      img->BAR(0, 0, BS - 1, H - 1, SCROLLCOLOR2);
      BUTTON(Z, 0, 0, BS - 1, H - 1);
      img->BAR(W - BS, 0, W - 1, H - 1, SCROLLCOLOR2);
      BUTTON(Z, W - BS, 0, W - 1, H - 1);
      paste_builtin(img, 51, 0, H / 2, false, true, BS / 2, 0);
      if (52 <= QIMAGEN && QIMAGE[52])
        QIMAGE[52]->PASTE(img, W - BS / 2 - QIMAGE[52]->MYWIDTH / 2 - 1, H / 2 - QIMAGE[52]->MYHEIGHT / 2);
    }
  });
}

// The arrow box on the back buffer: back (first) or forward.
void arrow_box(const TSCROLL* s, bool forward, MZINTEGER& x1, MZINTEGER& y1, MZINTEGER& x2, MZINTEGER& y2) {
  const MZINTEGER BS = s->BS;
  if (vertical(s)) {
    x1 = s->X;
    x2 = s->X + s->W - 1;
    y1 = forward ? s->Y + s->H - BS : s->Y;
    y2 = forward ? s->Y + s->H - 1 : s->Y + BS - 1;
  } else {
    y1 = s->Y;
    y2 = s->Y + s->H - 1;
    x1 = forward ? s->X + s->W - BS : s->X;
    x2 = forward ? s->X + s->W - 1 : s->X + BS - 1;
  }
}

void arrow_step(PSCROLL s, MZINTEGER src, bool forward) {
  if (!s || !valid_style(s)) return;
  // The event is reported for an arrow step even if the position is already at its end.
  QEVENT = s->EVENT;
  QSCROLLEVENT = 0;
  MZINTEGER& n = *s->N;
  const MZINTEGER m = *s->M;
  n += forward ? s->MOVEMENT : -s->MOVEMENT;
  // Style 6 wraps over its M - S + 1 positions. With M 10 and S 1, a step back from 0 gives -1 +
  // 10 = 9, and a step forward from 9 gives 10 - 10 = 0. Other styles are clamped by the refresh
  // below.
  if (s->SCRLT == 6) {
    if (!forward && n < 0) n += m - s->S + 1;
    if (forward && n > m - s->S) n -= m - s->S + 1;
  }
  QSCROLLREFRESH(s);
  // The previous state of the button or key tells a first press, which waits PAUSE, from a repeat,
  // which waits PAUSE2.
  const bool already_down = src == 1 ? QMB0 != 0 : QKEYS0[uint8_t(forward ? s->KEY2 : s->KEY1)];
  SCPAUSE = already_down ? s->PAUSE2 : s->PAUSE;
  // Gives 2 and 3 for a key going back and forward, 4 and 5 for the mouse; scroll_hold_step
  // decodes these numbers.
  QSTATE = 2 * src + (forward ? 3 : 2);
  SCP = s;
  MZINTEGER x1, y1, x2, y2;
  arrow_box(s, forward, x1, y1, x2, y2);
  UNBUTTON(s->Z, x1, y1, x2, y2);
  UNBUTTON(s->Z, x1, y1, x2, y2);
  SCROLLTIMER->RESTART();
}

void end_arrow_hold(bool forward) {
  CLEARQSTATE();
  if (SCROLLTIMER) SCROLLTIMER->STOP();
  if (SCP && SCP->SCROLLIMAGE) {
    MZINTEGER x1, y1, x2, y2;
    arrow_box(SCP, forward, x1, y1, x2, y2);
    SCP->SCROLLIMAGE->PASTE_REGION(VIDEO123, x1 - SCP->X, y1 - SCP->Y, x2 - SCP->X, y2 - SCP->Y, x1, y1);
  }
  // Lets the next scroll_bars_step accept a button that is already down, which is how a held arrow
  // repeats.
  QSTATE1 = 1;
}

// The position may leave its range here; the ENDOFDOSCROLL call at the end of DOSCROLL brings it
// back.
void page_step(PSCROLL s, bool forward) {
  SCROLLCOUNT2 = 1;
  *s->N += forward ? s->S : -s->S;
  QSCROLLEVENT = forward ? 4 : 3;
  QEVENT = s->EVENT;
}

void grab_thumb(PSCROLL s, MZINTEGER offset) {
  // Half a position's width is taken off so that the truncating division in DOSCROLL rounds to the
  // nearest position. With SPACESIZE 100 and M 10 a position is 10 pixels, so a grab 4 pixels into
  // the thumb stores -1.
  MOFFSET = offset - (SPACESIZE / *s->M) / 2;
  MLINE = vertical(s) ? QMX : QMY;
  QSTATE = 1;
  SCP = s;
  QSCROLLEVENT = 5;
}

void unlink_and_free(PSCROLL p) {
  if (p == SCP) {
    // The hold or drag of a bar that goes away ends here, so no later step reads it.
    CLEARQSTATE();
    SCP = nullptr;
  }
  delete p->SCROLLIMAGE;
  delete p;
}

}  // namespace

void TSCROLL::SETXY() {
  MZINTEGER& m = *M;
  MZINTEGER& n = *N;
  // These lines correct the caller's own variables. M of at least 1 keeps the divisions below
  // valid, and testing N against 0 last gives 0 when S is larger than M.
  if (m < 1) m = 1;
  if (n > m - S) n = m - S;
  if (n < 0) n = 0;
  const MZINTEGER a = axis_start(this), l = axis_length(this);
  SPACETOP = a + BS;
  SPACEBOTTOM = a + l - BS - 1;
  SPACESIZE = SPACEBOTTOM - SPACETOP + 1;
  // The products are 64-bit so that large ranges don't overflow. With SPACETOP 16, SPACESIZE 100,
  // M 50, S 10 and N 20 the thumb runs from 56 to 76.
  POSTOP = SPACETOP + int64_t(n) * SPACESIZE / m;
  POSBOTTOM = POSTOP + MZINTEGER(int64_t(SPACESIZE) * S / m);
  if (POSBOTTOM > SPACEBOTTOM) POSBOTTOM = SPACEBOTTOM;
  POSSIZE = POSBOTTOM - POSTOP + 1;
  // A thumb shorter than an arrow is enlarged, and its position is then scaled over M - S so that
  // the last position still touches the end. With BS 16, SPACETOP 16, SPACESIZE 100, M 1000, S 10
  // and N 990 it runs from 100 to 115.
  if (POSSIZE < BS) {
    POSSIZE = BS;
    // With no room to move (M no larger than S) the thumb stays at the top of the trough.
    POSTOP = m - S > 0 ? SPACETOP + MZINTEGER(int64_t(SPACESIZE - POSSIZE) * n / (m - S)) : SPACETOP;
    POSBOTTOM = POSTOP + POSSIZE - 1;
  }
}

PSCROLL QSCROLL(MZINTEGER J, MZINTEGER SIZ, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, MZINTEGER B,
                MZINTEGER SZ, MZINTEGER& M, MZINTEGER& N) {
  if (CHECKFOROBJECT(J) == 1)
    QRUNTIMEERROR("function: qScroll/nthe object was deleted/nj = " + I2S(J) + "/ninstance = " + I2S(QINSTANCE));
  if (W < 1) W = 1;
  if (H < 1) H = 1;
  auto* s = new TSCROLL();
  // A style that doesn't fit the byte becomes 255, which valid_style rejects, instead of wrapping
  // to a real one.
  s->SCRLT = uint8_t(B < 0 || B > 255 ? 255 : B);
  s->X = X;
  s->Y = Y;
  s->W = W;
  s->H = H;
  s->SCROLLIMAGE = new TIMAGE(W, H);
  s->SCROLLIMAGE->CLS(SCROLLCOLOR1);
  if (valid_style(s)) {
    const MZINTEGER t = vertical(s) ? W : H, l = vertical(s) ? H : W;
    MZINTEGER bs = t;
    // A third of the length at most, but not below 8, and never more than half, so the arrows
    // can't overlap. A length of 30 and thickness of 20 give 10; a length of 12 gives 4, then 8,
    // then 6.
    if (l / 3 < bs) bs = l / 3;
    if (bs < 8) bs = 8;
    if (2 * bs > l) bs = l / 2;
    // The arrow size is a byte: thicker bars keep arrows of 127 pixels.
    s->BS = int8_t(std::min<MZINTEGER>(bs, 127));
    // paint_arrows reads BS and Z, so both are set before it.
    s->Z = SIZ;
    paint_arrows(s);
  }
  // The whole picture is pasted once, because the refresh below copies just the part between the
  // arrows.
  s->SCROLLIMAGE->PASTE(VIDEO123, X, Y);
  s->I = QINSTANCE;
  s->EVENT = J;
  s->Z = SIZ;
  s->S = SZ;
  // The bar keeps pointers to the caller's variables, so they must outlive it.
  s->M = &M;
  s->N = &N;
  // New bars go to the front, so scroll_bars_step meets the newest first.
  s->NEXT = SCROLLLIST;
  SCROLLLIST = s;
  QSCROLLREFRESH(s);
  return s;
}

PSCROLL QSCROLLOF(MZINTEGER J) { return level_widget_of(SCROLLLIST, J); }

void QSCROLLREFRESH(PSCROLL S) {
  if (!S) return;
  // Runs before the style test, so the position is clamped even for a bar that isn't drawn.
  S->SETXY();
  if (!valid_style(S)) return;
  TIMAGE* img = S->SCROLLIMAGE;
  const MZINTEGER a = axis_start(S), l = axis_length(S), bs = S->BS;
  const bool v = vertical(S);
  fill_trough_part(S, bs, POSTOP - 1 - a);
  fill_trough_part(S, POSBOTTOM + 1 - a, l - 1 - bs);
  draw_into(img, [&] {
    if (v) {
      UNBUTTON(S->Z, 0, bs, S->W - 1, l - 1 - bs);
      img->BAR(0, POSTOP - a, S->W - 1, POSBOTTOM - a, SCROLLCOLOR2);
    } else {
      UNBUTTON(S->Z, bs, 0, l - 1 - bs, S->H - 1);
      img->BAR(POSTOP - a, 0, POSBOTTOM - a, S->H - 1, SCROLLCOLOR2);
    }
    if (S->SCRLT == 5 || S->SCRLT == 6) {
      // An odd thumb has one middle column, an even one two: 10 to 14 marks 12, and 10 to 15 marks
      // 12 and 13.
      const MZINTEGER mid = (POSTOP + POSBOTTOM) / 2 - a;
      const bool odd = POSSIZE % 2 != 0;
      const TCOLOUR c = odd ? img->RGB(130, 110, 95) : img->RGB(145, 130, 120);
      for (MZINTEGER k = 0; k < (odd ? 1 : 2); ++k) img->BAR(mid + k, 0, mid + k, S->H - 1, c);
    }
    if (v)
      BUTTON(S->Z, 0, POSTOP - a, S->W - 1, POSBOTTOM - a);
    else
      BUTTON(S->Z, POSTOP - a, 0, POSBOTTOM - a, S->H - 1);
  });
  if (v)
    img->PASTE_REGION(VIDEO123, 0, bs, S->W - 1, l - 1 - bs, S->X, S->Y + bs);
  else
    img->PASTE_REGION(VIDEO123, bs, 0, l - 1 - bs, S->H - 1, S->X + bs, S->Y);
}

void SCROLLUPKEY(PSCROLL S, MZINTEGER SRC) { arrow_step(S, SRC, false); }
void SCROLLDOWNKEY(PSCROLL S, MZINTEGER SRC) { arrow_step(S, SRC, true); }

void DOSCROLL(PSCROLL S) {
  if (!S) return;
  // Taken before anything changes the position; ENDOFDOSCROLL measures the move from it.
  S->N0 = *S->N;
  if (*S->M < 1) *S->M = 1;
  QSCROLLEVENT = 0;
  S->SETXY();
  if (!valid_style(S)) return;
  const bool v = vertical(S);
  const MZINTEGER m = *S->M;
  MZINTEGER p = axis_pointer(S);
  if (QSTATE == 1) {
    if (QMB == 0) {
      CLEARQSTATE();
      return;
    }
    // std::clamp needs an upper limit not below the lower one, which the max ensures when the
    // trough is empty.
    p = std::clamp(p, SPACETOP, std::max(SPACETOP, SPACEBOTTOM));
    const MZINTEGER a = axis_start(S), l = axis_length(S), lo = a + S->BS / 2, hi = a + l - 1 - S->BS / 2;
    // During a drag the pointer is confined to a line along the bar, ending halfway into the
    // arrows; CLEARQSTATE lifts this.
    if (v) {
      QMX = MLINE;
      MOUSE()->SETBOUNDS(MLINE, lo, MLINE, hi);
    } else {
      QMY = MLINE;
      MOUSE()->SETBOUNDS(lo, MLINE, hi, MLINE);
    }
    MZINTEGER& previous = v ? QMY0 : QMX0;
    // Sliders are recomputed even when the pointer rests, so a click beside the thumb moves it
    // there without further motion.
    if (p != previous || S->SCRLT == 5 || S->SCRLT == 6) {
      // room is how many pixels the thumb can travel, spread over M - S positions. With room 80, M
      // 50 and S 10, a distance of 20 pixels gives position 10. The result is clamped in
      // ENDOFDOSCROLL.
      const MZINTEGER room = SPACESIZE - POSSIZE;
      *S->N = room > 0 ? MZINTEGER(int64_t(p - MOFFSET - SPACETOP) * (m - S->S) / room) : 0;
      previous = p;
      QSCROLLEVENT = 5;
    }
  } else if (QSTATE == 0) {
    const bool slider = S->SCRLT == 5 || S->SCRLT == 6;
    if (p < SPACETOP) {
      SCROLLUPKEY(S, 1);
    } else if (p > SPACEBOTTOM) {
      SCROLLDOWNKEY(S, 1);
    } else if (!slider && (p < POSTOP || p > POSBOTTOM)) {
      // A click right after a page click waits a moment first, so a double click steps once.
      if (SCROLLCOUNT != 1 || PRESSBUTTON3(50) == 0) page_step(S, p > POSBOTTOM);
    } else if (m > 1 && m > S->S) {
      // A slider is held by its thumb's middle wherever the click lands; other bars keep the point
      // that was grabbed.
      grab_thumb(S, slider ? (POSTOP + POSBOTTOM) / 2 - POSTOP : p - POSTOP);
    }
  }
  ENDOFDOSCROLL(S);
}

void ENDOFDOSCROLL(PSCROLL S) {
  if (!S) return;
  MZINTEGER& n = *S->N;
  if (n > *S->M - S->S) n = *S->M - S->S;
  if (n < 0) n = 0;
  QSCROLLMOVED = n - S->N0;
  // Grabbing a thumb moves nothing by itself, so the 5 set by grab_thumb is withdrawn here until
  // the position changes.
  if (QSCROLLMOVED == 0) {
    QSCROLLEVENT = 0;
  } else {
    QSCROLLREFRESH(S);
    QEVENT = S->EVENT;
  }
}

void QMOVESCROLLS(MZINTEGER MX, MZINTEGER MY) { move_level_widgets(SCROLLLIST, MX, MY); }

void QCLEARSCROLL(PSCROLL P) {
  static constexpr UnlinkReports kReports{"qClearScroll, s=p/np^.instance = ",
                                          "qClearScroll, s^.next=p/np^.instance = ",
                                          "qClearScroll/nthe pointer was not part of scrollList/np = "};
  PSCROLL before;
  if (!unlink_level_widget(SCROLLLIST, P, kReports, before)) return;
  unlink_and_free(P);
}

void QCLEARSCROLLS() { clear_level_widgets(SCROLLLIST, QCLEARSCROLL); }

void CLEARQSTATE() {
  QSTATE = 0;
  // Gives the pointer the whole back buffer again after a drag.
  if (VIDEO123) MOUSE()->SETBOUNDS(0, 0, VIDEO123->MYWIDTH - 1, VIDEO123->MYHEIGHT - 1);
}

void CLEARSTATE24() { end_arrow_hold(false); }
void CLEARSTATE35() { end_arrow_hold(true); }

void scroll_hold_step() {
  switch (QSTATE) {
    case 1:
      // A drag goes on only while its bar belongs to the current QINSTANCE.
      if (SCP && SCP->I == QINSTANCE)
        DOSCROLL(SCP);
      else
        CLEARQSTATE();
      break;
    case 2:
    case 3:
    case 4:
    case 5: {
      const bool forward = QSTATE == 3 || QSTATE == 5;
      const bool by_key = QSTATE <= 3;
      // The hold also ends when the pause runs out with the button still down; QSTATE1 then allows
      // the next step.
      bool ends = !SCP || (SCROLLTIMER && SCROLLTIMER->GETELAPSED() > SCPAUSE / 1000.0);
      if (SCP && by_key && !QKEYS[uint8_t(forward ? SCP->KEY2 : SCP->KEY1)]) ends = true;
      if (!by_key && QMB == 0) ends = true;
      if (ends) end_arrow_hold(forward);
      break;
    }
    default: break;
  }
}

void scroll_bars_step() {
  SCROLLCOUNT2 = 0;
  const bool modifiers = any_modifier_held();
  for (PSCROLL s = SCROLLLIST; s; s = s->NEXT) {
    if (s->I != QINSTANCE) continue;
    // A press counts when it is new or when an arrow hold has just ended, so dragging a held
    // button onto a bar doesn't start it.
    if (QMB > 0 && (QMB0 == 0 || QSTATE1 == 1) && inside(s, QMX, QMY)) {
      DOSCROLL(s);
      // One bar takes the press, and the bars after it get no key handling in this pass.
      break;
    }
    if (EACTIVE || modifiers) continue;
    const bool k1 = s->KEY1 != 0 && QKEYS[uint8_t(s->KEY1)], k2 = s->KEY2 != 0 && QKEYS[uint8_t(s->KEY2)];
    // With both keys held neither direction is taken.
    if (k1 && !k2)
      SCROLLUPKEY(s, 0);
    else if (k2 && !k1)
      SCROLLDOWNKEY(s, 0);
    // The zero test keeps a bar whose page keys are 0 from reacting when no key is reported.
    if (QKEY7 != 0 && (QKEY7 == uint32_t(s->PGUPKEY) || QKEY7 == uint32_t(s->PGDNKEY))) {
      const bool forward = QKEY7 == uint32_t(s->PGDNKEY);
      // DOSCROLL isn't involved here, so the old position is stored by hand for ENDOFDOSCROLL.
      s->N0 = *s->N;
      *s->N += forward ? s->S : -s->S;
      QSCROLLEVENT = forward ? 4 : 3;
      QEVENT = s->EVENT;
      ENDOFDOSCROLL(s);
    }
  }
  // The permission to repeat lasts for one pass, used or not.
  QSTATE1 = 0;
  SCROLLCOUNT = SCROLLCOUNT2 == 0 ? 0 : SCROLLCOUNT + 1;
}
