// The level editor's tile palette: the three kind boxes and their drop-down palettes of sprites.
#include "brellies/editor/bpalette.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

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

// The items' width, the columns' pitch and the gap between the inner frame and the items.
constexpr MZINTEGER kItemW = 42, kColumnPitch = 48, kItemInset = 5, kUnrollSteps = 70;

// A palette item's button sends its kind plus KIND_EVENT_OFFSET.
constexpr MZINTEGER KIND_EVENT_OFFSET = 100;
// The offset keeps kind 0 apart from QEVENT's 0, which stands for no event: kind 0 sends 100, and
// event_kind turns 100 back into 0.
constexpr MZINTEGER kind_event(MZINTEGER kind) { return kind + KIND_EVENT_OFFSET; }
constexpr MZINTEGER event_kind(MZINTEGER event) { return event - KIND_EVENT_OFFSET; }

// Why a palette closed without a choice (MEXIT); None while it is open.
enum class PaletteExit : uint8_t {
  None = 0,
  Lost = 1,          // a request, or the window lost the focus
  Escape = 2,
  Alt = 3,           // newly down; the editor's menu does not open on it
  Ctrl = 4,          // newly down
  Shift = 5,         // newly down
  PressBeside = 7,   // a press at or below its top but outside it
  PressAbove = 8,    // a press above it
};

// WHICH is a button event here (802 to 804), not the box number 0 to 2 that SELECTTILE and
// palette_columns take. A plain box number falls to the default and counts as not edited.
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
    // A negative column keeps a kind out of the palette, and the test must come before the cast to
    // size_t, which would turn it into a huge index.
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

// Each list is built once, on the first call, and lives until the program ends, so callers may
// keep the reference. Any WHICH other than the first two boxes gets the ships.
const std::vector<std::vector<MZINTEGER>>& palette_columns(MZINTEGER WHICH) {
  static const std::vector<std::vector<MZINTEGER>> obstacles = columns_of(kTileKinds);
  static const std::vector<std::vector<MZINTEGER>> pickups = columns_of(kPickupKinds);
  static const std::vector<std::vector<MZINTEGER>> ships = columns_of(kShipKinds);
  return WHICH == BOX_OBSTACLES ? obstacles : WHICH == BOX_PICKUPS ? pickups : ships;
}

PaletteGeometry palette_geometry(MZINTEGER WHICH, MZINTEGER BOXX, MZINTEGER BOXY, MZINTEGER BOXW) {
  PaletteGeometry g;
  switch (WHICH) {
    case BOX_OBSTACLES:
      g.item_h = 22;
      g.pitch = 28;
      break;
    default:
      g.item_h = 32;
      g.pitch = 38;
      g.centred = true;
      break;
  }
  // As wide as its columns and as high as its longest column, with the inset on every side; never
  // narrower than its kind box.
  const auto& columns = palette_columns(WHICH);
  size_t rows = 0;
  for (const auto& column : columns) rows = std::max(rows, column.size());
  // The last column adds its item width and not a whole pitch. Three obstacle columns with a
  // longest column of four give W = 10 + 42 + 2 * 48 = 148 and H = 10 + 22 + 3 * 28 = 116, each
  // plus twice MENUBORDER.
  g.W = std::max(BOXW, 2 * (MENUBORDER + kItemInset) + kItemW + (MZINTEGER(columns.size()) - 1) * kColumnPitch);
  g.H = 2 * (MENUBORDER + kItemInset) + g.item_h + (MZINTEGER(rows) - 1) * g.pitch;
  g.X = BOXX;
  // The palette's last pixel row is BOXY - 1, so it sits directly on top of the kind box without
  // covering it.
  g.Y = BOXY - g.H;
  return g;
}

void palette_item_place(const PaletteGeometry& G, MZINTEGER C, MZINTEGER R, MZINTEGER& X, MZINTEGER& Y) {
  X = G.X + MENUBORDER + kItemInset + kColumnPitch * C;
  Y = G.Y + MENUBORDER + kItemInset + R * G.pitch;
}

void DRAWTILETYPE(MZINTEGER X, MZINTEGER Y, MZINTEGER W, MZINTEGER H, MZINTEGER BLOCK, MZINTEGER WHICH) {
  if (!VIDEO123) return;
  VIDEO123->BAR(X, Y, X + W - 1, Y + H - 1, DESKTOPCOLOR);
  // The old button goes before the layer test, so a box whose layer was just switched off loses
  // its button too, and SELECTTILE then finds nothing to open.
  if (PBUTTON old = QBUTTONOF(WHICH)) QCLEARBUTTON(old);
  if (!layer_edited(WHICH)) return;
  BUTTONWH(1, X, Y, W, H);
  if (TFONT* f = TTF[96]) f->WRITEIMAGE(VIDEO123, X + 5, Y + 5, box_caption(WHICH), QBLACK);
  // The range test guards the index into SPRITEP. The sprite keeps 6 pixels from the right edge
  // and is centred in height: 20 high in a box of 40, it starts at Y + 10.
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
  // The palette takes its place from the kind box's button, so DRAWTILETYPE must have drawn that
  // box first. Without the button the function leaves before anything is opened, and only
  // MENUBUTTON has to be reset.
  const PBUTTON box = QBUTTONOF(MENUBUTTON);
  if (!box) {
    MENUBUTTON = 0;
    return;
  }
  const PaletteGeometry g = palette_geometry(WHICH, box->X, box->Y, box->W);
  const PBUTTON opener = open_dropdown();
  const MZINTEGER X = g.X, Y = g.Y, W = g.W, H = g.H;

  FOCUSKILLED = 0;
  // An event left over from before would end the loop below on its first pass, and could even be
  // taken as a choice.
  QEVENT = 0;
  PaletteExit MEXIT = PaletteExit::None;
  InstanceScope level = open_dropdown_level();
  // The screen under the palette is saved before the first slice is drawn, since it is pasted back
  // at the end.
  TIMAGE* MP = VIDEO123->PRESERVE(X, Y, X + W - 1, Y + H - 1);
  auto* MIMAGE = new TIMAGE(W, H);
  BARFADE(MIMAGE, 0, 0, W - 1, H - 1, 1, 2, MENUC1, MENUC2, MENUC3, MENUC4, MENUC5, MENUC6);

  // The palette grows upward out of the kind box in a fixed time.
  if (DROPDOWNTIMER) DROPDOWNTIMER->RESTART();
  for (MZINTEGER A = 0; A < kUnrollSteps;) {
    // B is how many of the palette's top rows are still hidden. With H = 140, A = 0 gives B = 140
    // and shows nothing, while A = 35 gives B = 70 and shows the lower half.
    const MZINTEGER B = (kUnrollSteps - A) * H / kUnrollSteps;
    MIMAGE->PASTE_REGION(VIDEO123, 0, B, W - 1, H - 1, X, Y + B);
    if (B < H) VIDEO123->BOX(X, Y + B, X + W - 1, Y + H - 1, MENUBORDERDARKCOLOUR);
    QUELSOPROCESS();
    // A follows the total time elapsed instead of counting passes, so a slow pass skips ahead and
    // does not lengthen the unrolling.
    A = MZINTEGER(std::nearbyint((DROPDOWNTIMER ? DROPDOWNTIMER->GETELAPSED() : 1.0) * MENUSPEED));
  }

  QMB = MOUSE_LEFTBUTTON;  // the press that opened the palette is not a new one
  // A can jump past kUnrollSteps before a slice with B = 0 was drawn, so the whole picture is
  // pasted once more.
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
        QBUTTON(kind_event(kind), 1, ix, iy, kItemW, g.item_h, "");
        if (TIMAGE* img = SPRITEP[kind]) {
          // A centred sprite 30 wide in an item of 42 starts at ix + 7; obstacles start one pixel
          // inside the item's corner. The button is made first, so that the sprite lies on top of
          // it.
          const MZINTEGER sx = g.centred ? ix + 1 + (kItemW - img->MYWIDTH) / 2 : ix + 1;
          const MZINTEGER sy = g.centred ? iy + 1 + (g.item_h - img->MYHEIGHT) / 2 : iy + 1;
          img->PASTE(VIDEO123, sx, sy);
        }
      }
  }

  for (;;) {
    QMPT = 0;
    UPDATEQUELSO();
    if (QREBOOT != REQUEST_NONE) MEXIT = PaletteExit::Lost;
    if (QEVENT == DROPDOWN_ESC) {
      MEXIT = PaletteExit::Escape;
      // Escape arrives as an event, so it is cleared to keep it from being looked up as a kind;
      // MEXIT still ends the loop.
      QEVENT = 0;
    }
    if (FOCUSKILLED > 0) MEXIT = PaletteExit::Lost;
    if (key_newly_pressed(VK_MENU)) {
      MEXIT = PaletteExit::Alt;
      DONTOPENMENU = true;
    }
    if (key_newly_pressed(VK_CONTROL)) MEXIT = PaletteExit::Ctrl;
    if (key_newly_pressed(VK_SHIFT)) MEXIT = PaletteExit::Shift;
    // Only a change of the buttons to a new non-zero state counts as a press. Moving the mouse
    // with a button held, or letting it go, does not close the palette.
    if ((QMX != QMX0 || QMY != QMY0 || QMB != QMB0) && QMB != 0 && QMB != QMB0) {
      const bool inside = QMX >= X && QMX < X + W && QMY >= Y && QMY < Y + H;
      if (QMY >= Y && !inside) MEXIT = PaletteExit::PressBeside;
      if (QMY < Y) MEXIT = PaletteExit::PressAbove;
    }
    if (QEVENT != 0 || MEXIT != PaletteExit::None) break;
  }

  // Events that belong to no item leave the current kind alone: event 60 would be kind -40, which
  // no column holds. MEXIT is not asked, so an item's event still counts when a reason to close
  // comes in the same pass.
  if (QEVENT != 0 && in_palette(columns, event_kind(QEVENT))) {
    MZINTEGER& current = WHICH == BOX_OBSTACLES ? BLOCK : WHICH == BOX_PICKUPS ? BLOCK2 : BLOCK3;
    current = event_kind(QEVENT);
  }
  MP->PASTE(VIDEO123, X, Y);
  VIDEOMYUPDATE();
  delete MP;
  delete MIMAGE;
  // Closing undoes the opening in reverse: the objects are cleared while the palette's level is
  // still entered, then the level is left, and the opener is handed back last.
  QCLEAROBJECTS();
  level.leave();
  close_dropdown(opener);
}
