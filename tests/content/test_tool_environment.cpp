// The build's tools that start the game, run from a shell that holds the game's developer variables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/data_tree.h"
#include "tests/support/program_start.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

// make_campaign writes the campaign, and the autopilot plays a level of it, whatever developer
// variables the shell that started the build holds: a relative input script, which names no file
// from the tool's folder, stopped both ("the platform does not start"), and a recording, captured
// frames and a status file were written where the developer's own run of the game wanted them.
TEST(ContentTools, TheToolsThatStartTheGameReadNoDeveloperVariables) {
  const fs::path built(BRELLIES_BINARY_DIR);
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const fs::path program = dir.path() / "program", developer = dir.path() / "developer";
  // The campaign's sources linked, the folders it is written to real and empty.
  link_data_tree_entries(program, {"data/Brellies/camp", "data/Brellies/levels", "data/Brellies/thumbs"});
  using Variables = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* what;
    Variables variables;
  } cases[] = {
      {"a relative input script", {{"BRELLIES_INPUT", fs::relative(developer / "close.txt").string()}}},
      {"a recording, captures and a status file",
       {{"BRELLIES_RECORD", (developer / "record.txt").string()},
        {"BRELLIES_CAPTURE", (developer / "shots").string()},
        {"BRELLIES_CAPTURE_EVERY", "1"},
        {"BRELLIES_STATUS", (developer / "status.txt").string()},
        {"BRELLIES_FOLLOW_BALL", "1"}}},
  };
  const std::string report = (dir.path() / "report.txt").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(developer);
    fs::create_directories(developer);
    fs::remove_all(program / "data" / "Brellies" / "camp");
    fs::remove(report);
    struct Tool {
      const char* name;
      std::vector<std::string> args;
    } tools[] = {{"make_campaign", {program.string(), BRELLIES_SOURCE_DIR "/content/levels.txt"}},
                 {"campaign_autopilot", {program.string(), "1", report, "level1.qfx"}}};
    for (const Tool& t : tools) {
      SCOPED_TRACE(t.name);
      // A run that never ends spins: 120 s of its own processor time end it, however busy the
      // machine. The autopilot waits for the level's process, which the guard against a hang
      // counts with it, as its process group.
      ProgramStart start{built / "content" / t.name, t.args, c.variables, ChildBounds{120, kHangSeconds}};
      const ChildResult r = start_program(start, developer, FolderBy::kHome);
      ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
      EXPECT_EQ(r.code, 0) << r.err;
    }
    EXPECT_TRUE(fs::is_regular_file(program / "data" / "Brellies" / "camp" / "level50.qfx"));
    std::ifstream in(report);
    const std::string played{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(played.find("autopilot level1.qfx"), std::string::npos) << played;
    EXPECT_TRUE(fs::is_empty(developer)) << "the tools wrote the developer's files";
  }
}
