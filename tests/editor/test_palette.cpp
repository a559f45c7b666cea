// The tile palette: the kind boxes, the palettes' geometry, a choice by click, and what closes a
// palette without one (a press outside it passed through to the editor).
#include <algorithm>
#include <cstdint>

#include "brellies/core/bpickupkinds.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/core/btilekinds.h"
#include "brellies/editor/beditor.h"
#include "brellies/play/bgraphics.h"
#include "brellies/editor/bpalette.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qmenu.h"
#include "quelso2/quelso2.h"
#include "tests/editor/editor_fixture.h"

using namespace editortest;

namespace {

class Palette : public Editor {};

}  // namespace

// The kind a table's row places at the top of the first column, the number of columns and the
// kind at the foot of the last column.
struct PaletteEnds {
  MZINTEGER columns = 0, first_kind = 0, last_kind = 0;
};
template <class Row, size_t N>
PaletteEnds palette_ends(const Row (&rows)[N]) {
  PaletteEnds e;
  int8_t foot = -1;
  for (const Row& t : rows) e.columns = std::max<MZINTEGER>(e.columns, t.palette.column + 1);
  for (const Row& t : rows) {
    if (t.palette.column == 0 && t.palette.row == 0) e.first_kind = t.kind;
    if (t.palette.column == e.columns - 1 && t.palette.row > foot) {
      foot = t.palette.row;
      e.last_kind = t.kind;
    }
  }
  return e;
}

// A palette is as wide as its columns need, or as its kind box where that is wider.
TEST_F(Palette, GeometryFollowsTheColumnsAndTheBorderAndSitsOnTheKindBox) {
  struct Case {
    MZINTEGER which, box_y, box_w, border, W, H, item_h, pitch;
    PaletteEnds ends;
  };
  const Case cases[] = {{0, 350, 190, 5, 254, 266, 22, 28, palette_ends(kTileKinds)},
                        {1, 390, 190, 5, 190, 280, 32, 38, palette_ends(kPickupKinds)},
                        {2, 430, 190, 5, 190, 166, 32, 38, palette_ends(kShipKinds)},
                        {0, 350, 190, 3, 250, 262, 22, 28, palette_ends(kTileKinds)},
                        {0, 350, 300, 5, 300, 266, 22, 28, palette_ends(kTileKinds)},
                        {1, 390, 100, 5, 158, 280, 32, 38, palette_ends(kPickupKinds)},
                        {2, 430, 40, 3, 58, 162, 32, 38, palette_ends(kShipKinds)}};
  for (const Case& c : cases) {
    MENUBORDER = c.border;
    const PaletteGeometry g = palette_geometry(c.which, 230, c.box_y, c.box_w);
    EXPECT_EQ(g.X, 230) << c.which;
    EXPECT_EQ(g.W, c.W) << c.which << " on a box " << c.box_w << " wide";
    EXPECT_EQ(g.H, c.H) << c.which;
    EXPECT_EQ(g.Y + g.H, c.box_y) << "the palette's bottom is the box's top";
    EXPECT_EQ(g.item_h, c.item_h);
    EXPECT_EQ(g.pitch, c.pitch);
    const auto& columns = palette_columns(c.which);
    ASSERT_EQ(MZINTEGER(columns.size()), c.ends.columns);
    EXPECT_EQ(columns.front().front(), c.ends.first_kind);
    EXPECT_EQ(columns.back().back(), c.ends.last_kind);
    // Every item lies inside the palette's inner frame.
    for (size_t col = 0; col < columns.size(); ++col)
      for (size_t r = 0; r < columns[col].size(); ++r) {
        MZINTEGER x, y;
        palette_item_place(g, MZINTEGER(col), MZINTEGER(r), x, y);
        EXPECT_GE(x, g.X + c.border);
        EXPECT_LE(x + 42, g.X + g.W - c.border) << c.which << " column " << col;
        EXPECT_LE(y + g.item_h, g.Y + g.H - c.border) << c.which << " row " << r;
      }
    // Where the columns set the width, the last one ends the inset inside the inner frame.
    if (c.W > c.box_w) {
      MZINTEGER x, y;
      palette_item_place(g, MZINTEGER(columns.size()) - 1, 0, x, y);
      EXPECT_EQ(x + 42 + 5, g.X + g.W - c.border) << c.which;
    }
  }
  MENUBORDER = 5;
  MZINTEGER x, y;
  palette_item_place(palette_geometry(0, 230, 350, 190), 3, 1, x, y);
  EXPECT_EQ(x, 230 + 5 + 5 + 144);
  EXPECT_EQ(y, 84 + 5 + 5 + 28);
}

TEST_F(Palette, AKindBoxExistsOnlyWhileItsLayerIsEdited) {
  SCENE = 3;
  LOADGRAPHICS();
  EDITPICKUPS = 0;
  VIDEO123->BAR(230, 390, 419, 419, QBLACK);
  DRAWTILETYPE(230, 390, 190, 30, 85, 803);
  EXPECT_EQ(QBUTTONOF(803), nullptr);
  EXPECT_EQ(VIDEO123->GETPIXEL(300, 400), DESKTOPCOLOR);
  EDITPICKUPS = 1;
  DRAWTILETYPE(230, 390, 190, 30, 85, 803);
  const PBUTTON b = QBUTTONOF(803);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->X, 230);
  EXPECT_EQ(b->W, 190);
  EXPECT_EQ(b->BTYPE, 1) << "it opens on the press";
  DRAWTILETYPE(230, 390, 190, 30, 85, 803);
  int boxes = 0;
  for (PBUTTON p = BUTTONLIST; p; p = p->NEXT) boxes += p->EVENT == 803;
  EXPECT_EQ(boxes, 1) << "made anew on every pass, never twice";
}

TEST_F(Palette, AClickedSpriteBecomesTheKindThatIsPainted) {
  MZINTEGER x, y;
  palette_item_place(palette_geometry(0, 230, 350, 190), 3, 1, x, y);  // kind 30
  script(click(3, 300, 360) + click(25, x + 20, y + 10) + click(30, 45, 25) + esc(34));
  responder_.answer(1);  // Save
  ENTEREDITMODE(1);
  EXPECT_EQ(BLOCK, 30);
  EXPECT_EQ(stored(file_bytes("data/Brellies/levels/fixture.qlev"), 1, 1, 0), 30);
  EXPECT_EQ(QREBOOT, 0);
}

TEST_F(Palette, APressOnTheGridClosesThePaletteAndPaintsThere) {
  script(click(3, 300, 360) + click(25, 45, 25) + esc(30));
  responder_.answer(1);
  ENTEREDITMODE(1);
  EXPECT_EQ(stored(file_bytes("data/Brellies/levels/fixture.qlev"), 1, 1, 0), 16);
  EXPECT_EQ(QREBOOT, 0) << "Esc reached the editor: no palette was left open";
}

TEST_F(Palette, ClosingWithoutAChoiceKeepsTheKind) {
  // A second press on the same box, Esc, and a new press of Alt, Ctrl or Shift each close the
  // palette and leave the editor to take the next Esc; nothing is painted.
  const std::string closers[] = {click(25, 300, 360), esc(25), key(25, 18), key(25, 17), key(25, 16)};
  for (const std::string& closer : closers) {
    QREBOOT = 0;
    script(click(3, 300, 360) + closer + esc(32));
    ENTEREDITMODE(1);
    EXPECT_EQ(QREBOOT, 0) << closer;
    EXPECT_EQ(asked("/hQuit"), 0) << closer;
  }
  EXPECT_EQ(BLOCK, 16);
}
