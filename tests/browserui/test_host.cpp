// The browse window's host program, started as a developer starts it: closing the
// window ends each run, and the program ends normally.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/program_start.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(BrowseHost, ClosingTheWindowEndsEachRunAndTheProgram) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string script = (dir.path() / "close.txt").string();
  std::ofstream(script) << "frame 100\nClose\nframe 300\nClose\n";
  const std::filesystem::path built(BRELLIES_BINARY_DIR);
  const ChildResult r =
      start_program({built / "browse_host", {"*", "\\tmp\\"}, {{"BRELLIES_INPUT", script}}}, built, FolderBy::kHome);
  ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("load: RESULT1 1"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("save: RESULT1 1"), std::string::npos) << r.err;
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

// Runs BODY with this thread, and so the program it starts, on one processor shared with a busy
// loop: the program is interrupted often, at any point of its run.
ChildResult beside_a_busy_loop(const std::function<ChildResult()>& body) {
  cpu_set_t all;
  if (::sched_getaffinity(0, sizeof all, &all) != 0) return body();
  int cpu = 0;
  while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &all)) ++cpu;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  ::sched_setaffinity(0, sizeof one, &one);
  const pid_t busy = ::fork();
  if (busy == 0) {
    volatile unsigned long spins = 0;
    for (;;) spins = spins + 1;
  }
  ChildResult r = body();
  if (busy > 0) {
    ::kill(busy, SIGKILL);
    ::waitpid(busy, nullptr, 0);
  }
  ::sched_setaffinity(0, sizeof all, &all);
  return r;
}

// The browse window's timers (the pulsing row under the pointer, the preview's delay, the
// type-ahead's pause) follow the null clock as the rest of a headless run does: one script gives
// the same frames run alone and run beside a busy loop on its processor.
TEST(BrowseHost, OneScriptGivesTheSameFramesWhateverTheLoad) {
  namespace fs = std::filesystem;
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const fs::path pictures = dir.path() / "pictures", built(BRELLIES_BINARY_DIR);
  fs::create_directories(pictures);
  for (const char* name : {"sea.jpg", "space.jpg"})
    fs::copy_file(built / "data" / "Brellies" / "images" / name, pictures / name);
  // The pointer over a row (it pulses), a click (the preview comes after its delay), a row
  // hovered, type-ahead keys a few frames apart, then each of the two dialogs closed.
  const std::string script = (dir.path() / "browse.txt").string();
  std::ofstream(script) << "frame 5\nMouseMove x=380 y=140\n"
                           "frame 30\nMouseDown x=380 y=140 button=1 buttons=1\nframe 31\nMouseUp x=380 y=140 button=1\n"
                           "frame 60\nMouseMove x=380 y=160\n"
                           "frame 80\nKeyDown vk=0x53 scan=0x1F ch=115\nChar ch=115\nKeyUp vk=0x53 scan=0x1F\n"
                           "frame 84\nKeyDown vk=0x50 scan=0x19 ch=112\nChar ch=112\nKeyUp vk=0x50 scan=0x19\n"
                           "frame 150\nClose\nframe 250\nClose\n";
  const auto frames_of_a_run = [&](bool loaded) {
    const fs::path shots = dir.path() / "shots";
    fs::remove_all(shots);
    const ProgramStart start{built / "browse_host",
                             {"*", pictures.string()},
                             {{"BRELLIES_INPUT", script}, {"BRELLIES_CAPTURE", shots.string()},
                              {"BRELLIES_CAPTURE_EVERY", "3"}, {"BRELLIES_SEED", "7"}}};
    const auto run = [&] { return start_program(start, built, FolderBy::kHome); };
    const ChildResult r = loaded ? beside_a_busy_loop(run) : run();
    EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
    std::vector<std::string> frames;
    for (int n = 3;; n += 3) {
      char name[40];
      std::snprintf(name, sizeof name, "frame-%06d.bmp", n);
      std::ifstream in(shots / name, std::ios::binary);
      if (!in) break;
      frames.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove_all(shots);
    return frames;
  };
  const std::vector<std::string> alone = frames_of_a_run(false);
  ASSERT_GE(alone.size(), 80u);
  EXPECT_GT(std::set<std::string>(alone.begin(), alone.end()).size(), alone.size() / 2)
      << "the script shows too little that moves with time";
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("beside a busy loop, run " + std::to_string(run));
    const std::vector<std::string> loaded = frames_of_a_run(true);
    ASSERT_EQ(loaded.size(), alone.size());
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < alone.size(); ++i)
      if (loaded[i] != alone[i] && differ++ == 0) first = 3 * (i + 1);
    EXPECT_EQ(differ, 0u) << "frames differ, the first of them frame " << first;
  }
}

}  // namespace
