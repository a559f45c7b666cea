// Tooltips: the pale yellow box that unrolls 20 pixels below a pointer resting over a button
// with a tooltip text, and is taken away again when the pointer moves or a key or button is
// pressed.
#include "quelso2/qtooltip.h"

#include <algorithm>
#include <cmath>

#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbevel.h"
#include "quelso2/qfonts.h"
#include "quelso2/qreset.h"
#include "quelso2/qupdate.h"
#include "quelso2/quelso2.h"

MZINTEGER TOOLTIPS = 1;
MZINTEGER TTIPFONT = 99;
double TTIPTIMER = 0, TTIPTIMER0 = 0;
MZINTEGER TTIPX0 = 0, TTIPY0 = 0, TTIPX00 = 0, TTIPY00 = 0;
MZINTEGER TTIPX = 0, TTIPY = 0, TTIPX2 = 0, TTIPY2 = 0;
TIMAGE* TTIPREDRAWIMAGE = nullptr;
MZINTEGER TTIPREDRAW = 0;

namespace {

const UnitReset tooltip_teardown(quelso2_units(), free_tooltip_background);
const UnitState tooltip_state(quelso2_units(), TOOLTIPS, TTIPFONT, TTIPTIMER, TTIPTIMER0, TTIPX0, TTIPY0, TTIPX00,
                              TTIPY00, TTIPX, TTIPY, TTIPX2, TTIPY2, TTIPREDRAWIMAGE, TTIPREDRAW);

constexpr double kRestart = 3600;
constexpr uint8_t kNoKey = 255;

TFONT* tip_font() {
  if (TTIPFONT == 0) return RAWFONT1;
  if (TTIPFONT == 1) return F1;
  if (TTIPFONT >= 2 && TTIPFONT <= MAXTTF) return TTF[TTIPFONT];
  return nullptr;
}

MZINTEGER text_offset() {
  if (TTIPFONT == 0) return 4;
  if (TTIPFONT == 1) return 3;
  if (TTIPFONT == 99) return 4;
  return 5;
}

void place_box(TFONT* font) {
  const MZINTEGER tw = TTIPFONT == 0 ? MZINTEGER(TTIPSTR.size()) * font->CHARSIZEX : font->TEXTWIDTH(TTIPSTR);
  const MZINTEGER th = TTIPFONT == 0 ? font->CHARSIZEY : font->TEXTHEIGHT(TTIPSTR);
  const MZINTEGER sw = VIDEO123->MYWIDTH, sh = VIDEO123->MYHEIGHT;
  TTIPX = std::max<MZINTEGER>(QMX - tw / 2, 0);
  if (TTIPX + tw > sw - 9) TTIPX = (sw - 9) - tw;
  TTIPX2 = TTIPX + tw + 8;
  TTIPY = QMY + 20;
  TTIPY2 = TTIPY + th + 8;
  if (TTIPY2 >= sh) {
    TTIPY = sh - (TTIPY2 - TTIPY) - 1;
    TTIPY2 = sh - 1;
  }
  if (TTIPX < 0) TTIPX = 0;
  // A background still waiting (tooltips were off when its rest broke) is not put back over
  // the new place; it is only freed.
  MZFREECLASS(TTIPREDRAWIMAGE);
  TTIPREDRAWIMAGE = VIDEO123->PRESERVE(TTIPX, TTIPY, TTIPX2, TTIPY2);
  TTIPREDRAW = 1;
}

void box(MZINTEGER bottom) {
  VIDEO123->BAR(TTIPX, TTIPY, TTIPX2, bottom, VIDEO123->RGB(250, 250, 180));
  UNBUTTON(1, TTIPX, TTIPY, TTIPX2, bottom);
}

}  // namespace

void DOTOOLTIP() {
  const bool held = QMB != 0;
  const bool typed = QKEY != kNoKey;
  if (QMX != TTIPX0 || QMY != TTIPY0 || held || TTIPTIMER >= kRestart || typed ||
      (QMX == TTIPX00 && QMY == TTIPY00)) {
    TTIPX0 = QMX;
    TTIPY0 = QMY;
    TTIPTIMER = 0;
    if (TTIPTIMERTIME) TTIPTIMERTIME->RESTART();
  } else {
    TTIPTIMER0 = TTIPTIMER;
    if (TTIPTIMERTIME) {
      TTIPTIMER += TTIPTIMERTIME->GETELAPSED();
      TTIPTIMERTIME->RESTART();
    }
  }
  if (held || typed || any_modifier_held()) {
    TTIPX00 = QMX;
    TTIPY00 = QMY;
  }
  TFONT* font = tip_font();
  if (TOOLTIPS == 1 && !TTIPSTR.empty() && font && VIDEO123) {
    if (TTIPTIMER0 < TTIP_PLACE && TTIP_PLACE <= TTIPTIMER && TTIPTIMER < TTIP_UNROLL) place_box(font);
    // The box is drawn only over a saved background, so that it can always be taken away.
    if (TTIPREDRAW == 1) {
      if (TTIPTIMER0 < 177.0 / 255 && TTIP_UNROLL <= TTIPTIMER && TTIPTIMER < TTIP_COMPLETE) {
        const MZINTEGER k = MZINTEGER(std::nearbyint(85 * (TTIPTIMER - 150.0 / 255)));
        box(TTIPY + (k * (TTIPY2 - TTIPY)) / 10);
      }
      if (TTIPTIMER >= TTIP_COMPLETE) {
        box(TTIPY2);
        font->WRITEIMAGE(VIDEO123, TTIPX + 4, TTIPY + text_offset(), TTIPSTR, QBLACK);
      }
    }
  }
  DOTOOLTIP2();
}

void CLEARTOOLTIP() {
  TTIPX0 = TTIPX00 = QMX;
  TTIPY0 = TTIPY00 = QMY;
  TTIPTIMER = 0;
  TTIPTIMER0 = 0;
  if (TTIPTIMERTIME) TTIPTIMERTIME->RESTART();
  DOTOOLTIP2();
}

void DOTOOLTIP2() {
  if (TOOLTIPS != 1 || TTIPTIMER != 0 || TTIPREDRAW != 1) return;
  if (TTIPREDRAWIMAGE && VIDEO123) TTIPREDRAWIMAGE->PASTE(VIDEO123, TTIPX, TTIPY);
  MZFREECLASS(TTIPREDRAWIMAGE);
  TTIPREDRAW = 0;
}

void free_tooltip_background() {
  MZFREECLASS(TTIPREDRAWIMAGE);
  TTIPREDRAW = 0;
}
