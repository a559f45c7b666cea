// Level set-up: the state it leaves, the level file it loads, the random choice of a level and the tile counts.
#include <filesystem>
#include <set>
#include <string>

#include "brellies/play/bgraphics.h"
#include "brellies/core/bkinds.h"
#include "brellies/core/bmodes.h"
#include "mz8suite/reg.h"
#include "quelso2/qvideo_globals.h"
#include "tests/gamerules/rules_fixture.h"
#include "tests/support/temp_dir.h"

namespace gamerules {
namespace {

namespace fs = std::filesystem;

// A program folder of its own with the generated sprite and glyph sheets and an empty levels folder.
class LevelSetup : public Rules {
 protected:
  // The base set-up runs first. MAINDIR then points at the temporary folder, so the level files
  // saved and searched for here stay apart from the program's own.
  void SetUp() override {
    Rules::SetUp();
    ASSERT_TRUE(home_.ok());
    const fs::path game = home_.path() / "data" / "Brellies";
    fs::create_directories(game / "levels");
    for (const char* sheet : {"blocks.qsp", "abc.qsp"})
      fs::copy_file(fs::path(BRELLIES_BINARY_DIR) / "data" / "Brellies" / sheet, game / sheet);
    // levels() appends to this without a separator of its own, so the value has to end in a
    // backslash.
    MAINDIR = MZSTRING(home_.internal());
    message_window_log().clear();
  }
  void TearDown() override {
    free_graphics();
    Rules::TearDown();
  }
  MZSTRING levels() const { return MAINDIR + "data\\Brellies\\levels\\"; }
  // A level file (in the levels folder unless FOLDER is given) whose only tile is KIND at (3, 2).
  void level(const std::string& name, MZINTEGER kind, const MZSTRING& folder = MZSTRING()) {
    // Cleared before the save so the file holds just the one tile, and again after it so that a
    // tile seen later must have come from loading. MAPPATH and MAPFILENAME stay set to the saved
    // file.
    clear_grid();
    SPOT[3][2] = kind;
    MAPPATH = folder.empty() ? levels() : folder;
    MAPFILENAME = MZSTRING(name);
    ASSERT_EQ(SAVEMAP(), 0);
    clear_grid();
  }
  TempDir home_;
};

TEST_F(LevelSetup, StateItLeaves) {
  struct Case {
    // With force 0 the phase goes back to 0 whether it was 6 or -2; with force 1 it is kept. The
    // expected BLX fits half the paddle less 6: 80 / 2 - 6 = 34 and 120 / 2 - 6 = 54.
    MZINTEGER force, phase, size;
    MZINTEGER want_phase, want_blx;
  } cases[] = {{0, 6, 80, 0, 34}, {1, 6, 80, 6, 34}, {0, -2, 120, 0, 54}, {1, 1, 120, 1, 54}};
  level("one.qlev", 16);
  for (const Case& c : cases) {
    FORCEBONUSROUND = c.force;
    LEVELMODE = c.phase;
    PADDLESIZE = c.size;
    // From here to NEWOBJ the state is made dirty on purpose, so each zero or -100 expected below
    // has to be the work of SETUPLEVEL.
    TIME = 77;
    for (int b = 0; b <= BALLMAX; ++b) BALLX[b] = 50.0 + b;
    BALLX[0] = 300;
    BALLY[0] = 388;
    BALLXV[0] = 3;
    BALLYV[0] = -2;
    SX1 = SX2 = SX3 = SY1 = SY2 = SY3 = 4;
    SX0 = SY0 = 1.5;
    NEWOBJ(KIND_POINTS, 10, 10, 0, 0, 0);
    SETBOUNDS2(0, 320, 639, 460);
    // The pointer lies 40 below the box, so the paddle's y is clamped to 460. Its x is centred on
    // the pointer: 310 - 40 = 270 for size 80.
    QMX = 310;
    QMY = 500;
    MAPPATH = levels();
    MAPFILENAME = "one.qlev";
    SETUPLEVEL();
    EXPECT_EQ(LEVELMODE, c.want_phase);
    EXPECT_EQ(BLX[0], c.want_blx);
    EXPECT_EQ(TIME, 0);
    EXPECT_EQ(BALLHELD[0], 1);
    EXPECT_EQ(BALLXV[0], 0);
    EXPECT_EQ(BALLYV[0], 0);
    EXPECT_EQ(BALLX[0], 300);  // ball 0's place is the caller's
    for (int b = 1; b <= BALLMAX; ++b) EXPECT_EQ(BALLX[b], -100.0);
    for (MZINTEGER v : {SX1, SX2, SX3, SY1, SY2, SY3}) EXPECT_EQ(v, 0);
    EXPECT_EQ(SX0, 0.0);
    EXPECT_EQ(SY0, 0.0);
    EXPECT_EQ(PADDLEX, 310 - c.size / 2);
    EXPECT_EQ(PADDLEY, 460);
    EXPECT_EQ(BITCOUNT(), 0);
    EXPECT_EQ(SCENE, 1);
    EXPECT_NE(VIDEO123_2, nullptr);
    EXPECT_EQ(SPOT[3][2], 16);
    EXPECT_EQ(LEFT, 1);
  }
}

TEST_F(LevelSetup, OverrideFileWinsEvenForRandomLevels) {
  // The two files differ in kind, so the tile at (3, 2) tells which was loaded. The copy lies
  // outside the levels folder, which leaves random.qlev as the only candidate for the draw.
  level("random.qlev", 16);
  level("copy.qlev", 18, MAINDIR);
  GAMELEVELMODE = MODE_RANDOM_LEVELS;
  MAPPATH2 = MAINDIR;
  MAPFILENAME2 = "copy.qlev";
  SETUPLEVEL();
  EXPECT_EQ(MAPFILENAME, MZSTRING("random.qlev"));  // the random choice was still made
  EXPECT_EQ(SPOT[3][2], 18);
  EXPECT_EQ(LEFT, 0);
}

TEST_F(LevelSetup, RandomLevelChoice) {
  // No level file: the empty level under a name no file has, and no message.
  fs::create_directories(home_.path() / "data" / "Brellies" / "levels" / "folder.qlev");
  // The folder above has the level extension but is no file, and this file has another extension;
  // neither may be drawn.
  home_.write("data/Brellies/levels/notes.txt", "x");
  // A leftover tile, to show that the grid is emptied even when there is nothing to load.
  SPOT[3][2] = 16;
  GAMELEVELMODE = MODE_RANDOM_LEVELS;
  SETUPLEVEL();
  EXPECT_EQ(MAPPATH, levels());
  EXPECT_EQ(MAPFILENAME, MZSTRING("-"));
  EXPECT_EQ(SPOT[3][2], 0);
  EXPECT_EQ(LEFT, 0);
  EXPECT_TRUE(message_window_log().empty());
  // One level file is always the one.
  level("only.QLEV", 16);
  // The upper-case extension has to be accepted as well.
  for (int i = 0; i < 20; ++i) {
    GETRANDOMLEVEL();
    EXPECT_EQ(MAPFILENAME, MZSTRING("only.QLEV"));
  }
  // Among several, each is drawn.
  level("b.qlev", 17);
  level("c.qlev", 20);
  std::set<std::string> drawn;
  // If the draws are even and independent, 60 of them miss one of three names with a chance of
  // about 3 x (2/3)^60, far below one in a billion.
  for (int i = 0; i < 60; ++i) {
    GETRANDOMLEVEL();
    drawn.insert(MAPFILENAME.str());
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"only.QLEV", "b.qlev", "c.qlev"}));
}

TEST(TileCounts, CountsAndSolidKinds) {
  struct Cell {
    int x, y;
    MZINTEGER kind;
  };
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    // Each lc is the total of the three counts after it: 22, 22, 23 give 3 = 2 + 1 + 0, and 111,
    // 113, 113 give 3 = 1 + 0 + 2.
    MZINTEGER left, lc1, lr1, lg1, lb1, lc2, lr2, lg2, lb2;
  } cases[] = {
      {"empty", {}, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"nothing to break",
       {{0, 0, 18}, {1, 0, 30}, {2, 0, 31}, {3, 0, 19}, {4, 0, 27}, {5, 0, 114}, {6, 0, 174}, {7, 0, 116}},
       0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"every breakable kind",
       {{0, 1, 16}, {1, 1, 17}, {2, 1, 20}, {3, 1, 21}, {4, 1, 25}, {5, 1, 26}, {6, 1, 103}, {7, 1, 106},
        {8, 1, 110}, {9, 1, 1001}, {10, 1, 1012}, {11, 1, 107}, {15, 14, 104}},
       13, 0, 0, 0, 0, 0, 0, 0, 0},
      {"lights 22 22 23", {{0, 2, 22}, {1, 2, 22}, {2, 2, 23}}, 0, 3, 2, 1, 0, 0, 0, 0, 0},
      {"switches", {{0, 3, 111}, {1, 3, 113}, {2, 3, 113}}, 0, 0, 0, 0, 0, 3, 1, 0, 2},
      {"outside the play area", {{-1, 0, 16}, {16, 0, 16}, {0, 15, 22}, {0, -1, 111}}, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    clear_grid();
    // SPOT needs a margin around the counted cells, x 0 to 15 and y 0 to 14, because the last case
    // writes at -1, at x 16 and at y 15.
    for (const Cell& cell : c.cells) SPOT[cell.x][cell.y] = cell.kind;
    COUNTLEFT();
    EXPECT_EQ((std::vector<MZINTEGER>{LEFT, LC1, LR1, LG1, LB1, LC2, LR2, LG2, LB2}),
              (std::vector<MZINTEGER>{c.left, c.lc1, c.lr1, c.lg1, c.lb1, c.lc2, c.lr2, c.lg2, c.lb2}))
        << c.what;
  }
  clear_grid();
  std::set<MZINTEGER> solid;
  for (MZINTEGER k = -5; k <= 1300; ++k)
    if (ISSOLID(k)) solid.insert(k);
  // Solid is not the opposite of breakable: 27, 30, 31 and 174 add nothing to LEFT and are not
  // solid either. Comparing whole sets catches an extra kind as well as a lacking one.
  EXPECT_EQ(solid, (std::set<MZINTEGER>{18, 19, 22, 23, 24, 111, 112, 113, 114, 115, 116}));
}

}  // namespace
}  // namespace gamerules
