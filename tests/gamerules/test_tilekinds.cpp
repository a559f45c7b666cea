// The tile kinds' table walked kind by kind against what the game does with each: hits, the count to break, solidity, drawing and images, the level source's legend and checks, the editor's palette.
#include <set>
#include <string>
#include <vector>

#include "brellies/play/bgraphics.h"
#include "brellies/editor/bpalette.h"
#include "brellies/files/bsprites.h"
#include "brellies/core/btilekinds.h"
#include "content/lib/levels.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/reg.h"
#include "tests/gamerules/rules_fixture.h"

namespace gamerules {
namespace {

// Walks the rows of kTileKinds and compares what each row says about a kind with what the game,
// the level source and the editor's palette do with it. The tests of game behaviour go through
// shared globals: alone() puts one kind on an empty grid and recounts LEFT, then ball_hit() sets
// the cell, heat and time for one CHECKSPOT call. A hit can change or empty the cell, so alone()
// has to run again before the next kind is tried.
class TileTable : public Rules {
 protected:
  // KIND alone on the grid at (5, 5), no key held, the tiles counted.
  static void alone(MZINTEGER kind) {
    clear_grid();
    clear_objects();
    SPOT[5][5] = kind;
    // Keys and LEFT decide whether a lock opens, so neither may carry over from the kind tried
    // before.
    REDKEY = GREENKEY = BLUEKEY = 0;
    COUNTLEFT();
  }
  // A ball's hit on (5, 5) without heat, long after the last hit; true when it bounces.
  static bool ball_hit() {
    // Lights and switches ignore a hit that follows another within a tenth of a second, so
    // repeated calls would otherwise stall on them.
    quiet();
    IX = 5;
    IY = 5;
    FLAMEMODE = 0;
    return CHECKSPOT(3.0, 4.0);
  }
};

// The sound slot each hit sound of the table plays.
MZINTEGER slot_of(TileSound s) {
  switch (s) {
    case TileSound::Hit: return 12;
    case TileSound::Smash: return 14;
    case TileSound::TrafficLight: return 8;
    case TileSound::None: break;
  }
  // Only None gets here; -1 matches no slot above, and the caller asks only about rows that name a
  // sound.
  return -1;
}

TEST_F(TileTable, EachKindsFirstHitPlaysItsSoundAndLeavesWhatItsRowSays) {
  for (const TileKind& t : kTileKinds) {
    alone(t.kind);
    sounds().clear();
    const bool bounce = ball_hit();
    // Without heat, a kind with a response must bounce the ball, and the empty cell and kinds
    // without a routine must let it through.
    const bool named = t.routine != TileRoutine::None && t.routine != TileRoutine::Empty;
    EXPECT_EQ(bounce, named) << t.name;
    if (t.sound != TileSound::None) {
      ASSERT_FALSE(sounds().empty()) << t.name;
      // Only the first sound is compared, because some kinds add a second: 108 plays slot 12 and
      // then 17.
      EXPECT_EQ(sounds().front().first, slot_of(t.sound)) << t.name;
    } else if (!named) {
      EXPECT_TRUE(sounds().empty()) << t.name;
      EXPECT_EQ(SPOT[5][5], t.kind) << t.name << ": a hit on a kind without a response changes nothing";
    }
    // Debris and dust only where the row names a set.
    const Made m = made();
    if (t.debris < 0) {
      EXPECT_EQ(m.debris, 0) << t.name;
    }
    if (t.dust < 0) {
      EXPECT_EQ(m.dust, 0) << t.name;
    }
    // Exact counts hold for this routine alone; 104, for example, makes 2 dust on its first hit,
    // not 4.
    if (t.routine == TileRoutine::Block) {
      EXPECT_EQ(m.debris, t.debris < 0 ? 0 : 2) << t.name;
      EXPECT_EQ(m.dust, t.dust < 0 ? 0 : 4) << t.name;
    }
  }
}

TEST_F(TileTable, SolidKindsStandEveryBallHitAndNoOtherDoes) {
  for (const TileKind& t : kTileKinds) {
    if (t.kind == 0) continue;
    alone(t.kind);
    bool stands = true;
    // Four hits are one more than the longest breaking sequence, 104 to 105 to 106 to 0. A kind
    // may change and still stand, as 22 does by cycling through 23 and 24.
    for (int n = 0; n < 4 && stands; ++n) stands = ball_hit() && SPOT[5][5] != 0;
    EXPECT_EQ(stands, t.solid) << t.name;
    EXPECT_EQ(ISSOLID(t.kind), t.solid) << t.name;
  }
  EXPECT_FALSE(ISSOLID(-1));
  EXPECT_FALSE(ISSOLID(5000));
}

TEST_F(TileTable, KindsToBreakHoldTheLevelUntilBallsBreakThem) {
  for (const TileKind& t : kTileKinds) {
    alone(t.kind);
    EXPECT_EQ(LEFT, t.to_break ? 1 : 0) << t.name;
    if (!t.to_break) continue;
    // Three hits suffice even for 104, and the loop stops early so that an emptied cell is not hit
    // again.
    for (int n = 0; n < 3 && SPOT[5][5] != 0; ++n) ball_hit();
    EXPECT_EQ(SPOT[5][5], 0) << t.name << " still stands after three hits";
    COUNTLEFT();
    EXPECT_EQ(LEFT, 0) << t.name;
  }
}

TEST_F(TileTable, DrawnKindsShowOnThePlayfieldFromTheirOwnImages) {
  MAINDIR = MZSTRING(platform::from_host_path(BRELLIES_BINARY_DIR) + "\\");
  SCENE = 1;
  LOADGRAPHICS();
  ASSERT_NE(VIDEO123_1, nullptr);
  for (const TileKind& t : kTileKinds) {
    alone(t.kind);
    REFRESHVIEW();
    bool painted = false;
    // Cells are 40 by 20 pixels, so (5, 5) covers x 200 to 239 and y 100 to 119. One pixel
    // differing from VIDEO123_1 counts as painted.
    for (int y = 100; y < 120; ++y)
      for (int x = 200; x < 240; ++x) painted = painted || VIDEO123_2->GETPIXEL(x, y) != VIDEO123_1->GETPIXEL(x, y);
    EXPECT_EQ(painted, t.drawn) << t.name;
    EXPECT_EQ(drawable_tile(t.kind), t.drawn) << t.name;
    if (!t.drawn) continue;
    // A cell-sized image of its own, not the sheet's filler for an unused slot.
    ASSERT_NE(SPRITEP[t.kind], nullptr) << t.name;
    EXPECT_EQ(SPRITEP[t.kind]->MYWIDTH, 40) << t.name;
    EXPECT_EQ(SPRITEP[t.kind]->MYHEIGHT, 20) << t.name;
  }
  // Numbers in use elsewhere must not pass as tiles: 190 is a pickup and 1013 begins a debris set.
  for (MZINTEGER k : {-1, 1, 32, 102, 119, 173, 190, 1013}) EXPECT_FALSE(drawable_tile(k)) << k;
  free_graphics();
  free_sprites_and_glyphs();
}

TEST_F(TileTable, TheLegendRoundTripsAndTheChecksRefuseOnlyUnnamedKinds) {
  std::set<char> legend;
  for (const TileKind& t : kTileKinds) {
    if (t.legend != 0) {
      legend.insert(t.legend);
      EXPECT_EQ(content::tile_of(t.legend), t.kind) << t.name;
      std::vector<content::Level> levels;
      std::string error;
      const std::string source =
          "level 1\nbackground images/sea.jpg\ntiles\n" + std::string(1, t.legend) + std::string(15, '.') + "\nend\n";
      ASSERT_TRUE(content::parse_levels(source, levels, error)) << t.name << ": " << error;
      ASSERT_EQ(levels.size(), 1u);
      EXPECT_EQ(levels[0].tile[0][0], t.kind) << t.name;
    }
    content::Level level;
    level.tile[0][0] = t.kind;
    bool refused = false;
    // Only this message counts, since a level with a single tile may draw other complaints.
    for (const std::string& p : content::check_level(level)) refused = refused || p.find("no tile kind") != std::string::npos;
    EXPECT_EQ(refused, t.routine == TileRoutine::None) << t.name;
  }
  // The printable characters except the space; one outside the legend may give 0 or a negative
  // value, but no kind.
  for (int c = 33; c < 127; ++c) {
    if (!legend.count(char(c))) {
      EXPECT_LE(content::tile_of(char(c)), 0) << "'" << char(c) << "' names a kind";
    }
  }
  EXPECT_EQ(content::tile_of('.'), -1);
  // A value no row gives is refused too.
  content::Level level;
  level.tile[3][3] = 500;
  bool refused = false;
  for (const std::string& p : content::check_level(level)) refused = refused || p.find("no tile kind") != std::string::npos;
  EXPECT_TRUE(refused);
}

TEST_F(TileTable, ThePaletteOffersEachPlacedKindOnceAtItsPlace) {
  const auto& columns = palette_columns(0);
  // A multiset keeps duplicates, so a kind offered twice counts 2 and fails.
  std::multiset<MZINTEGER> offered;
  for (const auto& column : columns) offered.insert(column.begin(), column.end());
  size_t placed_rows = 0;
  for (const TileKind& t : kTileKinds) {
    const bool placed = t.palette.column >= 0;
    EXPECT_EQ(offered.count(t.kind), placed ? 1u : 0u) << t.name;
    // This also keeps a negative column from being turned into a huge index below.
    if (!placed) continue;
    ++placed_rows;
    EXPECT_TRUE(t.drawn && t.routine != TileRoutine::None) << t.name << " is offered but is no drawn kind with a response";
    EXPECT_EQ(columns.at(size_t(t.palette.column)).at(size_t(t.palette.row)), t.kind) << t.name;
  }
  // Each placed row was found exactly once, so equal totals leave no room for an offered kind
  // without a row.
  EXPECT_EQ(offered.size(), placed_rows) << "the palette offers a kind no row places";
}

}  // namespace
}  // namespace gamerules
