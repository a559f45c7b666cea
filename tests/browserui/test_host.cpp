// The browse window's host program, started as a developer starts it: closing the
// window ends each run, and the program ends normally.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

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

}  // namespace
