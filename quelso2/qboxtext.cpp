// Boxed text and info buttons: a line of text with small images clipped into a rectangle, the
// colour-information button and the font-name drop-down field.
#include "quelso2/qboxtext.h"

#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qcolour.h"
#include "quelso2/qfonts.h"
#include "quelso2/qmenu.h"
#include "quelso2/qsprites.h"
#include "quelso2/quelso2.h"

namespace {

// The image of a table slot when the slot is in range and filled; nil otherwise.
TIMAGE* image_at(TIMAGE* const* TABLE, MZINTEGER COUNT, MZINTEGER N) {
  return N >= 1 && N <= COUNT ? TABLE[N] : nullptr;
}

// Pastes IMG vertically centred at the text offset and moves the offset past it.
void paste_before_text(TIMAGE* IMG, MZINTEGER X, MZINTEGER Y, MZINTEGER H, MZINTEGER& DX) {
  if (!IMG) return;
  IMG->PASTE(VIDEO123, X + DX - 1, Y + (H - IMG->MYHEIGHT) / 2);
  DX += IMG->MYWIDTH + 4;
}

void replace_button(MZINTEGER EVENT) {
  if (PBUTTON old = QBUTTONOF(EVENT)) QCLEARBUTTON(old);
}

}  // namespace

void DISPLAYINSIDE2(TFONT* FONT, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, const MZSTRING& STR,
                    MZINTEGER JM, MZINTEGER, MZINTEGER JO) {
  if (!VIDEO123) return;
  const ClipScope box(VIDEO123, X, Y, X + W - 1, Y + H - 1);
  MZINTEGER dx = 5;
  // Only images that exist are pasted: the menu table is filled only while a menu is made.
  paste_before_text(image_at(QIMAGE, QIMAGEN < MAXQIMAGEN ? QIMAGEN : MAXQIMAGEN, JM), X, Y, H, dx);
  paste_before_text(image_at(SP2P, MAXSP2P, JO), X, Y, H, dx);
  if (FONT) FONT->WRITEIMAGE(VIDEO123, X + dx, Y + H / 2 - 5, STR, VIDEO123->RGB(0, 0, 0));
}

void DISPLAYINSIDE(MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, const MZSTRING& STR, MZINTEGER JM,
                   MZINTEGER JN, MZINTEGER JO) {
  DISPLAYINSIDE2(TTF[100], X, Y, W, H, STR, JM, JN, JO);
}

void DRAWREALCOLORINFO(MZINTEGER EVENT, MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, MZINTEGER COL,
                       const MZSTRING& TEXT, const MZSTRING& KEYS) {
  if (!VIDEO123) return;
  BARFADE(VIDEO123, X, Y, X + W, Y + H, 1, 1, 170, 170, 170, 180, 180, 180);
  // Drawn again at its place, the button replaces its older self: a second button of the same
  // event would be reported as a programming error.
  replace_button(EVENT);
  QBUTTON(EVENT, 1, X, Y, W, H, KEYS);
  UNBUTTONWH(1, X + 3, Y + 3, W / 3, H - 6);
  VIDEO123->BAR(X + 4, Y + 4, X + W / 3 + 1, Y + H - 5, TCOLOUR(REALTOVIDEO(COL)));
  DISPLAYINSIDE(X + W / 3 + 6, Y, W - (W / 3 + 6), H, TEXT, 0, 0, 0);
}

void DRAWFONTNAME(const MZSTRING& TTNAME, const MZSTRING& STR, MZINTEGER X, MZINTEGER Y, MZINTEGER W,
                  MZINTEGER H) {
  if (!VIDEO123) return;
  VIDEO123->BAR(X, Y, X + W, Y + H, DESKTOPCOLOR);
  DISPLAYINSIDE(X, Y, W - H + 2, H, TTNAME, 0, 0, 0);
  BUTTONWH(1, X, Y, W, H);
  replace_button(FONT_NAME_EVENT);
  if (PBUTTON b = QBUTTON(FONT_NAME_EVENT, 0, X, Y, W, H, STR)) b->BTYPE = BTYPE_PRESS;
  BUTTONWH(1, X + W - H + 2, Y + 2, H - 4, H - 4);
  if (TIMAGE* arrow = image_at(QIMAGE, QIMAGEN < MAXQIMAGEN ? QIMAGEN : MAXQIMAGEN, 54))
    arrow->PASTE(VIDEO123, X + W - 10 - arrow->MYWIDTH / 2, Y + 10 - arrow->MYHEIGHT / 2);
  UNBUTTONWH(1, X + 1, Y + 1, W - 2, H - 2);
}
