// scripts/run.sh over stand-ins for its package check, CMake and the game: it configures only a
// build folder with no build system yet, always builds the program in the project folder, and
// starts the game with the arguments given in the folder it was started in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace run_script {

namespace fs = std::filesystem;

void write_script(const fs::path& p, const std::string& body) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "#!/usr/bin/env bash\n" << body;
  fs::permissions(p, fs::perms::owner_all);
}

std::string read_text(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// ROOT made a project folder of scripts/run.sh and stand-ins: the package check does nothing, CMake
// logs its calls to $CMAKE_LOG, a configure leaves a build system behind, a build a game that
// says its arguments and writes the folder it was started in to $GAME_FOLDER (when set).
void stand_in_project(const fs::path& root) {
  fs::create_directories(root / "scripts");
  fs::copy_file(fs::path(BRELLIES_SOURCE_DIR) / "scripts" / "run.sh", root / "scripts" / "run.sh");
  write_script(root / "scripts" / "deps.sh", "exit 0\n");
  write_script(root / "bin" / "cmake",
               "echo \"$*\" >>\"$CMAKE_LOG\"\n"
               "if [ \"$1\" = -S ]; then mkdir -p build && touch build/CMakeCache.txt build/Makefile; fi\n"
               "if [ \"$1\" = --build ]; then printf '#!/bin/sh\\necho \"game $*\"\\n"
               "[ -z \"$GAME_FOLDER\" ] || pwd -P >\"$GAME_FOLDER\"\\n' >build/brellies;"
               " chmod +x build/brellies; fi\n");
}

TEST(RunScript, ConfiguresOnlyABuildFolderWithoutABuildSystem) {
  struct Case {
    const char* what;
    const char* files;  // what the build folder holds before, made by the shell
    bool configures;
  };
  const Case cases[] = {
      {"no build folder", "", true},
      {"configured", "mkdir -p build && touch build/CMakeCache.txt build/Makefile", false},
      {"configured for Ninja", "mkdir -p build && touch build/CMakeCache.txt build/build.ninja", false},
      {"a configure broken off: a cache, no build system", "mkdir -p build && touch build/CMakeCache.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tree;
    const fs::path root = tree.path();
    stand_in_project(root);
    const fs::path log = root / "cmake.log", out = root / "out.txt";
    const std::string cd = "cd '" + root.string() + "' && ";
    ASSERT_EQ(std::system((cd + (*c.files ? c.files : "true")).c_str()), 0);
    const std::string run = cd + "CMAKE_LOG='" + log.string() + "' PATH='" + (root / "bin").string() +
                            "':\"$PATH\" bash scripts/run.sh one 'two words' >'" + out.string() + "' 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << read_text(out);
    const std::string calls = read_text(log);
    EXPECT_EQ(calls.find("-S . -B build") != std::string::npos, c.configures) << calls;
    EXPECT_NE(calls.find("--build build"), std::string::npos) << calls;
    EXPECT_NE(calls.find("--target program"), std::string::npos) << calls;
    EXPECT_EQ(read_text(out), "game one two words\n");
  }
}

// Started by a relative path from another folder, the script builds in the project folder and
// starts the game in the folder it was started in, with the arguments as given, so that a relative
// name counts from there as it does for the game itself.
TEST(RunScript, StartsTheGameInTheFolderItWasStartedIn) {
  TempDir tree;
  const fs::path root = tree.path() / "project", here = tree.path() / "here";
  stand_in_project(root);
  fs::create_directories(here);
  const fs::path log = tree.path() / "cmake.log", out = tree.path() / "out.txt", folder = tree.path() / "folder.txt";
  const std::string run = "cd '" + here.string() + "' && CMAKE_LOG='" + log.string() + "' GAME_FOLDER='" +
                          folder.string() + "' PATH='" + (root / "bin").string() +
                          "':\"$PATH\" bash ../project/scripts/run.sh ../ring.qlev >'" + out.string() + "' 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << read_text(out);
  EXPECT_EQ(read_text(out), "game ../ring.qlev\n");
  EXPECT_EQ(read_text(folder), fs::canonical(here).string() + "\n");
  EXPECT_NE(read_text(log).find("--build build"), std::string::npos) << read_text(log);
  EXPECT_TRUE(fs::is_regular_file(root / "build" / "brellies"));
  EXPECT_FALSE(fs::exists(here / "build"));
}

}  // namespace run_script
