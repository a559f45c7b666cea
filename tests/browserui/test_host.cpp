// The browse window's host program, started as a developer starts it: closing the
// window ends each run, and the program ends normally.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/platform.h"
#include "tests/support/program_start.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(BrowseHost, ClosingTheWindowEndsEachRunAndTheProgram) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string script = (dir.path() / "close.txt").string();
  std::ofstream(script) << "frame 100\nClose\nframe 300\nClose\n";
  const std::string command = "cd '" + std::string(BRELLIES_BINARY_DIR) +
                              "' && BRELLIES_PLATFORM=null BRELLIES_INPUT='" + script +
                              "' timeout 120 ./browse_host '*' '\\tmp\\' 2>&1";
  FILE* out = ::popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  std::array<char, 256> buf;
  while (std::fgets(buf.data(), int(buf.size()), out)) text += buf.data();
  const int status = ::pclose(out);
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  EXPECT_NE(text.find("load: RESULT1 1"), std::string::npos) << text;
  EXPECT_NE(text.find("save: RESULT1 1"), std::string::npos) << text;
}

// Started from a program folder below a folder whose name has no Windows-1252 spelling, the host
// opens the browse window in that folder, which it shows by the stand-in of that name.
TEST(BrowseHost, StartsFromAProgramFolderBelowAFolderOfAnyName) {
  namespace fs = std::filesystem;
  const fs::path built(BRELLIES_BINARY_DIR);
  for (const ForeignFolder& above : kForeignFolders)
    for (FolderBy by : {FolderBy::kHome, FolderBy::kOwnFolder}) {
      SCOPED_TRACE(std::string(above.name) + ", " + describe(by));
      TempDir dir;
      ASSERT_TRUE(dir.ok());
      const fs::path folder = dir.path() / above.name / "Browse";
      fs::create_directories(folder);
      fs::create_symlink(built / "fonts", folder / "fonts");
      fs::create_symlink(built / "data", folder / "data");
      const std::string script = (dir.path() / "close.txt").string();
      std::ofstream(script) << "frame 100\nClose\nframe 300\nClose\n";
      const ChildResult r =
          start_program({built / "browse_host", {"*", folder.string()}, {{"BRELLIES_INPUT", script}}}, folder, by);
      ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.err;
      EXPECT_EQ(r.code, 0) << r.err;
      const std::string shown = dir.internal() + above.stand_in + "\\Browse";
      EXPECT_NE(r.err.find("load: RESULT1 1, PATH " + shown + ","), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("save: RESULT1 1, PATH " + shown + ","), std::string::npos) << r.err;
    }
}

}  // namespace
