// The game's executable started on a program folder whose toolkit sheet is damaged, as a script starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/data_tree.h"
#include "tests/support/program_start.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

// A start that cannot read the toolkit's sheet is refused, and a script sees it: it ends with 2
// whichever button of the debug box ends it. Yes (the box's first button, which a headless run
// without an answer takes too) ended the start with 0 as if the game had run and closed; No goes
// on to the sheet's own message.
TEST(DamagedSheetStart, EndsWithTheRefusedCodeWhicheverButtonEndsIt) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  link_data_tree_entries(dir.path(), {"data/quelso.qsp"});
  dir.write("data/quelso.qsp", "");
  struct Case {
    const char* what;
    const char* answers;  // the input script's answers to the boxes
  } cases[] = {{"no answer", ""}, {"Yes", "answer 6\n"}, {"No", "answer 7\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path script = dir.write("script.txt", std::string(c.answers) + "frame 3\nClose\n");
    ProgramStart start{fs::path(BRELLIES_BINARY_DIR) / "brellies", {}, {{"BRELLIES_INPUT", script.string()}}};
    const ChildResult r = start_program(start, dir.path(), FolderBy::kHome);
    ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.err.find("ERROR OCCURED"), std::string::npos) << "a crash report\n" << r.err;
  }
}
