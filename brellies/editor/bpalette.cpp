// The level editor's tile palette: the three kind boxes and their drop-down palettes of sprites.
#include "brellies/editor/bpalette.h"

#include <cmath>

#include "brellies/editor/beditor.h"
#include "brellies/files/bsprites.h"
#include "brellies/core/bpickupkinds.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/core/btilekinds.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "platform/vkeys.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qfonts.h"
#include "quelso2/qframe.h"
#include "quelso2/qmenu.h"
#include "quelso2/qpresent.h"
#include "quelso2/qupdate.h"
#include "quelso2/quelso2.h"
#include "quelso2/qwidgets.h"

namespace {

constexpr MZINTEGER kItemW = 42, kColumnPitch = 48, kUnrollSteps = 70;

bool layer_edited(MZINTEGER WHICH) {
  switch (WHICH) {
    case kind_box_event(BOX_OBSTACLES): return EDITOBSTACLES != 0;
    case kind_box_event(BOX_PICKUPS): return EDITPICKUPS != 0;
    case kind_box_event(BOX_SHIPS): return EDITSHIPS != 0;
    default: return false;
  }
}

const char* box_caption(MZINTEGER WHICH) {
  switch (WHICH) {
    case kind_box_event(BOX_OBSTACLES): return "Select Obstacle:";
    case kind_box_event(BOX_PICKUPS): return "Select Pickup:";
    default: return "Select Ship:";
  }
}

// A table's palette: each placed row's kind at its column and row.
template <class Row, size_t N>
std::vector<std::vector<MZINTEGER>> columns_of(const Row (&rows)[N]) {
  std::vector<std::vector<MZINTEGER>> columns;
  for (const Row& t : rows) {
    if (t.palette.column < 0) continue;
    const size_t c = size_t(t.palette.column), r = size_t(t.palette.row);
    if (columns.size() <= c) columns.resize(c + 1);
    if (columns[c].size() <= r) columns[c].resize(r + 1);
    columns[c][r] = t.kind;
  }
  return columns;
}

bool in_palette(const std::vector<std::vector<MZINTEGER>>& columns, MZINTEGER kind) {
  for (const auto& column : columns)
    for (MZINTEGER k : column)
      if (k == kind) return true;
  return false;
}

}  // namespace

const std::vector<std::vector<MZINTEGER>>& palette_columns(MZINTEGER WHICH) {
  static const std::vector<std::vector<MZINTEGER>> obstacles = columns_of(kTileKinds);
  static const std::vector<std::vector<MZINTEGER>> pickups = columns_of(kPickupKinds);
  static const std::vector<std::vector<MZINTEGER>> ships = columns_of(kShipKinds);
  return WHICH == BOX_OBSTACLES ? obstacles : WHICH == BOX_PICKUPS ? pickups : ships;
}

PaletteGeometry palette_geometry(MZINTEGER WHICH, MZINTEGER BOXX, MZINTEGER BOXY) {
  PaletteGeometry g;
  switch (WHICH) {
    case BOX_OBSTACLES:
      g.W = 2 * MENUBORDER + 244;
      g.H = 2 * MENUBORDER + 256;
      g.item_h = 22;
      g.pitch = 28;
      break;
    case BOX_PICKUPS:
      g.W = 190;
      g.H = 2 * MENUBORDER + 270;
      g.item_h = 32;
      g.pitch = 38;
      g.centred = true;
      break;
    default:
      g.W = 190;
      g.H = 2 * MENUBORDER + 156;
      g.item_h = 32;
      g.pitch = 38;
      g.centred = true;
      break;
  }
  g.X = BOXX;
  g.Y = BOXY - g.H;
  return g;
}

void palette_item_place(const PaletteGeometry& G, MZINTEGER C, MZINTEGER R, MZINTEGER& X, MZINTEGER& Y) {
  X = G.X + MENUBORDER + 5 + kColumnPitch * C;
  Y = G.Y + MENUBORDER + 5 + R * G.pitch;
}

void DRAWTILETYPE(MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, MZINTEGER BLOCK, MZINTEGER WHICH) {
  if (!VIDEO123) return;
  VIDEO123->BAR(X, Y, X + W - 1, Y + H - 1, DESKTOPCOLOR);
  if (PBUTTON old = QBUTTONOF(WHICH)) QCLEARBUTTON(old);
  if (!layer_edited(WHICH)) return;
  BUTTONWH(1, X, Y, W, H);
  if (TFONT* f = TTF[96]) f->WRITEIMAGE(VIDEO123, X + 5, Y + 5, box_caption(WHICH), QBLACK);
  if (BLOCK >= 0 && BLOCK <= SPRITEMAX)
    if (TIMAGE* img = SPRITEP[BLOCK]) img->PASTE(VIDEO123, X + W - img->MYWIDTH - 6, Y + (H - img->MYHEIGHT) / 2);
  {
    const ButtonStyleScope style;
    BUTTONCOLOR = -1;
    if (PBUTTON b = QBUTTON(WHICH, 0, X, Y, W, H, "")) b->BTYPE = BTYPE_PRESS;
  }
  UNBUTTONWH(1, X + 1, Y + 1, W - 2, H - 2);
}

void SELECTTILE(MZINTEGER WHICH) {
  if (WHICH < BOX_OBSTACLES || WHICH > BOX_SHIPS || !VIDEO123) return;
  MENUBUTTON = kind_box_event(WHICH);
  const PBUTTON box = QBUTTONOF(MENUBUTTON);
  if (!box) {
    MENUBUTTON = 0;
    return;
  }
  const PaletteGeometry g = palette_geometry(WHICH, box->X, box->Y);
  const PBUTTON opener = open_dropdown();
  const MZINTEGER X = g.X, Y = g.Y, W = g.W, H = g.H;

  FOCUSKILLED = 0;
  QEVENT = 0;
  MZINTEGER MEXIT = 0;
  InstanceScope level = open_dropdown_level();
  TIMAGE* MP = VIDEO123->PRESERVE(X, Y, X + W - 1, Y + H - 1);
  auto* MIMAGE = new TIMAGE(W, H);
  BARFADE(MIMAGE, 0, 0, W - 1, H - 1, 1, 2, MENUC1, MENUC2, MENUC3, MENUC4, MENUC5, MENUC6);

  // The palette grows upward out of the kind box in a fixed time.
  if (DROPDOWNTIMER) DROPDOWNTIMER->RESTART();
  for (MZINTEGER A = 0; A < kUnrollSteps;) {
    const MZINTEGER B = (kUnrollSteps - A) * H / kUnrollSteps;
    MIMAGE->PASTE_REGION(VIDEO123, 0, B, W - 1, H - 1, X, Y + B);
    if (B < H) VIDEO123->BOX(X, Y + B, X + W - 1, Y + H - 1, MENUBORDERDARKCOLOUR);
    QUELSOPROCESS();
    A = MZINTEGER(std::nearbyint((DROPDOWNTIMER ? DROPDOWNTIMER->GETELAPSED() : 1.0) * MENUSPEED));
  }

  QMB = MOUSE_LEFTBUTTON;  // the press that opened the palette is not a new one
  MIMAGE->PASTE(VIDEO123, X, Y);
  VIDEO123->BOX(X, Y, X + W - 1, Y + H - 1, MENUBORDERDARKCOLOUR);
  BUTTON(1, X + 1, Y + 1, X + W - 2, Y + H - 2);
  UNBUTTON(1, X + MENUBORDER, Y + MENUBORDER, X + W - 1 - MENUBORDER, Y + H - 1 - MENUBORDER);

  const auto& columns = palette_columns(WHICH);
  {
    const ButtonStyleScope style;
    BUTTONCOLOR = -1;
    BUTTONTYPE = BTYPE_RELEASE;
    for (size_t c = 0; c < columns.size(); ++c)
      for (size_t r = 0; r < columns[c].size(); ++r) {
        const MZINTEGER kind = columns[c][r];
        MZINTEGER ix, iy;
        palette_item_place(g, MZINTEGER(c), MZINTEGER(r), ix, iy);
        QBUTTON(kind + 100, 1, ix, iy, kItemW, g.item_h, "");
        if (TIMAGE* img = SPRITEP[kind]) {
          const MZINTEGER sx = g.centred ? ix + 1 + (kItemW - img->MYWIDTH) / 2 : ix + 1;
          const MZINTEGER sy = g.centred ? iy + 1 + (g.item_h - img->MYHEIGHT) / 2 : iy + 1;
          img->PASTE(VIDEO123, sx, sy);
        }
      }
  }

  for (;;) {
    QMPT = 0;
    UPDATEQUELSO();
    if (QREBOOT != REQUEST_NONE) MEXIT = 1;
    if (QEVENT == DROPDOWN_ESC) {
      MEXIT = 2;
      QEVENT = 0;
    }
    if (FOCUSKILLED > 0) MEXIT = 1;
    if (key_newly_pressed(VK_MENU)) {
      MEXIT = 3;
      DONTOPENMENU = true;
    }
    if (key_newly_pressed(VK_CONTROL)) MEXIT = 4;
    if (key_newly_pressed(VK_SHIFT)) MEXIT = 5;
    if ((QMX != QMX0 || QMY != QMY0 || QMB != QMB0) && QMB != 0 && QMB != QMB0) {
      const bool inside = QMX >= X && QMX < X + W && QMY >= Y && QMY < Y + H;
      if (QMY >= Y && !inside) MEXIT = 7;
      if (QMY < Y) MEXIT = 8;
    }
    if (QEVENT != 0 || MEXIT > 0) break;
  }

  if (QEVENT != 0 && in_palette(columns, QEVENT - 100)) {
    MZINTEGER& current = WHICH == BOX_OBSTACLES ? BLOCK : WHICH == BOX_PICKUPS ? BLOCK2 : BLOCK3;
    current = QEVENT - 100;
  }
  MP->PASTE(VIDEO123, X, Y);
  VIDEOMYUPDATE();
  delete MP;
  delete MIMAGE;
  QCLEAROBJECTS();
  level.leave();
  close_dropdown(opener);
}
