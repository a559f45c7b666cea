// The level source reader and the playability checks, on small levels written
// in the source's own legend.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "brellies/core/bpickupkinds.h"
#include "content/lib/levels.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

using content::Level;

namespace {

// One level block from a tiles grid and an optional pickups grid.
std::string block(const std::string& tiles, const std::string& pickups = "", const std::string& extra = "") {
  std::string s = "level 1\nbackground images/sea.jpg\ntiles\n" + tiles;
  if (!pickups.empty()) s += "pickups\n" + pickups;
  return s + extra + "end\n";
}

Level parse_one(const std::string& text) {
  std::vector<Level> v;
  std::string error;
  EXPECT_TRUE(content::parse_levels(text, v, error)) << error;
  return v.empty() ? Level{} : v.front();
}

std::string problems_of(const Level& l) {
  std::string all;
  for (const std::string& p : content::check_level(l)) all += p + "\n";
  return all;
}

}  // namespace

TEST(LevelSource, GridsMapTheLegendAndRowsNotGivenAreEmpty) {
  Level l = parse_one(
      "; a comment\n"
      "custom demo\nbackground builtin/aurora.qtg\n"
      "tiles\na#*1(7+.........\n..............hL\n"
      "pickups\n$.r.............\n"
      "hidden\nh...............\n"
      "ships\n..............du\nend\n");
  EXPECT_EQ(l.campaign, 0);
  EXPECT_EQ(l.file_name(), "demo.qlev");
  EXPECT_EQ(l.background_name(), "aurora.qtg");
  EXPECT_EQ(l.background_folder(), "data\\Brellies\\builtin\\");
  const int tiles[] = {16, 18, 107, 22, 174, 27, 114, 0};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(l.tile[x][0], tiles[x]) << x;
  EXPECT_EQ(l.tile[14][1], 104);
  EXPECT_EQ(l.tile[15][1], 1012);
  EXPECT_EQ(l.pickup[0][0], 85);
  EXPECT_EQ(l.pickup[2][0], 190);
  EXPECT_EQ(l.hidden[0][0], 1);
  EXPECT_EQ(l.ship[14][0], 57);
  EXPECT_EQ(l.ship[15][0], 141);
  for (int y = 2; y < 15; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(l.tile[x][y], 0);
  EXPECT_EQ(parse_one(block("aaaa............\n")).file_name(), "level1.qfx");
}

TEST(LevelSource, FaultsNameTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"level 1\ntiles\naaaa\nend\n", "line 3: a grid row must be 16 characters wide"},
      {"level 1\ntiles\naaaa..........@.\nend\n", "line 3: '@' means nothing in this grid"},
      {"level 1\npickups\na...............\nend\n", "line 3: 'a' means nothing in this grid"},
      {"level 1\nhidden\nx...............\nend\n", "line 3: 'x' means nothing in this grid"},
      {"aaaa............\n", "line 1: a grid row outside a grid"},
      {"level 0\nend\n", "line 1: a campaign level is numbered 1 to 50"},
      {"level 51\nend\n", "line 1: a campaign level is numbered 1 to 50"},
      {"level 2\nend\nlevel 2\nend\n", "line 3: level 2 is there twice"},
      {"custom Big\nend\n", "line 1: a custom level needs a name"},
      {"level 1\nlevel 2\nend\n", "line 2: the level before has no \"end\""},
      {"level 1\ntiles\n", "line 3: the last level has no \"end\""},
      {"level 1\nbackground sea.jpg\nend\n", "line 2: a background is a folder"},
      {"level 1\nbackground ../../x/y.jpg\nend\n", "line 2: a background is a folder"},
      {"tiles\n", "line 1: \"tiles\" outside a level"},
  };
  for (const Case& c : cases) {
    std::vector<Level> v;
    std::string error;
    EXPECT_FALSE(content::parse_levels(c.text, v, error)) << c.text;
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.text << " gave: " << error;
  }
  std::string sixteen_rows = "level 1\ntiles\n";
  for (int i = 0; i < 16; ++i) sixteen_rows += "a...............\n";
  std::vector<Level> v;
  std::string error;
  EXPECT_FALSE(content::parse_levels(sixteen_rows + "end\n", v, error));
  EXPECT_EQ(error, "line 18: a grid has at most 15 rows");
}

// The source's tools read it whole: only a regular file within the bound is read, and anything
// else is refused at once (a pipe's open waits for a writer; /dev/zero never ends, its read filling
// the memory). Each case runs in a child that an alarm ends and whose memory is bounded.
TEST(LevelSource, OnlyARegularFileWithinTheBoundIsRead) {
  TempDir dir;
  const std::filesystem::path& d = dir.path();
  ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", d / "zeros");
  std::filesystem::create_symlink("loop", d / "loop");
  std::filesystem::create_directory(d / "folder");
  std::ofstream(d / "levels.txt") << block("S\n");
  std::ofstream(d / "huge") << block("S\n");
  std::filesystem::resize_file(d / "huge", uint64_t(8) << 30);
  std::ofstream(d / "at the bound") << block("S\n");
  std::filesystem::resize_file(d / "at the bound", content::kMaxLevelSourceBytes);
  struct Case {
    const char* name;
    const char* seen;
  };
  const Case cases[] = {
      {"levels.txt", "read 46"},
      {"at the bound", "read 16777216"},
      {"pipe", "refused"},
      {"zeros", "refused"},
      {"loop", "refused"},
      {"folder", "refused"},
      {"missing", "refused"},
      {"huge", "refused: larger than the 16777216 bytes it may hold"},
  };
  for (const Case& c : cases) {
    const ChildResult r = run_in_child([&] {
      if (!limit_data_growth(size_t(256) << 20)) std::_Exit(3);
      std::string text, error;
      const bool read = content::read_level_source((d / c.name).string(), text, error);
      std::fprintf(stderr, "%s", read ? ("read " + std::to_string(text.size())).c_str()
                                      : error.find("larger") == 0 ? ("refused: " + error).c_str() : "refused");
    }, ChildBounds{5, kHangSeconds});
    EXPECT_TRUE(r.exited) << c.name << ": " << how_it_ended(r);
    EXPECT_EQ(r.err, c.seen) << c.name;
  }
}

TEST(LevelChecks, PlayableLevelsPass) {
  // Each is clearable only through the rule it shows.
  const char* const playable[][2] = {
      {"aaaa............\n", ""},
      // A bomb beside the wall clears the solid blocks next to it.
      {"................\n.###............\n.#a#............\n.#*#............\n", ""},
      // The detonator sets off the charges that wall the blocks in.
      {"+++.............\n+a+.............\n+++.............\n.........7......\n", ""},
      // The red key comes out of a block the ball can reach.
      {"(((.............\n(a(.............\n(((.............\n........c.......\n",
       "................\n................\n................\n........r.......\n"},
      // Lights in two states, reachable.
      {"1.2.............\n", ""},
      // Locks that wall nothing in need no key: they open once the blocks are gone.
      {"((((............\n....aaaa........\n", ""},
  };
  for (const auto& c : playable) EXPECT_EQ(problems_of(parse_one(block(c[0], c[1]))), "") << c[0];
}

TEST(LevelChecks, FaultsAreFound) {
  struct Case {
    const char* tiles;
    const char* pickups;
    const char* expect;
  };
  const Case cases[] = {
      {"................\n", "", "nothing to break"},
      {"#x(+7...........\n", "", "nothing to break"},
      {"1...1...........\naaaa............\n", "", "the traffic lights all start alike"},
      {"4...4...........\naaaa............\n", "", "the brown switches all start alike"},
      {"+...aaaa........\n", "", "charges 114 have no detonator"},
      {"8...aaaa........\n", "", "detonator 28 has no charges"},
      {"###.............\n#a#.............\n###.............\n", "", "tile 16 at (1,1) can never be reached"},
      {"#x#.............\n#a#.............\n###.............\n", "", "tile 16 at (1,1) can never be reached"},
      // Touching at a corner is no way through.
      {".#..............\n#a#.............\n.#..............\n", "", "tile 16 at (1,1) can never be reached"},
      // The only key lies behind the lock it opens.
      {"{{{.............\n{a{.............\n{{{.............\n", ".b..............\n",
       "no blue key is left for the one at"},
      // A green key does not open red locks.
      {"(((.............\n(a(.............\n(((.............\n........c.......\n",
       "................\n................\n................\n........g.......\n", "no red key is left"},
      // A light behind a wall keeps the others from ever agreeing.
      {"###.1...........\n#2#.............\n###.............\n", "", "tile 23 at (1,1) can never be reached"},
      {"a...............\n", ".$..............\n", "a pickup or ship at (1,0) lies under no tile"},
      {"#a..............\n", "$...............\n", "the pickup or ship at (0,0) is never released"},
      {"aaa.............\n", "!!!.............\n", "3 Instant Death pickups (two at most)"},
  };
  for (const Case& c : cases) {
    const std::string found = problems_of(parse_one(block(c.tiles, c.pickups)));
    EXPECT_NE(found.find(c.expect), std::string::npos) << c.tiles << "gave:\n" << found;
  }
}

// The first pickup slot that no row gives: no kind today, whichever kinds the table gains.
int32_t free_pickup_slot() {
  for (const SlotRange& r : kPickupSlots)
    for (MZINTEGER k = r.first; k <= r.last; ++k)
      if (!pickup_row(k)) return k;
  return KIND_PICKUP2_LAST + 1;
}

TEST(LevelChecks, ValuesOutsideTheGameAreNamed) {
  struct Case {
    int layer;  // 0 tile, 1 pickup, 2 hidden, 3 ship
    int32_t value;
    std::string expect;
  };
  const int32_t free_pickup = free_pickup_slot();
  const Case cases[] = {{0, 99, "tile 99 at (0,0) is no tile kind"},
                        {0, 1013, "tile 1013"},
                        {1, 89 + 100, "pickup 189 at (0,0) is no pickup kind"},
                        {1, free_pickup, "pickup " + std::to_string(free_pickup) + " at (0,0) is no pickup kind"},
                        {2, 2, "hidden flag 2 at (0,0)"},
                        {3, 58, "ship 58 at (0,0) is no ship kind"}};
  for (const Case& c : cases) {
    Level l = parse_one(block("aaaa............\n"));
    int32_t(*layers[4])[15] = {l.tile, l.pickup, l.hidden, l.ship};
    layers[c.layer][0][0] = c.value;
    if (c.layer == 2) l.pickup[0][0] = 85;
    const std::string found = problems_of(l);
    EXPECT_NE(found.find(c.expect), std::string::npos) << c.value << " gave:\n" << found;
  }
  Level l = parse_one(block("aaaa............\n"));
  l.hidden[1][0] = 1;
  EXPECT_NE(problems_of(l).find("a hidden flag at (1,0) hides no pickup"), std::string::npos);
}
