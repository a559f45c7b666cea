// The game's own executable run headless, as CI and the benchmarks run it: on the null
// backend with an input script, nothing reading or capturing its frames; each run must end
// by itself, with the exit status and the lines on stderr that say how it ended.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "tests/replays/replay_runner.h"
#include "tests/replays/script_writer.h"
#include "tests/support/child_process.h"

using namespace replays;

namespace {

// A run that has not ended after this many seconds is killed (and fails its test).
constexpr unsigned kWatchdogSeconds = 120;

class HeadlessRun : public Replay {
 protected:
  void SetUp() override {
    Replay::SetUp();
    prepare_folder({});
  }

  // Starts the game on the program folder (or HOME) with SCRIPT and BRELLIES_INPUT_CLOSE_AFTER=30.
  ChildResult run_game(const std::string& script, std::string home = "") {
    if (home.empty()) home = home_.path().string();
    const std::string input = (home_.path() / "script.txt").string();
    std::ofstream(input) << script;
    return run_in_child([&] {
      ::alarm(kWatchdogSeconds);  // kept across exec
      for (const char* name : {"BRELLIES_CAPTURE", "BRELLIES_CAPTURE_EVERY", "BRELLIES_CAPTURE_LIMIT",
                               "BRELLIES_RECORD", "BRELLIES_SEED"})
        ::unsetenv(name);
      ::setenv("BRELLIES_PLATFORM", "null", 1);
      ::setenv("BRELLIES_HOME", home.c_str(), 1);
      ::setenv("BRELLIES_INPUT", input.c_str(), 1);
      ::setenv("BRELLIES_INPUT_CLOSE_AFTER", "30", 1);
      ::execl(BRELLIES_BINARY_DIR "/brellies", "brellies", static_cast<char*>(nullptr));
      std::_Exit(127);
    });
  }
};

TEST_F(HeadlessRun, EndsWhenTheScriptsCloseWasTakenByAWindow) {
  const std::string posted = ": used up; Close posted at frame ";
  const std::string stuck = ": the program was still running 300 frames after the Close posted at frame ";
  struct Case {
    const char* name;
    void (*script)(ScriptWriter&);
    int code;
    bool ended_stuck;
  } cases[] = {
      // The main menu takes the posted Close and the program ends as a player's close ends it.
      {"a script without Close", [](ScriptWriter& w) { w.wait(20).move(10, 10); }, 0, false},
      // The New Game window answers the script's Close (as closed) and stays on the main menu.
      {"a message window open", [](ScriptWriter& w) { w.wait(20).press(at::kNewGame).close(); }, 0, false},
      // The editor turns every close into its question about the unsaved level, and the
      // question answers the next one as closed: nothing ends it, so the run is ended.
      {"the editor's unsaved level",
       [](ScriptWriter& w) {
         new_level_with_a_block(w);
         w.close();
       },
       3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptWriter w;
    c.script(w);
    const ChildResult r = run_game(w.text());
    ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.err;
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(posted), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(stuck) != std::string::npos, c.ended_stuck) << r.err;
    EXPECT_EQ(r.err.find("ERROR OCCURED"), std::string::npos) << r.err;
  }
}

// A start that cannot go on ends in the crash report with 217, and on the null backend the
// report is on stderr as on the sdl backend without a display.
TEST_F(HeadlessRun, AFatalStartWritesTheCrashReport) {
  const fs::path sounds = home_.path() / "data" / "Brellies" / "sounds";
  struct Case {
    const char* name;
    std::function<std::string()> prepare;  // the program folder to start on
    const char* description;
  } cases[] = {
      {"a damaged sound file",
       [&] {
         // The sounds linked one by one, and the first one the start loads damaged.
         fs::remove(sounds);
         fs::create_directories(sounds);
         for (const fs::directory_entry& e : fs::directory_iterator(fs::path(BRELLIES_BINARY_DIR) / "data" /
                                                                     "Brellies" / "sounds"))
           fs::create_symlink(e.path(), sounds / e.path().filename());
         fs::remove(sounds / "Atomic_B-Tarnip-8470.wav");
         std::ofstream(sounds / "Atomic_B-Tarnip-8470.wav") << std::string("RIFF\x10\0\0\0WAVEjunkjunk", 20);
         return home_.path().string();
       },
       "The file has no wave format chunk"},
      {"a program folder that is not there", [&] { return (home_.path() / "missing").string(); },
       "Unable to load the font "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChildResult r = run_game("frame 3\nClose\n", c.prepare());
    ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.err;
    EXPECT_EQ(r.code, 217) << r.err;
    const size_t report = r.err.find(
        "Brellies - ERROR OCCURED: An Error Has Occured!\n\nPlease contact customer support with the following "
        "details\nand also say what you were doing when the error occured.\n\nDescription: \n");
    ASSERT_NE(report, std::string::npos) << r.err;
    const size_t description = r.err.find(c.description, report);
    EXPECT_NE(description, std::string::npos) << r.err;
    EXPECT_NE(r.err.find("\nStack Trace: \n", description), std::string::npos) << r.err;
  }
}

}  // namespace
