// The game's screen images: level backgrounds, graphics set-up and the static playfield redraw.
#include "brellies/play/bgraphics.h"

#include <algorithm>

#include "brellies/files/bconfig.h"
#include "brellies/rules/bblocks.h"
#include "brellies/rules/bhues.h"
#include "brellies/files/blevelfile.h"
#include "brellies/core/breset.h"
#include "brellies/files/bsprites.h"
#include "brellies/core/btilekinds.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8override.h"
#include "platform/platform.h"
#include "quelso2/qbevel.h"
#include "quelso2/qeffects.h"
#include "quelso2/qimgload.h"
#include "quelso2/qscale.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

// Owns the off-screen images and keeps the static playfield up to date. LOADGRAPHICS builds the
// images for the current SCENE and installs a hook for changed cells. From then on a change costs
// only the rectangle it touched: the hook joins the cell's area before and after, and redraw_area
// repaints that part of VIDEO123_2 from VIDEO123_1, the outlines and the sprites. REFRESHVIEW
// repaints the whole through the same path. The pointers are null until loaded and again after
// free_graphics, so the drawing code tests them.
TIMAGE* VID = nullptr;
TIMAGE* VIDEO123_1 = nullptr;
TIMAGE* VIDEO123_2 = nullptr;
TIMAGE* RBACK = nullptr;
TIMAGE* HEALTHSPRITE = nullptr;
MZINTEGER SCENE = SCENE_LEVEL;

namespace {

const UnitReset graphics_teardown(brellies_units(), free_graphics);
const UnitState graphics_state(brellies_units(), SCENE);

constexpr MZINTEGER kBackgroundW = 640, kBackgroundH = 480;
constexpr MZINTEGER kColumns = 16, kRows = 15, kCellW = 40, kCellH = 20;

// Takes the pointer by reference to null it, so freeing twice merely deletes null.
void free_image(TIMAGE*& img) {
  delete img;
  img = nullptr;
}

TIMAGE* screen_sized() {
  return VIDEO123 ? new TIMAGE(VIDEO123->MYWIDTH, VIDEO123->MYHEIGHT) : new TIMAGE(kBackgroundW, kBackgroundH);
}

TCOLOUR colour(uint8_t r, uint8_t g, uint8_t b) { return VIDEO123 ? VIDEO123->RGB(r, g, b) : 0; }

struct Gradient {
  MZINTEGER r1, g1, b1, r2, g2, b2;
};

// The menus' and help pages' backdrops by SCENE.
Gradient gradient_of(MZINTEGER scene) {
  switch (scene) {
    case SCENE_LEVEL_MENU: return {212, 195, 179, 225, 224, 240};
    case SCENE_MAIN_MENU: return {222, 215, 189, 255, 254, 255};
    case SCENE_EDITOR_MENU: return {172, 165, 139, 205, 204, 220};
    default: return {116, 144, 172, 124, 164, 172};
  }
}

void make_health_frame() {
  free_image(HEALTHSPRITE);
  HEALTHSPRITE = new TIMAGE(100, 16);
  HEALTHSPRITE->BAR(0, 0, 99, 15, QBLACK);
  const TCOLOUR grey = colour(170, 170, 170);
  // Four nested grey boxes leave a black inside of 92 by 8 pixels, from (4, 4) to (95, 11). Black
  // is made the transparent colour below, so whatever lies behind shows through there.
  for (MZINTEGER r = 0; r < 4; ++r) HEALTHSPRITE->BOX(r, r, 99 - r, 15 - r, grey);
  {
    // BUTTON and UNBUTTON take no target, so QVIDEO123 is pointed at the new image for these two
    // calls only.
    const OverrideScope target(QVIDEO123, HEALTHSPRITE);
    BUTTON(2, 0, 0, 99, 15);
    UNBUTTON(2, 2, 2, 97, 13);
  }
  HEALTHSPRITE->TRANSPARENT = QBLACK;
  HEALTHSPRITE->SETFLAG(IMAGE_TRANSPARENT, true);
}

}  // namespace

bool drawable_pickup(MZINTEGER KIND) { return KIND > 0 && KIND <= SPRITEMAX && SPRITEP[KIND] != nullptr; }

// DST owns its image: the old one is deleted first, and DST always receives a new one of 640 by
// 480. A picture that cannot be loaded is replaced by a plain grey-blue one, which is not tinted.
void LOADBACKGROUND(TIMAGE*& DST, const MZSTRING& LOCATION) {
  delete DST;
  DST = nullptr;
  TIMAGE* img = nullptr;
  // Pipes, devices and folders are not pictures: opening one could block or mislead the reader.
  if (platform::file_info(LOCATION.view()).is_regular) img = load_screen_picture(LOCATION);
  // The test reads the global BACKGROUNDFILENAME and not LOCATION, so a caller has to keep the two
  // in step.
  if (img && BACKGROUNDFILENAME.view() != "space.jpg") MYTINT(img, 170);
  if (!img) {
    img = new TIMAGE(kBackgroundW, kBackgroundH);
    img->BAR(0, 0, kBackgroundW - 1, kBackgroundH - 1, colour(150, 160, 170));
  }
  if (img->MYWIDTH != kBackgroundW || img->MYHEIGHT != kBackgroundH) {
    auto* scaled = new TIMAGE(kBackgroundW, kBackgroundH);
    QSCALEIMAGE(img, scaled);
    delete img;
    img = scaled;
  }
  DST = img;
}

namespace {

PlayfieldArea changing_cell;  // what the cell being changed drew before the change

// Called once before and once after a cell changes. Both areas are needed because the old sprite
// may reach further than the new one, and its remains would stay on the playfield. There is one
// slot for the earlier area, so two changes must not overlap.
void redraw_changed_cell(MZINTEGER X, MZINTEGER Y, MZBOOLEAN AFTER) {
  if (!AFTER) {
    changing_cell = cell_area(X, Y);
    return;
  }
  redraw_area(united(changing_cell, cell_area(X, Y)));
}

}  // namespace

void LOADGRAPHICS() {
  free_image(VID);
  free_image(VIDEO123_2);
  free_image(VIDEO123_1);
  VIDEO123_2 = screen_sized();
  VIDEO123_1 = screen_sized();
  if (SCENE == SCENE_LEVEL || SCENE == SCENE_EDITOR) {
    LOADBACKGROUND(VID, BACKGROUNDPATH + BACKGROUNDFILENAME);
  } else {
    VID = screen_sized();
    const Gradient g = gradient_of(SCENE);
    BARFADE(VID, 0, 0, VID->MYWIDTH - 1, VID->MYHEIGHT - 1, 100, 1, g.r1, g.g1, g.b1, g.r2, g.g2, g.b2);
  }
  // The old sprites go before LOADSPRITES fills the table again, while SPRITEN still counts them.
  // Index 0 is skipped, as kind 0 means none.
  for (MZINTEGER i = 1; i <= SPRITEN && i <= SPRITEMAX; ++i) free_image(SPRITEP[i]);
  LOADSPRITES();
  RANDOMIZESPRITESCOLOR();
  cell_redraw_hook = redraw_changed_cell;
  LOADQFONT(GLYPHFILENAME);
  free_image(RBACK);
  RBACK = new TIMAGE(kCellW, kCellH);
  make_health_frame();
}

namespace {

// Both corners belong to the area, so x1 == x2 is still one pixel wide. The {} returned for
// nothing to draw has to count as empty here.
bool is_empty(const PlayfieldArea& a) { return a.x2 < a.x1 || a.y2 < a.y1; }

bool overlap(const PlayfieldArea& a, const PlayfieldArea& b) {
  return !is_empty(a) && !is_empty(b) && a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

PlayfieldArea outline_area(MZINTEGER x, MZINTEGER y) {
  if (BLACKOUTLINE != 1 || !drawable_tile(SPOT[x][y])) return {};
  // The outline lies one pixel outside the cell: cell (2, 3) covers 80..119 by 60..79 and its
  // outline runs from (79, 59) to (120, 80).
  return {kCellW * x - 1, kCellH * y - 1, kCellW * x + kCellW, kCellH * y + kCellH};
}

// The sprites cell (x, y) pastes: its tile's, then its visible pickup's (nil where none).
struct CellSprites {
  TIMAGE* tile;
  TIMAGE* pickup;
};
CellSprites cell_sprites(MZINTEGER x, MZINTEGER y) {
  const MZINTEGER tile = SPOT[x][y], pickup = SPOT2[x][y];
  return {drawable_tile(tile) ? SPRITEP[tile] : nullptr,
          SPOT3[x][y] == 0 && drawable_pickup(pickup) ? SPRITEP[pickup] : nullptr};
}

// The size comes from the sprite and not the cell, so a sprite larger than 40 by 20 is followed
// into the neighbouring cells.
PlayfieldArea sprite_area(const TIMAGE* sprite, MZINTEGER x, MZINTEGER y) {
  if (!sprite) return {};
  return {kCellW * x, kCellH * y, kCellW * x + sprite->MYWIDTH - 1, kCellH * y + sprite->MYHEIGHT - 1};
}

}  // namespace

PlayfieldArea united(const PlayfieldArea& A, const PlayfieldArea& B) {
  if (is_empty(A)) return B;
  if (is_empty(B)) return A;
  return {std::min(A.x1, B.x1), std::min(A.y1, B.y1), std::max(A.x2, B.x2), std::max(A.y2, B.y2)};
}

PlayfieldArea cell_area(MZINTEGER X, MZINTEGER Y) {
  const CellSprites s = cell_sprites(X, Y);
  return united(outline_area(X, Y), united(sprite_area(s.tile, X, Y), sprite_area(s.pickup, X, Y)));
}

void redraw_area(const PlayfieldArea& AREA) {
  if (!VIDEO123_2 || is_empty(AREA)) return;
  // Every drawing below is clipped to the area, so what the grid draws elsewhere stays as it is.
  ClipScope scope(VIDEO123_2);
  const ClipRect& was = scope.kept();
  // The area is cut down to the clip already in force, so a caller's narrower limit is kept.
  const PlayfieldArea clip{std::max(was.x1, AREA.x1), std::max(was.y1, AREA.y1), std::min(was.x2, AREA.x2),
                           std::min(was.y2, AREA.y2)};
  if (is_empty(clip)) return;
  scope.set(clip.x1, clip.y1, clip.x2, clip.y2);
  if (VIDEO123_1) VIDEO123_1->PASTE(VIDEO123_2, 0, 0);
  // The whole grid is searched, since a sprite or outline from another cell can reach into the
  // area. Outlines get a pass of their own before the sprites; in a shared pass a later cell's
  // outline would be drawn across its neighbour's sprite.
  for (MZINTEGER y = 0; y < kRows; ++y)
    for (MZINTEGER x = 0; x < kColumns; ++x) {
      const PlayfieldArea box = outline_area(x, y);
      if (overlap(box, clip)) VIDEO123_2->BOX(box.x1, box.y1, box.x2, box.y2, QBLACK);
    }
  for (MZINTEGER y = 0; y < kRows; ++y)
    for (MZINTEGER x = 0; x < kColumns; ++x) {
      const CellSprites s = cell_sprites(x, y);
      if (s.tile && overlap(sprite_area(s.tile, x, y), clip)) s.tile->PASTE(VIDEO123_2, kCellW * x, kCellH * y);
      if (s.pickup && overlap(sprite_area(s.pickup, x, y), clip)) s.pickup->PASTE(VIDEO123_2, kCellW * x, kCellH * y);
    }
}

void REFRESHVIEW() {
  if (VIDEO123_2) redraw_area({0, 0, VIDEO123_2->MYWIDTH - 1, VIDEO123_2->MYHEIGHT - 1});
}

// The sprites in SPRITEP are not freed here; LOADGRAPHICS replaces those itself.
void free_graphics() {
  for (TIMAGE** img : {&VID, &VIDEO123_1, &VIDEO123_2, &RBACK, &HEALTHSPRITE}) free_image(*img);
}
