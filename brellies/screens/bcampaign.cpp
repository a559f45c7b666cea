// The campaign board of the level menu: four cells of campaign levels with their thumbnails,
// victories and locked look, scrolled by the board position.
#include "brellies/screens/bcampaign.h"

#include <algorithm>

#include "brellies/core/bdatapaths.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/files/bplayer.h"
#include "brellies/core/breset.h"
#include "mz8suite/convert.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qfonts.h"
#include "quelso2/qimgload.h"
#include "quelso2/quelso2.h"

// Draws four level cells of the campaign board into VIDEO123, each with a button whose event is
// the level number. SCRN is the scroll position: cell A shows level SCRN + A, so position 0 shows
// levels 1 to 4. DRAWCAMPAIGN repaints the background, drops the old level buttons and then draws
// the cells. ENTRYFEE and LEVELCOMPLETE are indexed with the resulting level unchecked, so SCRN
// has to be in range first, which clamp_board_position sees to.
MZINTEGER SCRSIZ = 4, SCRM = 50;

namespace {

const UnitState campaign_state(brellies_units(), SCRSIZ, SCRM);

constexpr MZINTEGER kCellLeft = 20, kCellWidth = 330, kCellHeight = 78, kTextLeft = 125;

void write(TFONT* font, MZINTEGER x, MZINTEGER y, const MZSTRING& text, TCOLOUR colour) {
  if (font) font->WRITEIMAGE(VIDEO123, x, y, text, colour);
}

void draw_cell(MZINTEGER A) {
  // Tops run 145, 223, 301, 379, starting at the top of the background strip DRAWCAMPAIGN
  // restores.
  const MZINTEGER N = SCRN + A, top = kCellHeight * A + 67;
  const bool attained = ENTRYFEE[N] <= SCORE2;
  QBUTTON(N, attained ? 2 : 1, kCellLeft, top, kCellWidth, kCellHeight, "");
  auto rgb = [attained](uint8_t r, uint8_t g, uint8_t b) {
    // The pale look of a level not attained: 70 lighter in every channel.
    return attained ? VIDEO123->RGB(r, g, b) : VIDEO123->RGB(uint8_t(r + 70), uint8_t(g + 70), uint8_t(b + 70));
  };
  write(TTF[15], kTextLeft, top + 4, "LEVEL " + I2S(int64_t(N)), rgb(40, 40, 90));
  const MZINTEGER wins = LEVELCOMPLETE[N];
  if (wins >= 1)
    write(TTF[18], kTextLeft, top + 56, I2S(int64_t(wins)) + (wins == 1 ? " VICTORY" : " VICTORIES"), rgb(90, 40, 40));
  else
    write(TTF[18], kTextLeft, top + 56, "NOT WON", rgb(40, 90, 40));
  TIMAGE* thumb = load_screen_picture(MAINDIR + thumbnails_folder() + thumbnail_file(N));
  // Without a picture the cell keeps its button and texts.
  if (!thumb) return;
  if (!attained) thumb->TINT(0, 0, thumb->MYWIDTH - 1, thumb->MYHEIGHT - 1, DESKTOPCOLOR, 100);
  UNBUTTONWH(1, kCellLeft + 2, top + 2, thumb->MYWIDTH + 2, thumb->MYHEIGHT + 2);
  thumb->PASTE(VIDEO123, kCellLeft + 3, top + 3);
  delete thumb;
}

}  // namespace

// The inner max keeps the upper bound from falling below 0, which std::clamp requires; with 50 and
// 4 the range is 0 to 46.
void clamp_board_position() { SCRN = std::clamp(SCRN, MZINTEGER(0), std::max(MZINTEGER(0), SCRM - SCRSIZ)); }

void DRAWCAMPAIGN() {
  const ButtonStyleScope style;
  BUTTONFONT = 100;
  if (VID) VID->PASTE_REGION(VIDEO123, 20, 145, 349, 459, 20, 145);
  // The last drawing may have been at another position, so the buttons of all levels go.
  for (MZINTEGER e = 1; e <= CAMPAIGNLEVELS; ++e) QCLEARBUTTON(QBUTTONOF(e));
  for (MZINTEGER A = 1; A <= 4; ++A) draw_cell(A);
}
