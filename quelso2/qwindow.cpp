// The modal window: saved screen, frame, title-bar buttons, flash, drag, rebuild and close.
#include "platform/vkeys.h"
#include "quelso2/qwindow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qedit.h"
#include "quelso2/qfonts.h"
#include "quelso2/qframe.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qoverlay.h"
#include "quelso2/qpresent.h"
#include "quelso2/qrecover.h"
#include "quelso2/qreset.h"
#include "quelso2/qscroll.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwidgets.h"
#include "quelso2/qtooltip.h"

// Runs modal windows on one shared back buffer. INIT sets geometry and colours, DOMODAL opens a
// new widget level, saves the screen and draws the frame, and the title buttons are added after
// that; MOVE then handles outside clicks and dragging until ENDMODAL puts the screen back and
// closes the level. The saved screen is either the shared _BACK1 or an image of the window's own,
// and g_held lists those in use so that one is freed once. A rebuild hands its saved screen to the
// next DOMODAL through _STOREDBACK.
TWND DEFAULTWND;
MZBOOLEAN KEEPMODALBACKGROUND = false;
TIMAGE* _STOREDBACK = nullptr;
MZBOOLEAN RESTOREBACKBUFFER = true;
MZBOOLEAN INACTIVETINT = false;
MZINTEGER HATCHX1 = -1, HATCHY1 = -1, HATCHX2 = -1, HATCHY2 = -1;
MZINTEGER HATCHSPEED = 800;

namespace {

// Saved screens that windows hold (open, or kept for a rebuild) and own apart from _BACK1.
std::vector<TIMAGE*> g_held;

bool held(TIMAGE* img) { return std::find(g_held.begin(), g_held.end(), img) != g_held.end(); }
void let_go(TIMAGE* img) { g_held.erase(std::remove(g_held.begin(), g_held.end(), img), g_held.end()); }

// _BACK1 may be in the list while a window borrows it, but it is not the list's to delete.
void free_held() {
  for (TIMAGE* img : g_held)
    if (img != _BACK1) delete img;
  g_held.clear();
}

const UnitReset window_teardown(quelso2_units(), free_held);
const UnitState window_state(quelso2_units(), KEEPMODALBACKGROUND, _STOREDBACK, RESTOREBACKBUFFER, INACTIVETINT,
                             HATCHX1, HATCHY1, HATCHX2, HATCHY2, HATCHSPEED);

constexpr uint8_t INACTIVE_TINT_OPACITY = 50;
constexpr MZINTEGER HEAD_HEIGHT = 20;

MZINTEGER screen_w() { return VIDEO123 ? VIDEO123->MYWIDTH : 0; }
MZINTEGER screen_h() { return VIDEO123 ? VIDEO123->MYHEIGHT : 0; }
// A product of flags: 20 rows when both are 1, and 0 as soon as either is 0.
MZINTEGER title_strip() { return FULLSCREEN * 20 * USEMYHEAD; }

void end_scroll_hold() {
  if (QSTATE == 2 || QSTATE == 4) CLEARSTATE24();
  if (QSTATE == 3 || QSTATE == 5) CLEARSTATE35();
}

void write_caption(const TWND& w, MZINTEGER x, TCOLOUR col) {
  if (MESSAGEHEADERFONT) MESSAGEHEADERFONT->WRITEIMAGE(VIDEO123, x, w.WY + 3, w.WS, col);
}

// Frames until two have run or the mouse button is up; a request drops the button.
void show_two_frames() {
  for (int frames = 0; frames < 2 && QMB != 0;) {
    QUELSOPROCESS();
    ++frames;
    if (QREBOOT != REQUEST_NONE) QMB = 0;
  }
}

struct TitleButton {
  MZINTEGER left;        // gradient box from R - left
  MZINTEGER cv;          // vertical weight of its gradient
  const char* tip;       // caption markup before the Esc key
  const char* label;
  MZINTEGER label_dx;    // first label pass at R - label_dx
  uint8_t light;         // grey of the lit label passes (255: QWHITE)
};
constexpr TitleButton kExit{17, 1, "~Close Window (ESC)#", "X", 16, 255};
constexpr TitleButton kCancel{47, 3, "~Cancel / Close Window (ESC)#", "Cancel", 46, 220};
constexpr TitleButton kExit2{37, 1, "~Close Window (ESC)#", "Exit", 33, 255};

// The button covers the same pixels as its gradient. With R = 400, kExit paints columns 383 to 396
// and places a button at 383 that is 17 - 3 = 14 wide; kCancel gets 353 to 396, 44 wide.
void add_title_button(const TWND& w, const TitleButton& t, MZINTEGER n) {
  if (!VIDEO123) return;
  const MZINTEGER r = w.WX + w.WW;
  BARFADE(nullptr, r - t.left, w.WY + 3, r - 4, w.WY + 16, t.cv, 1, 200, 150, 150, 210, 180, 180);
  UNBUTTON(1, r - t.left - 1, w.WY + 2, r - 3, w.WY + 17);
  QCOLOR = QBLACK;
  QBUTTON(n, 1, r - t.left, w.WY + 3, t.left - 3, 14, MZSTRING(t.tip) + char(VK_ESCAPE));
  if (!F1) return;
  const TCOLOUR light = t.light == 255 ? QWHITE : VIDEO123->RGB(t.light, t.light, t.light);
  // The label's four passes span its width and 2 pixels, and end left of the gradient's last
  // column: a wider font is narrowed to that, never cut by the window's edge.
  const NarrowedFont fitted(F1, t.label, t.label_dx - 6);
  // The light passes go first and the black ones last, shifted right, so light remains visible
  // just along the left and lower edges of the letters.
  F1->WRITEIMAGE(VIDEO123, r - t.label_dx, w.WY + 3, t.label, light);
  F1->WRITEIMAGE(VIDEO123, r - t.label_dx + 1, w.WY + 4, t.label, light);
  F1->WRITEIMAGE(VIDEO123, r - t.label_dx + 1, w.WY + 3, t.label, QBLACK);
  F1->WRITEIMAGE(VIDEO123, r - t.label_dx + 2, w.WY + 3, t.label, QBLACK);
}

// Uses VIDEO123 unchecked: callers have already made sure that there is a back buffer.
void tint_strip(MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2) {
  if (INACTIVETINT) VIDEO123->TINT(x1, y1, x2, y2, INACTIVETINTCOLOR, INACTIVE_TINT_OPACITY);
}

// The saved screen at the back buffer's size: a kept image of another size (the screen changed
// while the window was rebuilt) is copied into a new one.
TIMAGE* fit_to_screen(TIMAGE* back) {
  if (!back || (back->MYWIDTH == screen_w() && back->MYHEIGHT == screen_h() && back->MYDEPTH == VIDEO123->MYDEPTH))
    return back;
  auto* fresh = new TIMAGE(screen_w(), screen_h());
  // On a screen larger than the old image, the part that the paste does not reach stays black.
  fresh->CLS(fresh->RGB(0, 0, 0));
  back->PASTE(fresh, 0, 0);
  // The new image takes the old one's place in g_held; leaving the old pointer there would make
  // free_held delete it a second time.
  let_go(back);
  if (back != _BACK1) delete back;
  g_held.push_back(fresh);
  return fresh;
}

}  // namespace

// Both ends of the body gradient get the same colour, so a default body is flat. The colour is
// split with the current channel masks, which therefore have to be set before this runs.
void set_default_window() {
  DEFAULTWND.SETBODY(uint8_t(red_of(DESKTOPCOLOR)), uint8_t(green_of(DESKTOPCOLOR)), uint8_t(blue_of(DESKTOPCOLOR)),
                     uint8_t(red_of(DESKTOPCOLOR)), uint8_t(green_of(DESKTOPCOLOR)), uint8_t(blue_of(DESKTOPCOLOR)));
  DEFAULTWND.SETHEAD(50, 50, 170, 70, 70, 210);
}

void set_inactive_tint(MZBOOLEAN ON) { INACTIVETINT = ON; }

void drop_shared_back(TIMAGE*& BACK1) {
  // An image still held by a window is left alone. Once the shared pointer is nil, that window's
  // ENDMODAL no longer sees its image as _BACK1 and deletes it itself.
  if (BACK1 && !held(BACK1)) delete BACK1;
  BACK1 = nullptr;
}

MZINTEGER TWND::INIT(MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, const MZSTRING& S) {
  if (KEYDOWNSTATE == 1) {
    QBUTTONPASTEIMAGE(KEYDOWN);
    KEYDOWNSTATE = 0;
  }
  // Zero means that the window has no such button; MOVE and MOVE2 rely on it.
  WEXIT = WCANCEL = WEXIT2 = 0;
  WX = X, WY = Y, WW = std::min(W, screen_w()), WH = std::min(H, screen_h());
  // -1 asks for centring: 300 wide on an 800 screen gives (800 - 300) / 2 = 250. The size is cut
  // to the screen first, so the result cannot be negative.
  if (WX == -1) WX = (screen_w() - WW) / 2;
  if (WY == -1) WY = (screen_h() - WH) / 2;
  WS = S;
  // The defaults are copied here, so SETBODY and SETHEAD have an effect only when called after
  // INIT.
  BODYR1 = DEFAULTWND.BODYR1, BODYR2 = DEFAULTWND.BODYR2, BODYG1 = DEFAULTWND.BODYG1, BODYG2 = DEFAULTWND.BODYG2;
  BODYB1 = DEFAULTWND.BODYB1, BODYB2 = DEFAULTWND.BODYB2;
  HEADR1 = DEFAULTWND.HEADR1, HEADR2 = DEFAULTWND.HEADR2, HEADG1 = DEFAULTWND.HEADG1, HEADG2 = DEFAULTWND.HEADG2;
  HEADB1 = DEFAULTWND.HEADB1, HEADB2 = DEFAULTWND.HEADB2;
  return 0;
}

void TWND::SETBODY(uint8_t R1, uint8_t G1, uint8_t B1, uint8_t R2, uint8_t G2, uint8_t B2) {
  BODYR1 = R1, BODYG1 = G1, BODYB1 = B1, BODYR2 = R2, BODYG2 = G2, BODYB2 = B2;
}

void TWND::SETHEAD(uint8_t R1, uint8_t G1, uint8_t B1, uint8_t R2, uint8_t G2, uint8_t B2) {
  HEADR1 = R1, HEADG1 = G1, HEADB1 = B1, HEADR2 = R2, HEADG2 = G2, HEADB2 = B2;
}

MZINTEGER TWND::DOMODAL() {
  RELEASEMOUSECLIP();
  QMPT = 99;
  QMBPREP = 0;
  QMBPREP2 = -1;
  STOREMARKERCOLOR();
  end_scroll_hold();
  CLEARTOOLTIP();
  // The level is raised even when there is no back buffer, so that ENDMODAL's decrement still
  // matches. Widgets made from here on belong to this window.
  I = ++QINSTANCE;
  CLEARQSTATE();
  DEACTIVATEEDIT();
  QKEY5 = 0;
  QKEY = NO_KEY;
  if (!VIDEO123) return 0;
  // The right and bottom limits are applied last and win. A window 600 high on a 600-row screen is
  // first pushed down to row 20, then back to row 0.
  WX = std::max(WX, 0);
  WY = std::max(WY, MZINTEGER(20));
  if (WX + WW > screen_w()) WX = screen_w() - WW;
  if (WY + WH > screen_h()) WY = screen_h() - WH;
  if (KEEPMODALBACKGROUND) {
    // The stored screen is taken over instead of a fresh copy. It needs no new entry in g_held,
    // since ENDMODAL left it listed when it kept it.
    _BACK = fit_to_screen(_STOREDBACK);
    _STOREDBACK = nullptr;
    KEEPMODALBACKGROUND = false;
  } else {
    // _BACK1 serves one window at a time and only at the exact screen size; a window opened on top
    // of another gets an image of its own.
    if (!_BACK1USED && _BACK1 && _BACK1->MYWIDTH == screen_w() && _BACK1->MYHEIGHT == screen_h()) {
      _BACK = _BACK1;
      _BACK1USED = true;
    } else {
      _BACK = new TIMAGE(screen_w(), screen_h());
    }
    g_held.push_back(_BACK);
    // Saved before the tint and the frame are drawn, so the copy is untinted and closing the
    // window brings back the plain screen.
    VIDEO123->PASTE(_BACK, 0, 0);
  }
  if (INACTIVETINT) tint_strip(0, 20, screen_w() - 1, screen_h() - 1);
  // HATCHX1 other than -1 requests the opening animation; it is reset below, so a request serves
  // one window.
  if (HATCHX1 != -1) QHATCHWINDOW(WX, WY, WX + WW - 1, WY + WH - 1, HATCHX1, HATCHY1, HATCHX2, HATCHY2, 16);
  HATCHX1 = -1;
  REFRESHMODAL();
  QUELSOPROCESS();
  // MOVE2 ignores values up to 0, so the press that opened the window is not taken for a click
  // outside it.
  QMB = -1;
  return 0;
}

void TWND::REFRESHMODAL() {
  if (!VIDEO123) return;
  const MZINTEGER r = WX + WW, b = WY + WH;
  VIDEO123->BOX(WX, WY, r - 1, WY + HEAD_HEIGHT, WINDOWBORDERDARKCOLOUR);
  BARFADE(nullptr, WX + 1, WY + 1, r - 2, WY + 19, 1, 1, HEADR1, HEADG1, HEADB1, HEADR2, HEADG2, HEADB2);
  VIDEO123->PUTPIXEL(WX + 1, WY + 1, VIDEO123->RGB(HEADR2, HEADG2, HEADB2));
  write_caption(*this, WX + 3, QWHITE);
  write_caption(*this, WX + 4, VIDEO123->RGB(225, 225, 225));
  VIDEO123->BOX(WX, WY + HEAD_HEIGHT, r - 1, b - 1, WINDOWBORDERDARKCOLOUR);
  BARFADE(nullptr, WX + 1, WY + 21, r - 2, b - 2, 1, 1, BODYR1, BODYG1, BODYB1, BODYR2, BODYG2, BODYB2);
  BUTTON(1, WX + 1, WY + 1, r - 2, WY + 19);
  BUTTON(1, WX + 1, WY + 21, r - 2, b - 2);
  // This pixel is a marker: MOVE compares it with the second body colour to notice that something
  // has painted over the window. It is set after BUTTON so that the bevel cannot cover it.
  VIDEO123->PUTPIXEL(WX + 1, WY + 21, VIDEO123->RGB(BODYR2, BODYG2, BODYB2));
}

void TWND::ADDEXIT(MZINTEGER N) {
  add_title_button(*this, kExit, N);
  WEXIT = N;
}
void TWND::ADDCANCEL(MZINTEGER N) {
  add_title_button(*this, kCancel, N);
  WCANCEL = N;
}
void TWND::ADDEXIT2(MZINTEGER N) {
  add_title_button(*this, kExit2, N);
  WEXIT2 = N;
}

// A press outside the window, below the title strip, flashes the frame: the head and edges are
// painted in a warning colour, shown for up to two frames, then redrawn in the window's own
// colours.
void TWND::MOVE2() {
  const MZINTEGER r = WX + WW, b = WY + WH;
  if (!VIDEO123 || QMB <= 0 || QMY <= title_strip()) return;
  if (!(QMX < WX || QMX >= r || QMY < WY || QMY >= b)) return;
  if (TUTSHOWING != 0) {
    QREBOOT = REQUEST_CLOSE;
    WINSHELL_MYMOUSEFIX();
  }
  const TCOLOUR flash = VIDEO123->RGB(200, 150, 150);
  VIDEO123->BAR(WX, WY, r - 1, WY + 19, flash);
  write_caption(*this, WX + 4, VIDEO123->RGB(255, 255, 150));
  VIDEO123->LINE(WX, WY + 20, WX, b - 1, flash);
  VIDEO123->LINE(r - 1, WY + 20, r - 1, b - 1, flash);
  VIDEO123->LINE(WX, b - 1, r - 1, b - 1, flash);
  show_two_frames();
  BARFADE(nullptr, WX, WY, r - 1, WY + 19, 1, 1, HEADR1, HEADG1, HEADB1, HEADR2, HEADG2, HEADB2);
  VIDEO123->PUTPIXEL(WX + 1, WY + 1, VIDEO123->RGB(HEADR2, HEADG2, HEADB2));
  write_caption(*this, WX + 3, QWHITE);
  write_caption(*this, WX + 4, VIDEO123->RGB(225, 225, 225));
  const TCOLOUR body1 = VIDEO123->RGB(BODYR1, BODYG1, BODYB1), body2 = VIDEO123->RGB(BODYR2, BODYG2, BODYB2);
  VIDEO123->LINE(WX, WY + 20, WX, b - 1, body2);
  VIDEO123->LINE(r - 1, WY + 20, r - 1, b - 1, body1);
  VIDEO123->LINE(WX, b - 1, r - 1, b - 1, body2);
  VIDEO123->LINE(WX, WY + 20, r - 1, WY + 20, body1);
  BUTTON(1, WX, WY, r - 1, WY + 19);
  BUTTON(1, WX, WY + 20, r - 1, b - 1);
  // The flash bar painted over the title buttons, so those in use are drawn again. The old button
  // is removed first, otherwise its event would be on the level twice.
  const std::pair<MZINTEGER, void (TWND::*)(MZINTEGER)> buttons[] = {
      {WEXIT, &TWND::ADDEXIT}, {WCANCEL, &TWND::ADDCANCEL}, {WEXIT2, &TWND::ADDEXIT2}};
  for (const auto& [event, add] : buttons)
    if (event > 0) {
      QCLEARBUTTON(QBUTTONOF(event));
      (this->*add)(event);
    }
  show_two_frames();
}

void TWND::MOVE() {
  MOVE2();
  if (!VIDEO123) return;
  // A changed marker pixel means that the window's picture was overwritten, so a rebuild is
  // requested.
  if (VIDEO123->GETPIXEL(WX + 1, WY + 21) != VIDEO123->RGB(BODYR2, BODYG2, BODYB2)) SETWREBOOT();
  // The test against 0 matters because absent buttons are stored as 0 and would otherwise match an
  // idle QEVENT.
  const bool title_event = QEVENT != 0 && (QEVENT == WEXIT || QEVENT == WCANCEL || QEVENT == WEXIT2);
  // A drag starts only on a change of the mouse button, not while it is merely held, and not when
  // the press belongs to a title button.
  if (QMB == 0 || QMB == QMB0 || title_event) return;
  if (QMX < WX || QMX > WX + WW - 1 || QMY < WY || QMY > WY + 19) return;
  TIMAGE* image = VIDEO123->PRESERVE(WX, WY, WX + WW - 1, WY + WH - 1);
  const MZINTEGER t = title_strip();
  // Confines the pointer so that the window stays on screen while the grip keeps its place in the
  // title bar. A window at 100, 300 wide, gripped at 150 on an 800 screen allows 50 to 550; at 550
  // the window spans 500 to 799.
  CLIPCURSORTOWINDOW(QMX - WX, QMY - WY + t, screen_w() - (WX + WW - QMX), screen_h() - (WY + WH - QMY));
  while (QMB != 0) {
    // Wait for a movement; a release, a request or a held modifier ends the drag, also while the
    // pointer is off the window.
    do {
      QMPT = 0;
      QUELSOPROCESS();
      if (any_modifier_held() || QKEYS[VK_ESCAPE] || QREBOOT != REQUEST_NONE) QMB = 0;
    } while (QMB != 0 && ((QMX == QMX0 && QMY == QMY0) || QMX == POINTER_OFF_WINDOW));
    // The wait above ends with the pointer off the window only once the button is dropped; that
    // value is no position and must not be added to the window's.
    if (QMX == POINTER_OFF_WINDOW) break;
    const MZINTEGER x0 = WX, y0 = WY;
    WX += QMX - QMX0;
    WY += QMY - QMY0;
    WX = std::max(WX, 0);
    WY = std::max(WY, t);
    if (WX + WW > screen_w()) WX = screen_w() - WW;
    if (WY + WH > screen_h()) WY = screen_h() - WH;
    // The saved screen is untinted, so a restored strip is tinted again to match its surroundings.
    // Empty strips are skipped.
    auto restore = [&](MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2) {
      if (x1 > x2 || y1 > y2 || !_BACK) return;
      _BACK->PASTE_REGION(VIDEO123, x1, y1, x2, y2, x1, y1);
      tint_strip(x1, y1, x2, y2);
    };
    // Two strips cover what the move exposes. For a 300 by 200 window going from (100, 100) to
    // (110, 105), columns 100 to 109 are restored over rows 105 to 299, then rows 100 to 104 over
    // columns 100 to 409. A jump beyond the window's height leaves rows1 above rows2, and the row
    // strip alone does the work.
    const MZINTEGER rows1 = std::max(WY, y0), rows2 = std::min(WY, y0) + WH - 1;
    const MZINTEGER cols1 = std::min(WX, x0), cols2 = std::max(WX, x0) + WW - 1;
    if (WX > x0) restore(x0, rows1, WX - 1, rows2);
    if (WX < x0) restore(WX + WW, rows1, x0 + WW - 1, rows2);
    if (WY > y0) restore(cols1, y0, cols2, WY - 1);
    if (WY < y0) restore(cols1, WY + WH, cols2, y0 + WH - 1);
    image->PASTE(VIDEO123, WX, WY);
    // The widgets move by the distance left after clamping, so they stay in line with the picture.
    QMOVEOBJECTS(WX - x0, WY - y0);
  }
  RELEASEMOUSECLIP();
  delete image;
}

void TWND::ENDMODAL() {
  QMPT = 99;
  end_scroll_hold();
  CLEARTOOLTIP();
  ENTEREDIT(0);
  // RESTOREBACKBUFFER suppresses the restore for one closing only; it is set again straight after.
  if (RESTOREBACKBUFFER && _BACK && VIDEO123) _BACK->PASTE(VIDEO123, 0, 0);
  RESTOREBACKBUFFER = true;
  if (KEEPMODALBACKGROUND) {
    _STOREDBACK = _BACK;
  } else if (_BACK) {
    // Taken off the list before the delete, so that free_held cannot meet a freed pointer. The
    // shared image is just marked free for the next window.
    let_go(_BACK);
    if (_BACK == _BACK1)
      _BACK1USED = false;
    else
      delete _BACK;
  }
  _BACK = nullptr;
  VIDEOMYUPDATE();
  // Clears the current level, so it has to run before QINSTANCE is lowered; afterwards it would
  // remove the widgets of the window below.
  QCLEAROBJECTS();
  CLEARQSTATE();
  WINSHELL_STOPMYKEYS();
  QEVENT = 0;
  --QINSTANCE;
  RESTOREMARKERCOLOR();
}

// Draws a rectangle that travels from the XX/YY corners to the X/Y corners, erasing each step by a
// second XOR of the same shape. N divides the speed, so 0 is turned away.
void QHATCHWINDOW(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, MZINTEGER XX1, MZINTEGER YY1,
                  MZINTEGER XX2, MZINTEGER YY2, MZINTEGER N) {
  if (!VIDEO123 || N == 0) return;
  const ClipScope screen(VIDEO123, 0, 0, screen_w() - 1, screen_h() - 1);
  const TCOLOUR col = VIDEO123->RGB(200, 200, 200);
  DROPDOWNTIMER->RESTART();
  for (MZINTEGER a = 0;;) {
    // A weighted mean in seventieths: with target 200, start 60 and a = 35 it gives 100 + 30 =
    // 130.
    auto at = [a](MZINTEGER t, MZINTEGER s) { return (t * a) / 70 + ((70 - a) * s) / 70; };
    const MZINTEGER x1 = at(X1, XX1), y1 = at(Y1, YY1), x2 = at(X2, XX2), y2 = at(Y2, YY2);
    RECTANGLEXOR(x1, y1, x2, y2, col);
    VIDEOMYUPDATE();
    if (QREBOOT != REQUEST_NONE) break;
    RECTANGLEXOR(x1, y1, x2, y2, col);
    if (a == 70) break;
    // The step follows elapsed time, not the frame count. With HATCHSPEED 800 and N 16 it is 400
    // times the elapsed value, reaching 70 at 0.175; the cap makes the last rectangle land exactly
    // on the target.
    a = MZINTEGER(std::min(70.0, std::nearbyint(8.0 * HATCHSPEED * DROPDOWNTIMER->GETELAPSED() / N)));
  }
  DROPDOWNTIMER->STOP();
}

void CLIPCURSORTOWINDOW(MZINTEGER MXB1, MZINTEGER MYB1, MZINTEGER MXB2, MZINTEGER MYB2) {
  // The platform confines in client coordinates, so the window's frame needs no adding here.
  platform::confine_pointer(MXB1, MYB1, MXB2, MYB2);
}

bool answer_common_request() {
  if (QREBOOT != REQUEST_MINIMISE && QREBOOT != REQUEST_HELP) return false;
  const MZINTEGER request = QREBOOT;
  // Cleared before the call, so that code run inside it does not meet the same request again and a
  // new request raised there is kept.
  QREBOOT = REQUEST_NONE;
  if (request == 2)
    MYMINIMIZE();
  else
    HELPTIPCURRENT();
  return true;
}
