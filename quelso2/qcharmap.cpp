// The character map: a modal window with the 256 characters of an edit field's font in a
// scrollable grid, clicked into an output field whose text goes back to the edit field; and
// the masked recolouring that highlights its chosen cell.
#include "mz8suite/mz8override.h"
#include "quelso2/qcharmap.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/mzround.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qedit.h"
#include "quelso2/qfonts.h"
#include "quelso2/qgditext.h"
#include "quelso2/qrecover.h"
#include "quelso2/qreset.h"
#include "quelso2/qscroll.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qplacement.h"
#include "quelso2/qwindow.h"

QTextChangeProc TEXTCHANGEP = nullptr;
MZINTEGER TOOLSTITCH = 0;

namespace {

const UnitState charmap_state(quelso2_units(), TEXTCHANGEP, TOOLSTITCH);

constexpr double FRATIO = 1.1;
constexpr MZINTEGER EV_SCROLL = 66, EV_CLOSE = 997, EV_CROSS = 998;

// The nearest integer, a product ending in exactly .5 going up.

// The TFONT behind a selector other than -1.
TFONT* font_of_selector(MZINTEGER EFONT) {
  switch (EFONT) {
    case 0: return RAWFONT1;
    case 1:
    case 2:
    case 4: return font_of_code(EFONT);
    default: return EFONT >= 1 && EFONT <= MAXTTF ? TTF[EFONT] : nullptr;
  }
}

MZSTRING one_char(MZINTEGER code) { return MZSTRING(std::string(1, char(uint8_t(code)))); }

}  // namespace

CharMapGrid charmap_grid(MZINTEGER WW, MZINTEGER WH, MZINTEGER TEXTW, MZINTEGER TEXTH) {
  CharMapGrid g;
  g.VW = WW - 60;
  g.VH = WH - 130;
  g.CW = std::max<MZINTEGER>(1, round_half_up_to_int(TEXTW * FRATIO));
  g.CH = std::max<MZINTEGER>(1, round_half_up_to_int(TEXTH * FRATIO));
  // A cell wider than the view still gets a column of its own, clipped at the view's edge.
  g.PERROW = std::max<MZINTEGER>(1, g.VW / g.CW);
  g.ROWS = 255 / g.PERROW + 1;
  g.IH = std::max(g.CH * g.ROWS + 1, g.VH);
  return g;
}

MZINTEGER charmap_code_at(const CharMapGrid& G, MZINTEGER PX, MZINTEGER PY, MZINTEGER ISCR) {
  if (PX < 0 || PY < 0 || PX >= G.VW || PY >= G.VH) return -1;
  const MZINTEGER col = PX / G.CW;
  // The strip right of the last column belongs to no cell.
  if (col >= G.PERROW) return -1;
  const MZINTEGER code = col + ((PY + ISCR) / G.CH) * G.PERROW;
  return code <= 255 ? code : -1;
}

void charmap_measure(MZINTEGER EFONT, MZINTEGER& TEXTW, MZINTEGER& TEXTH) {
  TEXTW = TEXTH = 8;
  TFONT* f = EFONT == -1 ? nullptr : font_of_selector(EFONT);
  for (MZINTEGER a = 0; a <= 255; ++a) {
    const MZSTRING ch = one_char(a);
    MZINTEGER w = 0, h = 0;
    if (EFONT == -1) {
      GETTEXTSIZE(w, h, TTFONTCURRENT, ch);
    } else if (f) {
      w = f->TEXTWIDTH(ch);
      h = f->TEXTHEIGHT(ch);
    }
    TEXTW = std::max(TEXTW, w + 2);
    TEXTH = std::max(TEXTH, h + 2);
  }
}

void MASKPIXELS(TIMAGE* DST, MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, uint32_t MASK, uint32_t COL) {
  if (!DST) return;
  MZINTEGER cx1, cy1, cx2, cy2;
  DST->GETCLIPREGION(cx1, cy1, cx2, cy2);
  for (MZINTEGER y = std::max(Y1, cy1); y <= std::min(Y2, cy2); ++y)
    for (MZINTEGER x = std::max(X1, cx1); x <= std::min(X2, cx2); ++x)
      if (DST->GETPIXEL(x, y) != MASK) DST->PUTPIXEL(x, y, COL);
}

namespace {

// One opening of the map: its window, output field, grid image and scroll position.
class CharacterMap {
 public:
  CharacterMap(const MZSTRING& title, TEDIT* e) : e_(e), efont_(e->EFONT), out_(e->S ? *e->S : MZSTRING()) {
    SETHATCHTOMOUSECURSOR();
    const MZINTEGER sw = VIDEO123->MYWIDTH, sh = VIDEO123->MYHEIGHT;
    wnd_.INIT(-1, -1, std::max<MZINTEGER>(640, 3 * sw / 4), std::max<MZINTEGER>(460, 3 * sh / 4), title);
  }
  ~CharacterMap() { MZFREECLASS(map_); }

  MZINTEGER run() {
    build();
    for (;;) {
      PEDIT was = EACTIVE;
      const MZINTEGER loc = ELOCATION, loc2 = ELOCATION2;
      QMPT = 0;
      UPDATEQUELSO();
      wnd_.MOVE();
      switch (QREBOOT) {
        case REQUEST_DESKTOP:
        case REQUEST_WINDOW: QEVENT = EV_CROSS; break;
        case REQUEST_CLOSE:
          QREBOOT = REQUEST_NONE;
          QEVENT = EV_CROSS;
          break;
        case REQUEST_REDRAW:
          QREBOOT = REQUEST_NONE;
          MZFREECLASS(map_);
          KEEPMODALBACKGROUND = true;
          wnd_.ENDMODAL();
          HATCHX1 = -1;
          build();
          continue;
        default: answer_common_request(); break;
      }
      // A click on the grid ends the output field's editing: it gets its caret back.
      if (!EACTIVE && was && output_) {
        QEDITACTIVATE(output_);
        ELOCATION = loc;
        ELOCATION2 = loc2;
        QEDITREFRESH(output_);
      }
      const bool press = QMB == MOUSE_LEFTBUTTON && QMB0 == 0;
      if (QEVENT == 0 && QEDITEVENT == 0 && !press) continue;
      if (QEVENT == EV_SCROLL) show_grid(false);
      if (QEVENT == EV_CLOSE || QEVENT == EV_CROSS) {
        if (e_->S) *e_->S = out_;
        MZFREECLASS(map_);
        wnd_.ENDMODAL();
        return 0;
      }
      if (press) click();
    }
  }

 private:
  void build() {
    wnd_.DOMODAL();
    QCOLOR = QBLACK;
    wnd_.ADDEXIT(EV_CROSS);
    iscr_ = 0;
    const MZINTEGER WX = wnd_.WX, WY = wnd_.WY, WW = wnd_.WW, WH = wnd_.WH;
    if (TTF[95]) TTF[95]->WRITEIMAGE(VIDEO123, WX + 20, WY + WH - 68, "Output:", QBLACK);
    {
      const OverrideScope font(EDITFONT, efont_);
      if (efont_ == -1)
        QSETEDITCOLOR(QWHITE, QBLACK, 0, QYELLOW);
      else
        QSETEDITCOLOR(QBLACK, QWHITE, QWHITE, VIDEO123->RGB(130, 130, 30));
      // The output holds the field's text: a password's is masked there too.
      output_ = QEDIT(78, 1, WX + 70, WY + WH - 71, WW - 185, 40, out_, e_->LEN, e_->PASSWORD);
    }
    QBUTTON(EV_CLOSE, 1, WX + WW - 101, WY + WH - 41, 80, 20, "&Close");
    {
      const OverrideScope tool(TOOLSTITCH, 0);
      // The text font limited for the grid only.
      const OverrideScope text_w(SELECTTEXTWIDTH), text_h(SELECTTEXTHEIGHT);
      if (efont_ == -1) limit_text_font();
      MZINTEGER tw = 8, th = 8;
      charmap_measure(efont_, tw, th);
      grid_ = charmap_grid(WW, WH, tw, th);
      map_ = new TIMAGE(grid_.VW, grid_.IH);
      map_->CLS(QWHITE);
      if (PSCROLL old = QSCROLLOF(EV_SCROLL)) QCLEARSCROLL(old);
      ih_ = grid_.IH;
      if (PSCROLL s = QSCROLL(EV_SCROLL, 1, WX + WW - 40, WY + grid_.VY, 20, grid_.VH, 0, grid_.VH, ih_, iscr_)) {
        s->KEY1 = 38;
        s->KEY2 = 40;
        s->PGUPKEY = 33;
        s->PGDNKEY = 34;
        s->PAUSE = 250;
        s->PAUSE2 = 50;
      }
      UNBUTTON(1, WX + grid_.VX - 1, WY + grid_.VY - 1, WX + grid_.VX + grid_.VW, WY + grid_.VY + grid_.VH);
      draw_cells();
    }
    if (efont_ == -1 && TEXTCHANGEP) TEXTCHANGEP();
    show_grid(true);
  }

  // The system text font at most a 36th of the screen's width either way while the grid is made.
  void limit_text_font() {
    const double max_size = VIDEO123->MYWIDTH / 36;
    double scale = 1;
    if (SELECTTEXTWIDTH > max_size) scale = SELECTTEXTWIDTH / max_size;
    if (SELECTTEXTHEIGHT > max_size && SELECTTEXTHEIGHT / max_size > scale) scale = SELECTTEXTHEIGHT / max_size;
    if (scale > 1) {
      SELECTTEXTWIDTH = round_to_int(SELECTTEXTWIDTH / scale);
      SELECTTEXTHEIGHT = round_to_int(SELECTTEXTHEIGHT / scale);
    }
    if (TEXTCHANGEP) TEXTCHANGEP();
  }

  void draw_cells() {
    const TCOLOUR grey = map_->RGB(100, 100, 100);
    TFONT* f = efont_ == -1 ? nullptr : font_of_selector(efont_);
    const MZINTEGER CW = grid_.CW, CH = grid_.CH;
    for (MZINTEGER a = 0; a <= 255; ++a) {
      const MZINTEGER c = a % grid_.PERROW, r = a / grid_.PERROW;
      const MZINTEGER x1 = CW * c, y1 = CH * r, x2 = CW * (c + 1), y2 = CH * (r + 1);
      map_->HLINE(x1, y1, x2, grey);
      map_->HLINE(x1, y2, x2, grey);
      map_->VLINE(x1, y1, y2, grey);
      map_->VLINE(x2, y1, y2, grey);
      const MZSTRING ch = one_char(a);
      if (efont_ == -1)
        WRITEMYIMAGECENTER(TTFONTCURRENT, map_, x1 + 1, y1 + 1, x2 - 2, y2 - 2, ch, QBLACK);
      else if (f)
        f->WRITEIMAGE(map_, x1 + 2, y1 + 2, ch, QBLACK);
    }
  }

  // The grid's view in the window as the clip, for one drawing.
  ClipScope view_clip() const {
    return ClipScope(VIDEO123, wnd_.WX + grid_.VX, wnd_.WY + grid_.VY, wnd_.WX + grid_.VX + grid_.VW - 1,
                     wnd_.WY + grid_.VY + grid_.VH - 1);
  }

  void show_grid(bool highlight) {
    if (!map_) return;
    {
      const ClipScope view = view_clip();
      map_->PASTE(VIDEO123, wnd_.WX + grid_.VX, wnd_.WY + grid_.VY - iscr_);
    }
    if (highlight) highlight_at();
  }

  void highlight_at() {
    if (at_ < 0 || at_ > 255) return;
    const MZINTEGER c = at_ % grid_.PERROW, r = at_ / grid_.PERROW;
    const MZINTEGER x = wnd_.WX + grid_.VX, y = wnd_.WY + grid_.VY - iscr_;
    const ClipScope view = view_clip();
    MASKPIXELS(VIDEO123, x + grid_.CW * c + 1, y + grid_.CH * r + 1, x + grid_.CW * (c + 1) + 1,
               y + grid_.CH * (r + 1) + 1, QBLACK, VIDEO123->RGB(150, 150, 250));
  }

  void click() {
    const MZINTEGER code = charmap_code_at(grid_, QMX - wnd_.WX - grid_.VX, QMY - wnd_.WY - grid_.VY, iscr_);
    if (code < 0) return;
    at_ = code;
    show_grid(true);
    if (EACTIVE) {
      EDITKEY(char(uint8_t(code)));
    } else if (MZINTEGER(out_.size()) < e_->LEN) {
      out_ = out_ + one_char(code);
      QEDITREFRESH(output_);
    }
  }

  TEDIT* e_;
  MZINTEGER efont_;
  MZSTRING out_;
  TWND wnd_;
  PEDIT output_ = nullptr;
  TIMAGE* map_ = nullptr;
  CharMapGrid grid_;
  MZINTEGER iscr_ = 0, ih_ = 0;
  MZINTEGER at_ = -1;  // no cell is highlighted until one is clicked
};

}  // namespace

MZINTEGER CHARACTERMAP(const MZSTRING& TITLE, TEDIT* E) {
  if (!E || !VIDEO123) return 0;
  CharacterMap map(TITLE, E);
  return map.run();
}
