// The list box: a drop-down list of strings unfolding from a point, scrolled by its bar, the
// arrow and page keys, returning the chosen row.
#include "mz8suite/mz8override.h"
#include "platform/vkeys.h"
#include "quelso2/qlistbox.h"

#include <algorithm>
#include <cmath>

#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qfonts.h"
#include "quelso2/qframe.h"
#include "quelso2/qmenu.h"
#include "quelso2/qpresent.h"
#include "quelso2/qreset.h"
#include "quelso2/qscroll.h"
#include "quelso2/qsprites.h"
#include "quelso2/qstrlist.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwidgets.h"

// Unfolds a list over the screen, runs a modal loop and returns the chosen row counted from 1, or
// 0 when nothing was chosen, unless a responder supplies the answer instead. Rows may end in
// marker bytes that add colours or pictures; these are cut off before the text is drawn. The rows
// are painted into an image of their own and pasted inside the frame, shifted by a pixel offset
// that the scroll keys change. LISTBOXLOCATION holds the highlighted row counted from 0, is set
// before the call and is -1 again afterwards.
PrintSymbolProc PRINTSYMBOLP = nullptr;
QListBoxResponderProc QLISTBOXRESPONDERP = nullptr;

namespace {

const UnitState listbox_state(quelso2_units(), PRINTSYMBOLP, QLISTBOXRESPONDERP);

constexpr MZINTEGER kScrollEvent = 1000;  // the list's scroll bar

uint8_t byte_at(const MZSTRING& s, MZINTEGER pos) { return uint8_t(s.at1(size_t(pos))); }

enum class Marker { Plain, Eight, Colour, Image };

// The long marker is tested first because its third byte from the last is colour data that may
// happen to be 254 or 255. It fills the last 8 bytes, the others the last 4, so a row's own text
// must not have a byte of 252 or more where a marker would start.
Marker marker_of(const MZSTRING& s) {
  const MZINTEGER L = MZINTEGER(s.size());
  if (L > 7 && byte_at(s, L - 7) >= 252) return Marker::Eight;
  if (L > 3 && byte_at(s, L - 3) == 254) return Marker::Colour;
  if (L > 3 && byte_at(s, L - 3) == 255) return Marker::Image;
  return Marker::Plain;
}

// A built-in image by a number a row names: only one that exists.
TIMAGE* builtin(MZINTEGER n) { return n >= 0 && n <= QIMAGEN && n <= MAXQIMAGEN ? QIMAGE[n] : nullptr; }

// N is the number of rows in view and N2 the number in the list. The height includes a 5 pixel
// frame above and below, while content and offset are pixels of rows, not row numbers.
struct List {
  MZINTEGER X = 0, Y = 0, W = 0, H = 0, N = 0, N2 = 0, height = 0, sbw = 0;
  MZINTEGER content = 0, offset = 0;
  TSTRLIST* items = nullptr;
  TIMAGE* rows = nullptr;
  PSCROLL bar = nullptr;

  bool inside(MZINTEGER visible) const { return QMX >= X && QMX < X + W && QMY >= Y && QMY < Y + visible; }
};

// One frame and the tests that close the list while it opens.
bool close_test(const List& l, MZINTEGER visible) {
  QUELSOPROCESS();
  // A press counts only when the button was up before, so one held since the list opened does not
  // close it. While the list unfolds, the part not yet visible counts as outside.
  bool closes = QREBOOT != REQUEST_NONE || QKEY == VK_ESCAPE || (QMB != 0 && QMB0 == 0 && !l.inside(visible));
  if (QKEY == 0 && QKEY2 == SC_LEFT) {
    QEVENT = DROPDOWN_LEFT;
    closes = true;
  }
  if (QKEY == 0 && QKEY2 == SC_RIGHT) {
    QEVENT = DROPDOWN_RIGHT;
    closes = true;
  }
  return closes;
}

// Reads the last three bytes as red, green and blue, so it may be called only for rows whose
// marker carries a colour.
void swatch(TIMAGE* img, MZINTEGER y, MZINTEGER h, const MZSTRING& s) {
  const MZINTEGER L = MZINTEGER(s.size());
  UNBUTTON(1, 2, y - 1, 46, y + h - 6);
  img->BAR(3, y, 45, y + h - 7, img->RGB(byte_at(s, L - 2), byte_at(s, L - 1), byte_at(s, L)));
}

void draw_rows(List& l) {
  TIMAGE* img = l.rows;
  TFONT* font = font_of_code(LISTBOXFONT);
  const MZINTEGER F = font ? font->CHARSIZEY : 0, H = l.H;
  // The rows go into an image with its own coordinates, so the screen's pixel clip is off and
  // QVIDEO123 points at the image until the function returns.
  const OverrideScope clip(PIXELCLIP, false);
  img->CLS(img->RGB(225, 225, 225));
  const OverrideScope target(QVIDEO123, img);
  // Rows count from 1, and one more is drawn at either end for partly scrolled positions. With H
  // 20, N 5 and offset 50 the loop runs from 2 to 8: row 3 starts at -10 and row 8 at 90, both cut
  // by the image edge.
  for (MZINTEGER i = l.offset / H; i <= l.offset / H + l.N + 1; ++i) {
    if (i == 0) continue;
    const MZINTEGER t = (i - 1) * H - l.offset;
    BUTTON(1, 0, t, l.W - 11 - l.sbw, t + H - 1);
    const bool lit = i - 1 == LISTBOXLOCATION;
    if (lit) img->BAR(1, t + 1, l.W - 12 - l.sbw, t + H - 2, img->RGB(0, 0, 255));
    const TCOLOUR col = lit ? QWHITE : QBLACK;
    MZSTRING s = l.items ? l.items->GETSTR(i) : MZSTRING();
    const MZINTEGER y = t + (H - F) / 2, L = MZINTEGER(s.size());
    MZINTEGER tx = 5, ty = LISTBOXFONT == 1 ? y - 2 : y - 1;
    switch (marker_of(s)) {
      case Marker::Eight: {
        const uint8_t kind = byte_at(s, L - 7);
        if (kind <= 254) {
          const MZINTEGER n = 26 + (kind - 252);
          if (n <= SPN && SPP[n]) SPP[n]->PASTE(img, 115, y);
        }
        swatch(img, y, H, s);
        if (kind == 253) {
          // The two numbers are stored in opposite byte order: bytes 1 and 2 give 258 here but 513
          // for the icon below, where 0xAAAA stands for no icon.
          const MZINTEGER a = byte_at(s, L - 4) * 256 + byte_at(s, L - 3);
          const MZINTEGER b = byte_at(s, L - 6) + byte_at(s, L - 5) * 256;
          if (PRINTSYMBOLP) PRINTSYMBOLP(img, a, 0, -2, 49, t + (H - 14) / 2, 14, 14);
          if (b != 0xAAAA)
            if (TIMAGE* icon = builtin(b + 169)) icon->PASTE(img, 65, t + (H - 5) / 2);
        }
        s.set_length(size_t(L - 8));
        tx = 128;
        ty = y - 2;
        break;
      }
      case Marker::Colour:
        swatch(img, y, H, s);
        s.set_length(size_t(L - 4));
        tx = 50;
        ty = y - 2;
        break;
      case Marker::Image:
        if (TIMAGE* pic = builtin(byte_at(s, L - 2))) {
          pic->PASTE(img, 5, t + (H - pic->MYHEIGHT) / 2);
          tx = pic->MYWIDTH + 10;
        } else {
          tx = 10;
        }
        s.set_length(size_t(L - 4));
        ty = y - 2;
        break;
      case Marker::Plain: break;
    }
    if (font) font->WRITEIMAGE(img, tx, ty, s, col);
  }
  img->PASTE(VIDEO123, l.X + 5, l.Y + 5);
}


// The keys that move the highlight; true when it moved.
bool move_highlight(List& l, MZINTEGER total) {
  // A page step is one row less than the view, so with 8 rows in view the highlight moves by 7.
  MZINTEGER step = 0;
  switch (QKEY7) {
    case 33: step = -(l.N - 1); break;
    case 34: step = l.N - 1; break;
    case 38: step = -1; break;
    case 40: step = 1; break;
    default: return false;
  }
  // With no highlight (-1) the down key selects the first row, and the result stays within the
  // list.
  LISTBOXLOCATION = std::clamp(LISTBOXLOCATION + step, 0, std::max(0, total - 1));
  if (l.H * LISTBOXLOCATION < l.offset) l.offset = l.H * LISTBOXLOCATION;
  // The smallest offset that shows the highlighted row whole. With H 20, height 110 and location 7
  // it is 160 - 110 + 10 = 60, which puts that row last in view.
  const MZINTEGER lowest = (LISTBOXLOCATION + 1) * l.H - l.height + 10;
  if (l.offset < lowest) l.offset = lowest;
  QSCROLLREFRESH(l.bar);
  // Makes the main loop redraw the rows just as it does for the scroll bar.
  QEVENT = kScrollEvent;
  return true;
}

}  // namespace

MZINTEGER QLISTBOX(MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, MZINTEGER N, MZINTEGER TOTAL,
                   TSTRLIST* STRLIST) {
  MZINTEGER answer = 0;
  // An answer from the responder replaces the whole window, so the settings meant for one list are
  // reset here as well; otherwise they would carry over to the next one.
  if (QLISTBOXRESPONDERP && QLISTBOXRESPONDERP(STRLIST, TOTAL, answer)) {
    MENUBUTTON = 0;
    MENUBUTTONX1 = -1;
    QMENUFORCEWIDTH = 0;
    LISTBOXLOCATION = -1;
    return answer;
  }
  PBUTTON opener = open_dropdown();
  FOCUSKILLED = 0;
  List l;
  l.items = STRLIST;
  // Row positions are found by dividing by H, so it must not be zero.
  l.H = H < 1 ? 1 : H;
  // With W -1 nothing is measured: the row count comes from TOTAL and the width from
  // QMENUFORCEWIDTH, which the caller must have set. Otherwise W is a minimum that grows to the
  // widest text plus 40.
  if (W == -1) {
    l.N2 = TOTAL;
  } else {
    TFONT* font = font_of_code(LISTBOXFONT);
    const MZINTEGER count = STRLIST ? STRLIST->STRN : 0;
    for (MZINTEGER i = 1; i <= count; ++i) {
      MZSTRING s = STRLIST->GETSTR(i);
      const Marker m = marker_of(s);
      if (m == Marker::Eight) s.set_length(s.size() - 8);
      if (m == Marker::Image) s.set_length(s.size() - 4);
      if (font) W = std::max(W, font->TEXTWIDTH(s) + 40);
    }
    l.N2 = count;
  }
  l.N = std::max(0, std::min(N, l.N2));
  // The bar takes 20 pixels only when rows are left over: with 8 of 30 rows of height 20 in view,
  // the box is 170 high and the content 600.
  l.sbw = l.N < l.N2 ? 20 : 0;
  l.height = l.H * l.N + 10;
  W = std::max(W, QMENUFORCEWIDTH);
  QMENUFORCEWIDTH = 0;
  if (opener && X == -1) X = opener->X;
  if (opener && Y == -1) Y = opener->Y + opener->H;
  const MZINTEGER sw = VIDEO123->MYWIDTH, sh = VIDEO123->MYHEIGHT;
  W = std::min(W, sw);
  // Moves the box back onto the screen rather than shrinking it: 200 wide at X 500 on a 640 wide
  // screen goes to 440.
  if (X + W > sw) X = sw - W;
  if (X < 0) X = 0;
  l.height = std::min(l.height, sh);
  if (Y + l.height > sh) Y = sh - l.height;
  if (Y < 0) Y = 0;
  l.X = X;
  l.Y = Y;
  l.W = W;
  InstanceScope level = open_dropdown_level();

  TIMAGE* saved = VIDEO123->PRESERVE(l.X, l.Y, l.X + l.W - 1, l.Y + l.height - 1);
  TIMAGE* panel = new TIMAGE(l.W, l.height);
  panel->CLS(panel->RGB(210, 210, 210));
  MZINTEGER result = 0;
  bool closed = false;
  if (DROPDOWNTIMER) DROPDOWNTIMER->RESTART();
  for (MZINTEGER a = 0; a < 70;) {
    // The part still hidden. The progress a runs to 70 by elapsed time, not by frames; at 35 a
    // panel 170 high has 85 rows hidden and shows its lower half, so it slides down from the top
    // edge.
    const MZINTEGER b = (70 - a) * l.height / 70;
    panel->PASTE_REGION(VIDEO123, 0, b, l.W - 1, l.height - 1, l.X, l.Y);
    if (b < l.height) VIDEO123->BOX(l.X, l.Y, l.X + l.W - 1, l.Y + l.height - b - 1, MENUBORDERDARKCOLOUR);
    if (close_test(l, l.height - b)) {
      closed = true;
      break;
    }
    a = MZINTEGER(std::nearbyint((DROPDOWNTIMER ? DROPDOWNTIMER->GETELAPSED() : 1.0) * MENUSPEED));
  }
  panel->PASTE(VIDEO123, l.X, l.Y);
  VIDEO123->BOX(l.X, l.Y, l.X + l.W - 1, l.Y + l.height - 1, MENUBORDERDARKCOLOUR);
  delete panel;
  if (!closed && !close_test(l, l.height)) {
    BUTTON(1, l.X + 1, l.Y + 1, l.X + l.W - 3, l.Y + l.height - 3);
    UNBUTTON(1, l.X + 4, l.Y + 4, l.X + l.W - 5, l.Y + l.height - 5);
    l.rows = new TIMAGE(std::max(0, l.W - 10 - l.sbw), std::max(0, l.height - 10));
    l.content = l.H * l.N2;
    if (l.sbw > 0) {
      // Opens with the highlighted row at the top; location 4 with rows of 20 gives 80, and -1
      // counts as the first row.
      l.offset = std::max(0, LISTBOXLOCATION) * l.H;
      l.bar = QSCROLL(kScrollEvent, 1, l.X + l.W - 5 - 20, l.Y + 5, 20, l.height - 10, 0, l.H * l.N, l.content, l.offset);
      l.bar->MOVEMENT = l.H;
      l.bar->PAUSE = 250;
      l.bar->PAUSE2 = 50;
      QSCROLLREFRESH(l.bar);
    }
    draw_rows(l);
    for (;;) {
      QMPT = 0;
      UPDATEQUELSO();
      // This corner was drawn in MENUBORDERDARKCOLOUR, so black there is taken to mean that the
      // screen was wiped. The test relies on that colour not being black.
      if (VIDEO123->GETPIXEL(l.X, l.Y) == VIDEO123->RGBDIRECT(VIDEO123->RGB(0, 0, 0))) SETWREBOOT();
      if (QREBOOT != REQUEST_NONE || FOCUSKILLED > 0) break;
      if (QEVENT == DROPDOWN_ESC) {
        QEVENT = 0;
        break;
      }
      if (key_newly_pressed(VK_MENU)) {
        DONTOPENMENU = true;
        break;
      }
      if (key_newly_pressed(VK_CONTROL) || key_newly_pressed(VK_SHIFT)) break;
      if (QKEY5 >= 91 && QKEY5 <= 95) {
        QKEY5 = 0;
        break;
      }
      if (QKEY7 == VK_RETURN && LISTBOXLOCATION >= 0) {
        result = LISTBOXLOCATION + 1;
        break;
      }
      move_highlight(l, TOTAL);
      if (QEVENT == kScrollEvent) draw_rows(l);
      if (QMB == MOUSE_LEFTBUTTON && QMB0 == 0) {
        if (!(QMX >= l.X && QMX < l.X + l.W && QMY >= l.Y && QMY < l.Y + l.height)) break;
        const MZINTEGER rx1 = l.X + 5, rx2 = l.X + l.W - 5 - l.sbw, ry1 = l.Y + 5, ry2 = l.Y + l.height - 5;
        if (QMX >= rx1 && QMX < rx2 && QMY >= ry1 && QMY < ry2) {
          // From pixel to row: with Y 100, offset 30 and H 20, a press at 150 gives 75 / 20 + 1 =
          // 4, the row drawn from 135 to 154.
          const MZINTEGER r = (QMY - l.Y - 5 + l.offset) / l.H + 1;
          uint8_t released = 0;
          {
            // The pressed row's bevel stays inside the rows' area (the corners are read only while it is on).
            const OverrideScope rows_clip(PIXELCLIP2, true);
            PIXELCLIP2X = rx1;
            PIXELCLIP2Y = ry1;
            PIXELCLIP2X2 = rx2 - 1;
            PIXELCLIP2Y2 = ry2 - 1;
            released = PRESSBUTTON(1, rx1, ry1 + (r - 1) * l.H - l.offset, l.X + l.W - 6 - l.sbw,
                                   ry1 + r * l.H - 1 - l.offset);
          }
          // The upper bound rejects a press below the last row. When no row is taken the list
          // stays open, and the rows are redrawn to remove the pressed look.
          if (released == 1 && r >= 1 && r <= l.N2) {
            result = r;
            break;
          }
          draw_rows(l);
        }
      }
    }
  }
  // Also reached when the list was closed while unfolding; l.rows is then still null, which delete
  // accepts. The objects are cleared before the level is left, so that this happens at the list's
  // own level.
  saved->PASTE(VIDEO123, l.X, l.Y);
  VIDEOMYUPDATE();
  QCLEAROBJECTS();
  level.leave();
  delete saved;
  delete l.rows;
  close_dropdown(opener);
  LISTBOXLOCATION = -1;
  return result;
}
