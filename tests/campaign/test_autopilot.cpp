// The autopilot on small levels of its own, each played in a child process on a
// fresh start of the game: it aims at the tiles it can reach, and counts only
// the balls lost in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "brellies/core/bgameglobals.h"
#include "brellies/files/blevelfile.h"
#include "content/lib/autopilot.h"
#include "content/lib/game_session.h"
#include "content/lib/levels.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"
#include "tests/support/data_tree.h"

namespace fs = std::filesystem;

TEST(Autopilot, ClearsBlocksInPocketsAndLosesNoBall) {
  struct Case {
    const char* name;
    const char* tiles;
  };
  const Case cases[] = {
      // One block at the head of a shaft one cell wide, in the middle and by the wall.
      {"shaft", "......###.......\n......#a#.......\n......#.#.......\n......#.#.......\n"},
      {"corner", "##..............\na#..............\n.#..............\n.#..............\n"},
      // Blocks behind a cracked solid wall.
      {"cracked", "................\n..%%%%%%%%%%%%..\n..%aaaaaaaaaa%..\n..%%%%%%%%%%%%..\n"},
  };
  const fs::path folder = fs::temp_directory_path() / ("brellies-autopilot-" + std::to_string(std::random_device()()));
  fs::create_directories(folder);
  const auto results = platform::run_in_children(std::size(cases), 0, [&](size_t i) {
    std::vector<content::Level> levels;
    std::string error;
    const std::string text =
        std::string("custom ") + cases[i].name + "\nbackground builtin/marble.qtg\ntiles\n" + cases[i].tiles + "end\n";
    if (!content::parse_levels(text, levels, error) || !content::check_level(levels[0]).empty()) return error;
    if (!content::start_game_headless(data_tree(), 4242)) return std::string("no start");
    const content::Level& l = levels[0];
    for (int x = 0; x < content::kLevelColumns; ++x)
      for (int y = 0; y < content::kLevelRows; ++y) SPOT[x][y] = l.tile[x][y], SPOT2[x][y] = SPOT3[x][y] = SPOT4[x][y] = 0;
    BACKGROUNDFILENAME = MZSTRING(l.background_name());
    BACKGROUNDPATH = MZSTRING(l.background_folder());
    const std::string path = platform::from_host_path(folder.string()) + "\\";
    MAPPATH = MZSTRING(path);
    MAPFILENAME = MZSTRING(l.file_name());
    if (SAVEMAP() != 0) return std::string("not saved");
    return content::autopilot_play(path, l.file_name(), 10, 120 * 30, 1000).summary();
  });
  fs::remove_all(folder);
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(results[i]) << cases[i].name;
    const std::string& s = *results[i];
    EXPECT_EQ(s.rfind("cleared in ", 0), 0u) << cases[i].name << ": " << s;
    EXPECT_NE(s.find(", 0 balls lost"), std::string::npos) << cases[i].name << ": " << s;
  }
}
