// The ship kinds' table walked family by family against what the game does with each: the arrival from a cell with its sound, the kinds that count as enemies, a shot's hit, the level source's legend and checks, the editor's palette.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "brellies/core/bshipkinds.h"
#include "brellies/editor/bpalette.h"
#include "brellies/objects/bpoolqueries.h"
#include "content/lib/levels.h"
#include "tests/gameobjects/gameobjects_fixture.h"

namespace gameobjects {
namespace {

// The list is a function static so that the hook lambda, which captures nothing, can reach it. It
// outlives each test, so SetUp and release() clear it.
std::vector<std::pair<MZINTEGER, MZINTEGER>>& played() {
  static std::vector<std::pair<MZINTEGER, MZINTEGER>> p;
  return p;
}

class ShipTable : public GameObjects {
 protected:
  void SetUp() override {
    GameObjects::SetUp();
    // s.last is inclusive, so every later image of a family gets a sprite too, not only the kind a
    // cell sends.
    for (const ShipKind& s : kShipKinds) put_sprites(s.kind, s.last, 24, 20);
    put_sprite(KIND_LASER, 4, 20);
    put_sprites(KIND_EXPLOSION, KIND_EXPLOSION_LAST, 40, 40);
    put_sprite(KIND_FLOATING_TEXT, 10, 10);
    LEVEL = 2;
    // The level's win score multiplies a shot's points; 13 makes the factor easy to tell apart in
    // the score text.
    WINSCORE[2] = 13;
    played().clear();
    rule_sound_hook = [](MZINTEGER slot, MZINTEGER vol) { played().push_back({slot, vol}); };
  }
  void TearDown() override {
    // The hook is global, so it is removed here; otherwise later tests would go on recording into
    // played().
    rule_sound_hook = nullptr;
    GameObjects::TearDown();
  }
  // Cell (4, 3) emptied with SPOT4 = KIND under the ship setting MODE; the kinds made.
  static std::vector<MZINTEGER> release(MZINTEGER kind, MZINTEGER mode) {
    clear_objects();
    played().clear();
    SHIPMODE = mode;
    // Both tile layers are emptied, so the ship waiting in SPOT4 is the only thing the cell has
    // left to give.
    SPOT[4][3] = SPOT2[4][3] = 0;
    SPOT4[4][3] = kind;
    // CHECKSPOT takes its cell from the globals IX and IY, so they must be set before the call.
    IX = 4;
    IY = 3;
    CHECKSPOT(0.0, 0.0);
    // The waiting ship is used up in every case, also when ships are off or the kind is one that
    // no cell sends.
    EXPECT_EQ(SPOT4[4][3], 0) << kind;
    std::vector<MZINTEGER> made;
    for (MZINTEGER n = 0; n <= BITMAX; ++n)
      if (bit_live(n)) made.push_back(bit_kind(n));
    return made;
  }
};

// Each family's arrival sound and volume written out, apart from the rows.
TEST(ShipRows, HoldTheArrivalSoundsWrittenOut) {
  struct Arrival {
    MZINTEGER kind, sound, volume;
  };
  for (const Arrival& a : {Arrival{KIND_SHIP, 6, 50}, Arrival{KIND_SHIPS3_FIRST, 5, 60},
                           Arrival{KIND_SHIPS2_FIRST, 16, 60}, Arrival{KIND_HUNTER, 7, 60}}) {
    const ShipKind* s = ship_row(a.kind);
    // Stops the test before a missing row is dereferenced.
    ASSERT_NE(s, nullptr) << a.kind;
    EXPECT_EQ(s->sound, a.sound) << a.kind;
    EXPECT_EQ(s->volume, a.volume) << a.kind;
  }
}

TEST_F(ShipTable, ACellSendsEachRowsShipWithItsSoundAndNothingElse) {
  for (const ShipKind& s : kShipKinds) {
    // Comparing the whole list also rules out a second object made beside the ship.
    EXPECT_EQ(release(s.kind, SHIPS_HALF_DAMAGE), std::vector<MZINTEGER>{s.kind}) << s.name;
    EXPECT_EQ(played(), (std::vector<std::pair<MZINTEGER, MZINTEGER>>{{s.sound, s.volume}})) << s.name;
    EXPECT_TRUE(release(s.kind, SHIPS_NONE).empty()) << s.name << " with ships off";
    EXPECT_TRUE(played().empty()) << s.name;
    // The family's later images are no ship a cell sends.
    for (MZINTEGER k = s.kind + 1; k <= s.last; ++k) {
      EXPECT_TRUE(release(k, SHIPS_HALF_DAMAGE).empty()) << k;
      EXPECT_TRUE(played().empty()) << k;
    }
  }
}

TEST_F(ShipTable, EveryKindOfAFamilyCountsAsAnEnemyAndNoOtherButTheDucks) {
  std::set<MZINTEGER> family;
  for (const ShipKind& s : kShipKinds)
    for (MZINTEGER k = s.kind; k <= s.last; ++k) family.insert(k);
  // One object at a time, so the count can only be 0 or 1; the range also tries many kinds that
  // belong to no family.
  for (MZINTEGER k = 1; k < 300; ++k) {
    clear_objects();
    place(3, k, 200, 100);
    const bool duck = k == KIND_DUCK_ROW1 || k == KIND_DUCK_ROW2;
    // || binds tighter than ?:, so this reads as (in a family or a duck) ? 1 : 0.
    EXPECT_EQ(SHIPCOUNT(), family.count(k) || duck ? 1 : 0) << k;
  }
}

TEST_F(ShipTable, AShotsHitOnEachKindOfAFamilyLeavesWhatItsRowSays) {
  for (const ShipKind& s : kShipKinds)
    for (MZINTEGER k = s.kind; k <= s.last; ++k) {
      clear_objects();
      FREEZEMODE = 1;  // the explosion stands still
      SCORE = 0;
      place(5, k, 200, 100, s.family == ShipFamily::Diving ? 14 : 3, 1);
      // The laser rises by 25 before it looks for a target: from 115 to 90, so its 20 rows overlap
      // the ship that starts at 100.
      place(9, KIND_LASER, 210, 115, 0, -25);
      // New objects take the slots after BITN, so the explosion lands in 21 and the score text in
      // 22.
      BITN = 20;
      update_shot(9, KIND_LASER);
      EXPECT_FALSE(bit_live(5)) << k;
      ASSERT_EQ(bit_kind(21), KIND_EXPLOSION) << k;
      EXPECT_EQ(BITX[21], 200 + s.shot.ex) << k;
      EXPECT_EQ(BITY[21], 100 + s.shot.ey) << k;
      ASSERT_EQ(bit_kind(22), KIND_FLOATING_TEXT) << k;
      EXPECT_EQ(BITX[22], 200 + s.shot.tx) << k;
      EXPECT_EQ(BITY[22], 100 + s.shot.ty) << k;
      EXPECT_EQ(BITB[22], s.shot.value * 13) << k;
    }
}

TEST_F(ShipTable, TheLegendRoundTripsAndTheChecksRefuseKindsNoRowSends) {
  std::set<char> legend;
  for (const ShipKind& s : kShipKinds) {
    ASSERT_NE(s.legend, 0) << s.name;
    legend.insert(s.legend);
    EXPECT_EQ(content::ship_of(s.legend), s.kind) << s.name;
    std::vector<content::Level> levels;
    std::string error;
    // A ship row has 16 cells like the tile row: the legend character and 15 dots, which puts the
    // ship at column 0 of row 0.
    const std::string source = "level 1\nbackground images/sea.jpg\ntiles\n" + std::string(16, 'a') + "\nships\n" +
                               std::string(1, s.legend) + std::string(15, '.') + "\nend\n";
    ASSERT_TRUE(content::parse_levels(source, levels, error)) << s.name << ": " << error;
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].ship[0][0], s.kind) << s.name;
  }
  // Tries every printable ASCII character except the space; those without a row may give 0 or
  // less, but no kind.
  for (int c = 33; c < 127; ++c)
    if (!legend.count(char(c))) {
      EXPECT_LE(content::ship_of(char(c)), 0) << "'" << char(c) << "' names a kind";
    }
  // Mixes numbers outside the families with later images such as 140, 144 and 153, which exist as
  // sprites but can't be placed in a level.
  for (MZINTEGER k : {1, 56, 58, 140, 142, 144, 153, 161, 500}) {
    content::Level level;
    level.ship[3][3] = k;
    bool refused = false;
    // Searches all messages for the one about kinds, so other complaints about this bare level
    // don't affect the result.
    for (const std::string& p : content::check_level(level)) refused = refused || p.find("no ship kind") != std::string::npos;
    EXPECT_TRUE(refused) << k;
  }
}

TEST_F(ShipTable, ThePaletteOffersEachRowOnceAtItsPlace) {
  const auto& columns = palette_columns(2);
  // A multiset keeps duplicates, so a kind offered twice is counted as 2 and fails.
  std::multiset<MZINTEGER> offered;
  for (const auto& column : columns) offered.insert(column.begin(), column.end());
  for (const ShipKind& s : kShipKinds) {
    // Must hold before the cast below, where a negative column would turn into a huge index.
    ASSERT_GE(s.palette.column, 0) << s.name;
    EXPECT_EQ(offered.count(s.kind), 1u) << s.name;
    EXPECT_EQ(columns.at(size_t(s.palette.column)).at(size_t(s.palette.row)), s.kind) << s.name;
  }
  // With each row found once, an equal total means the palette column holds no kind without a row.
  EXPECT_EQ(offered.size(), std::size(kShipKinds));
}

}  // namespace
}  // namespace gameobjects
