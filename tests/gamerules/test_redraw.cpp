// The playfield kept by the cell redraws matches a full redraw, pixel for pixel, on random grids hit at random,
// also with pickup-layer values naming sprites larger than a cell.
#include <cstring>
#include <vector>

#include "brellies/play/bgraphics.h"
#include "brellies/files/bsprites.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "tests/gamerules/rules_fixture.h"

namespace gamerules {
namespace {

class Redraw : public Rules {
 protected:
  void SetUp() override {
    Rules::SetUp();
    MAINDIR = MZSTRING(platform::from_host_path(BRELLIES_BINARY_DIR) + "\\");
    SCENE = 1;
    LOADGRAPHICS();
    ASSERT_NE(VIDEO123_1, nullptr);
    ASSERT_NE(SPRITEP[16], nullptr);  // the generated sprites, not empty slots
    // A backdrop in which every pixel differs from its neighbours, so a misplaced
    // restore shows.
    for (int y = 0; y < VIDEO123_1->MYHEIGHT; ++y)
      for (int x = 0; x < VIDEO123_1->MYWIDTH; ++x)
        VIDEO123_1->PUTPIXEL(x, y, VIDEO123_1->RGB(uint8_t(x * 7 + 1), uint8_t(y * 5 + 1), uint8_t(x + y + 1)));
  }
  void TearDown() override {
    free_graphics();
    free_sprites_and_glyphs();
    Rules::TearDown();
  }
  static MZINTEGER pick(std::initializer_list<MZINTEGER> from) {
    return *(from.begin() + RANDOM(MZINTEGER(from.size())));
  }
  // A random grid; a pickup-layer value is one of PICKUPS.
  static void random_grid(const std::vector<MZINTEGER>& pickups) {
    clear_grid();
    for (int x = 0; x <= 15; ++x)
      for (int y = 0; y <= 14; ++y) {
        if (RANDOM(3) != 0)
          SPOT[x][y] = pick({16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 103, 104, 105, 106,
                             107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 174, 175, 176, 1001, 1006,
                             1012, 500});
        if (RANDOM(4) == 0) SPOT2[x][y] = pickups[size_t(RANDOM(MZINTEGER(pickups.size())))];
        SPOT3[x][y] = RANDOM(2);
        if (RANDOM(10) == 0) SPOT4[x][y] = pick({57, 139, 141, 152});
      }
  }
  // The first pixel where VIDEO123_2 differs from a full redraw; empty when none.
  static std::string difference() {
    TIMAGE kept(VIDEO123_2->MYWIDTH, VIDEO123_2->MYHEIGHT);
    VIDEO123_2->PASTE(&kept, 0, 0);
    REFRESHVIEW();
    // Rows are compared whole first; only a differing row is walked pixel by pixel.
    kept.LOCK();
    VIDEO123_2->LOCK();
    std::string found;
    const size_t row_bytes = size_t(kept.MYWIDTH) * size_t(kept.MYPIXELSIZE);
    for (int y = 0; y < kept.MYHEIGHT && found.empty(); ++y) {
      if (std::memcmp(kept.DIRECTPTR(0, y), VIDEO123_2->DIRECTPTR(0, y), row_bytes) == 0) continue;
      for (int x = 0; x < kept.MYWIDTH; ++x)
        if (kept.GETPIXEL(x, y) != VIDEO123_2->GETPIXEL(x, y)) {
          found = "pixel " + std::to_string(x) + "," + std::to_string(y) + " cell " + std::to_string(x / 40) + "," +
                  std::to_string(y / 20) + " holds " + std::to_string(SPOT[x / 40][y / 20]);
          break;
        }
    }
    VIDEO123_2->UNLOCK();
    kept.UNLOCK();
    return found;
  }
  // Hits random cells of the grid REFRESHVIEW drew, each a cell redraw (a tile advanced or
  // removed, a pickup released), and compares the playfield with a full redraw after each.
  static void hit_and_compare(const std::string& grid, int hits) {
    REFRESHVIEW();
    for (int hit = 0; hit < hits; ++hit) {
      COUNTLEFT();
      REDKEY = RANDOM(2);
      GREENKEY = RANDOM(2);
      BLUEKEY = RANDOM(2);
      FLAMEMODE = RANDOM(3) == 0;
      EXPLOSIVEMODE = RANDOM(8) == 0;
      if (RANDOM(2)) quiet();
      IX = RANDOM(16);
      IY = RANDOM(15);
      const MZINTEGER kind = SPOT[IX][IY], pickup = SPOT2[IX][IY];
      const int hx = IX, hy = IY;
      CHECKSPOT(RANDOM(7) - 3, RANDOM(7) - 3);
      clear_objects();
      const std::string diff = difference();
      ASSERT_EQ(diff, "") << grid << " hit " << hit << " on " << kind << " with pickup " << pickup << " at " << hx
                          << "," << hy;
    }
  }
};

TEST_F(Redraw, CellRedrawsMatchAFullRedraw) {
  for (MZINTEGER outline : {0, 1}) {
    BLACKOUTLINE = outline;
    for (int round = 0; round < 12; ++round) {
      RANDSEED = uint32_t(1000 + round * 31 + outline);
      random_grid({85, 89, 90, 95, 97, 190, 205, 50, 3000, -5, 2001});
      hit_and_compare("outline " + std::to_string(outline) + " round " + std::to_string(round), 40);
      if (HasFatalFailure()) return;
    }
  }
}

// Sprites larger than a cell in the pickup layer (levels made by hand hold them) reach into the
// cells right of and below theirs, and the later cells of the grid are pasted over them.
TEST_F(Redraw, LargeSpritesInThePickupLayerMatchAFullRedraw) {
  std::vector<MZINTEGER> pickups = {85, 90, 97};
  size_t large = 0;
  for (MZINTEGER k = 1; k <= SPRITEMAX; ++k)
    if (SPRITEP[k] && (SPRITEP[k]->MYWIDTH > 40 || SPRITEP[k]->MYHEIGHT > 20)) {
      pickups.push_back(k);
      ++large;
    }
  ASSERT_GE(large, 10u) << "the sheet holds sprites larger than a cell";
  const uint32_t seeds[] = {7, 1234, 99991, 31337, 4242, 600613};
  for (MZINTEGER outline : {0, 1}) {
    BLACKOUTLINE = outline;
    for (uint32_t seed : seeds) {
      RANDSEED = seed;
      random_grid(pickups);
      hit_and_compare("outline " + std::to_string(outline) + " seed " + std::to_string(seed), 60);
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace gamerules
