// The game's own executable run headless, as CI and the benchmarks run it: on the null
// backend with an input script, nothing reading or capturing its frames; each run must end
// by itself, with the exit status and the lines on stderr that say how it ended.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/replays/replay_runner.h"
#include "tests/replays/script_writer.h"
#include "tests/support/child_process.h"
#include "mz8suite/mz8crash.h"

using namespace replays;

namespace {

class HeadlessRun : public Replay {
 protected:
  void SetUp() override {
    Replay::SetUp();
    prepare_folder({});
  }

  // Starts the game on the program folder (or HOME) with SCRIPT and BRELLIES_INPUT_CLOSE_AFTER=30.
  ChildResult run_game(const std::string& script, std::string home = "") {
    const std::string input = write_script(script);
    if (home.empty()) home = home_.path().string();
    return run_in_child([&] { exec_game(input, home); }, kProgramBounds);
  }

  // run_game with the peak memory (VmHWM) of the game's process, read from /proc while it runs.
  struct PeakRun {
    ChildResult result;
    long peak_kb = 0;
  };
  PeakRun run_game_watched(const std::string& script) {
    const std::string input = write_script(script), home = home_.path().string();
    PeakRun run;
    // The child is the test program until its exec: only the game's own figures count.
    auto watch = [&](pid_t pid) {
      std::ifstream proc("/proc/" + std::to_string(pid) + "/status");
      std::string line;
      bool game = false;
      while (std::getline(proc, line)) {
        if (line.rfind("Name:", 0) == 0) game = line.find("brellies") != std::string::npos;
        if (game && line.rfind("VmHWM:", 0) == 0) run.peak_kb = std::max(run.peak_kb, std::stol(line.substr(6)));
      }
    };
    run.result = run_in_child([&] { exec_game(input, home); }, kProgramBounds, watch, std::chrono::milliseconds(2));
    return run;
  }

 private:
  std::string write_script(const std::string& script) {
    const std::string input = (home_.path() / "script.txt").string();
    std::ofstream(input) << script;
    return input;
  }
  [[noreturn]] void exec_game(const std::string& input, const std::string& home) const {
    for (const char* name : {"BRELLIES_CAPTURE", "BRELLIES_CAPTURE_EVERY", "BRELLIES_CAPTURE_LIMIT",
                             "BRELLIES_RECORD", "BRELLIES_SEED"})
      ::unsetenv(name);
    ::setenv("BRELLIES_PLATFORM", "null", 1);
    ::setenv("BRELLIES_HOME", home.c_str(), 1);
    ::setenv("BRELLIES_INPUT", input.c_str(), 1);
    ::setenv("BRELLIES_INPUT_CLOSE_AFTER", "30", 1);
    for (const auto& [name, value] : env_) ::setenv(name.c_str(), value.c_str(), 1);
    if (!start_folder_.empty() && ::chdir(start_folder_.c_str()) != 0) std::_Exit(126);
    // The run script's build says what it did on stdout; the test's own output is no place for it.
    if (by_run_script_ && !std::freopen("/dev/null", "w", stdout)) std::_Exit(126);
    const char* const program =
        by_run_script_ ? BRELLIES_SOURCE_DIR "/scripts/run.sh" : BRELLIES_BINARY_DIR "/brellies";
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : args_) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program, argv.data());
    std::_Exit(127);
  }

 protected:
  std::vector<std::pair<std::string, std::string>> env_;  // set for the runs besides the above
  std::vector<std::string> args_;                         // the game's arguments
  fs::path start_folder_;                                 // the folder it is started in, when set
  bool by_run_script_ = false;                            // started through scripts/run.sh
};

// The crash report's description, empty when there is none.
std::string report_description(const std::string& err) {
  const std::string from = "\nDescription: \n", to = "\nStack Trace: \n";
  const size_t start = err.find(from);
  if (start == std::string::npos) return "";
  const size_t end = err.find(to, start);
  return err.substr(start + from.size(), end == std::string::npos ? std::string::npos : end - start - from.size());
}

// NAME in the program folder made replaceable: a linked folder that holds it becomes a real folder
// of links to the built files, and its own link is removed; its path.
fs::path unshare(const fs::path& home, const fs::path& name) {
  const fs::path folder = home / name.parent_path(), built = fs::path(BRELLIES_BINARY_DIR) / name.parent_path();
  if (fs::is_symlink(folder)) {
    fs::remove(folder);
    fs::create_directories(folder);
    for (const fs::directory_entry& e : fs::directory_iterator(built))
      fs::create_symlink(e.path(), folder / e.path().filename());
  }
  fs::remove(home / name);
  return home / name;
}

// A font, the title picture or a sound grown to 1 GiB (the real file, then a hole that reads as
// zeros) is a file that cannot be read: the start goes as it goes with the file missing, and costs
// no more memory than a normal start, give or take 40 MB.
TEST_F(HeadlessRun, AHugeFontPictureOrSoundIsAFileThatCannotBeRead) {
  const char* const script = "frame 3\nClose\n";
  const PeakRun normal = run_game_watched(script);
  ASSERT_TRUE(normal.result.exited && normal.result.code == 0) << normal.result.err;
  ASSERT_GT(normal.peak_kb, 0);
  const char* const files[] = {"fonts/Futured.TTF", "data/Brellies/title1.bmq",
                               "data/Brellies/sounds/Atomic_B-Tarnip-8470.wav"};
  for (const char* name : files) {
    SCOPED_TRACE(name);
    prepare_folder({});
    const fs::path file = unshare(home_.path(), name);
    const ChildResult missing = run_game(script);
    ASSERT_TRUE(missing.exited) << missing.err;
    fs::copy_file(fs::path(BRELLIES_BINARY_DIR) / name, file);
    fs::resize_file(file, uintmax_t(1) << 30);  // sparse: nothing is written
    const PeakRun huge = run_game_watched(script);
    ASSERT_TRUE(huge.result.exited) << "signal " << huge.result.signal << "\n" << huge.result.err;
    EXPECT_EQ(huge.result.code, missing.code) << huge.result.err;
    EXPECT_EQ(report_description(huge.result.err), report_description(missing.err)) << huge.result.err;
    EXPECT_LT(huge.peak_kb, normal.peak_kb + 40 * 1000) << "a normal start peaks at " << normal.peak_kb << " kB";
  }
}

// A BRELLIES_SEED that is no seed ends the start with a message, never a run under some other
// seed: junk after a number, a sign, a number past the generator's 32 bits.
TEST_F(HeadlessRun, ASeedThatIsNoSeedEndsTheStart) {
  for (const char* seed : {"5junk", "-1", "4294967296", "4294967301", "99999999999", "0x", "seven"}) {
    SCOPED_TRACE(seed);
    env_ = {{"BRELLIES_SEED", seed}};
    const ChildResult r = run_game("frame 3\nClose\n");
    ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("BRELLIES_SEED=" + std::string(seed) + ": not a seed from 0 to 4294967295\n"),
              std::string::npos)
        << r.err;
  }
}

// BRELLIES_FOLLOW_BALL=1 leads the paddle under the ball; 0 leaves it to the pointer as unset does
// (it was taken as on), and another value is said and leaves it off.
TEST_F(HeadlessRun, TheBallIsFollowedOnlyWhenAskedWithOne) {
  const fs::path shots = home_.path() / "shots";
  args_ = {(fs::path(BRELLIES_BINARY_DIR) / "data" / "Brellies" / "levels" / "ring.qlev").string()};
  // The ball thrown at frame 60; the last frame shows where the paddle went.
  const char* const script =
      "frame 60\nMouseMove x=320 y=400\nMouseDown x=320 y=400 button=1 buttons=1\n"
      "frame 62\nMouseUp x=320 y=400 button=1\nframe 900\nClose\n";
  const auto last_frame = [&](const char* follow, std::string& err) {
    fs::remove_all(shots);
    env_ = {{"BRELLIES_CAPTURE", shots.string()}, {"BRELLIES_SEED", "5"}};
    if (follow) env_.push_back({"BRELLIES_FOLLOW_BALL", follow});
    const ChildResult r = run_game(script);
    EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
    err = r.err;
    std::ifstream in(shots / "last.bmp", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::string err;
  const std::string pointer = last_frame(nullptr, err), followed = last_frame("1", err);
  ASSERT_FALSE(pointer.empty());
  ASSERT_NE(followed, pointer) << "the paddle followed the ball no differently from the pointer";
  EXPECT_TRUE(last_frame("0", err) == pointer) << "BRELLIES_FOLLOW_BALL=0 led the paddle";
  EXPECT_EQ(err.find("BRELLIES_FOLLOW_BALL"), std::string::npos) << err;
  EXPECT_TRUE(last_frame("yes", err) == pointer) << "BRELLIES_FOLLOW_BALL=yes led the paddle";
  EXPECT_NE(err.find("BRELLIES_FOLLOW_BALL=yes: not 0 or 1; the paddle follows the pointer\n"), std::string::npos)
      << err;
}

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

// A minimised window presents no frame, yet the script's frames go on: its Restore and its Close
// come, and the Close of a script used up comes while the window stays minimised (VISIT WEBSITE
// minimises it to show the page).
TEST_F(HeadlessRun, AMinimisedRunEndsByTheScriptsClose) {
  const std::string posted = ": used up; Close posted at frame ";
  struct Case {
    const char* name;
    void (*script)(ScriptWriter&);
    bool by_posted_close;  // ended by the Close posted once the script was used up
  } cases[] = {
      {"minimised at frame 30, restored at 90, then closed",
       [](ScriptWriter& w) { w.wait(29).minimize().wait(59).restore().wait(9).close(); },
       false},
      {"closed while minimised", [](ScriptWriter& w) { w.wait(29).minimize().wait(59).close(); }, false},
      {"VISIT WEBSITE, then closed", [](ScriptWriter& w) { w.wait(20).press(at::kWebsite, 60).close(); }, false},
      {"VISIT WEBSITE as the script's last step", [](ScriptWriter& w) { w.wait(20).press(at::kWebsite, 60); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptWriter w;
    c.script(w);
    const ChildResult r = run_game(w.text());
    ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find(posted) != std::string::npos, c.by_posted_close) << r.err;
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

// The status line a scripted level writes (BRELLIES_STATUS) is written aside and renamed: never
// through a link planted at its name or at the name it was once written aside under.
TEST_F(HeadlessRun, TheStatusFileNeverFollowsALink) {
  const fs::path outside = home_.path() / "outside.txt", status = home_.path() / "status.txt";
  std::ofstream(outside) << "outside";
  fs::create_symlink(outside, status);
  fs::create_symlink(outside, status.string() + ".new");
  env_ = {{"BRELLIES_STATUS", status.string()}};
  args_ = {(fs::path(BRELLIES_BINARY_DIR) / "data" / "Brellies" / "levels" / "ring.qlev").string()};
  const ChildResult r = run_game("frame 30\nClose\n");
  ASSERT_TRUE(r.exited && r.code == 0) << "signal " << r.signal << "\n" << r.err;
  std::ifstream kept(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "outside");
  ASSERT_FALSE(fs::is_symlink(status));
  std::ifstream written(status);
  std::string line;
  std::getline(written, line);
  EXPECT_EQ(line.rfind("frame=", 0), 0u) << line;
  EXPECT_NE(line.find(" phase=play"), std::string::npos) << line;
}

// The reset marker "first time.txt" planted as a link to a read-only file outside the program folder:
// the start after a whole settings file consumes the link itself, and the file keeps its mode.
TEST_F(HeadlessRun, AResetMarkerThatIsALinkLeavesItsTargetsMode) {
  const ChildResult first = run_game("frame 3\nClose\n");
  ASSERT_TRUE(first.exited && first.code == 0) << how_it_ended(first) << "\n" << first.err;
  ASSERT_TRUE(fs::exists(home_.path() / "data" / "Brellies" / "acfg.cfg"));
  TempDir outside;
  ASSERT_TRUE(outside.ok());
  const fs::path target = outside.path() / "system.conf", marker = home_.path() / "first time.txt";
  std::ofstream(target) << "keep";
  const fs::perms read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(target, read_only);
  fs::create_symlink(target, marker);
  const ChildResult r = run_game("frame 3\nClose\n");
  ASSERT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(marker)));
  EXPECT_EQ(fs::status(target).permissions(), read_only);
  std::ifstream kept(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "keep");
}

// The recording and the status file at a character device (a null device made here, as
// BRELLIES_RECORD=/dev/null would be) write to it as it stands, and it stays that device; at a
// folder, each says once on stderr that it cannot be written, and the game plays on.
TEST_F(HeadlessRun, TheRecordingAndTheStatusFileWriteADeviceAsItStandsAndSayAFolderFails) {
  const fs::path record = home_.path() / "record", status = home_.path() / "status";
  const dev_t null_device = ::makedev(1, 3);
  for (const bool device : {true, false}) {
    SCOPED_TRACE(device ? "a null device at their names" : "a folder at their names");
    for (const fs::path& p : {record, status}) {
      fs::remove_all(p);
      if (!device) {
        fs::create_directory(p);
      } else if (::mknod(p.c_str(), S_IFCHR | 0666, null_device) != 0) {
        GTEST_SKIP() << "cannot make a character device here";
      }
    }
    env_ = {{"BRELLIES_RECORD", record.string()}, {"BRELLIES_STATUS", status.string()}};
    args_ = {(fs::path(BRELLIES_BINARY_DIR) / "data" / "Brellies" / "levels" / "ring.qlev").string()};
    const ChildResult r = run_game("frame 60\nClose\n");
    ASSERT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
    for (const fs::path& p : {record, status}) {
      struct stat st = {};
      ASSERT_EQ(::lstat(p.c_str(), &st), 0) << p;
      if (device) {
        EXPECT_TRUE(S_ISCHR(st.st_mode) && st.st_rdev == null_device) << p << " is no longer the device";
      } else {
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << p;
      }
    }
    const std::string says_record = "cannot write the input recording " + record.string() + "\n",
                      says_status = "cannot write the status file " + status.string() + "\n";
    const size_t status_said = r.err.find(says_status);
    EXPECT_EQ(r.err.find(says_record) != std::string::npos, !device) << r.err;
    EXPECT_EQ(status_said != std::string::npos, !device) << r.err;
    if (status_said != std::string::npos) {
      EXPECT_EQ(r.err.find(says_status, status_said + 1), std::string::npos) << "said more than once:\n" << r.err;
    }
  }
}

// A relative name of each file the developer's variables write counts from the folder the game was
// started in, never from the program folder the game goes to.
TEST_F(HeadlessRun, RelativeDeveloperFilesCountFromTheStartFolder) {
  start_folder_ = home_.path() / "started-here";
  fs::create_directories(start_folder_);
  env_ = {{"BRELLIES_STATUS", "status.txt"}, {"BRELLIES_RECORD", "record.txt"}, {"BRELLIES_CAPTURE", "shots"}};
  args_ = {(fs::path(BRELLIES_BINARY_DIR) / "data" / "Brellies" / "levels" / "ring.qlev").string()};
  const ChildResult r = run_game("frame 30\nClose\n");
  ASSERT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
  for (const char* written : {"status.txt", "record.txt", "shots/last.bmp"}) {
    EXPECT_TRUE(fs::is_regular_file(start_folder_ / written)) << written;
    EXPECT_FALSE(fs::exists(home_.path() / written)) << written << " in the program folder";
  }
}

// scripts/run.sh started from another folder starts the game in that folder: a relative level,
// input script, capture folder, status file and recording count from there, as they do for the
// game started there itself, and the files are written there. The script builds into the project's
// build/ folder, where the tests' build left nothing to do; it runs only when that folder is this
// test's own.
TEST_F(HeadlessRun, TheRunScriptStartsTheGameInTheFolderItWasStartedIn) {
  std::error_code ec;
  if (!fs::equivalent(fs::path(BRELLIES_SOURCE_DIR) / "build", BRELLIES_BINARY_DIR, ec))
    GTEST_SKIP() << "scripts/run.sh builds " BRELLIES_SOURCE_DIR "/build, not this test's " BRELLIES_BINARY_DIR;
  TempDir outside;
  ASSERT_TRUE(outside.ok());
  start_folder_ = outside.path() / "here";
  fs::create_directories(start_folder_);
  fs::copy_file(fs::path(BRELLIES_BINARY_DIR) / "data" / "Brellies" / "levels" / "ring.qlev",
                outside.path() / "ring.qlev");
  // The ball thrown at frame 60: the last frame shows the level in play.
  const std::string script =
      "frame 60\nMouseMove x=320 y=400\nMouseDown x=320 y=400 button=1 buttons=1\n"
      "frame 62\nMouseUp x=320 y=400 button=1\nframe 300\nClose\n";
  std::ofstream(start_folder_ / "play.txt") << script;
  // The packages are there (scripts/test.sh installed them): a missing one fails the run, never is
  // it installed by a test.
  const fs::path tools = outside.path() / "bin";
  fs::create_directories(tools);
  for (const char* tool : {"sudo", "apt-get"}) {
    std::ofstream(tools / tool) << "#!/bin/sh\necho \"$0 $*: a test installs no package\" >&2\nexit 1\n";
    fs::permissions(tools / tool, fs::perms::owner_all);
  }
  args_ = {"../ring.qlev"};
  const char* const path = std::getenv("PATH");
  // BRELLIES_INPUT here takes the place of the script run_game writes in the program folder.
  env_ = {{"PATH", tools.string() + ":" + (path ? path : "/usr/bin:/bin")},
          {"BRELLIES_INPUT", "play.txt"},
          {"BRELLIES_CAPTURE", "shots"},
          {"BRELLIES_STATUS", "status.txt"},
          {"BRELLIES_RECORD", "record.txt"},
          {"BRELLIES_SEED", "5"}};
  const char* const written[] = {"shots/last.bmp", "status.txt", "record.txt"};
  const auto last_frame = [&](bool by_run_script) {
    for (const char* name : written) fs::remove(start_folder_ / name);
    prepare_folder({});
    by_run_script_ = by_run_script;
    const ChildResult r = run_game(script);
    EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
    for (const char* name : written) {
      EXPECT_TRUE(fs::is_regular_file(start_folder_ / name)) << name;
      EXPECT_FALSE(fs::exists(fs::path(BRELLIES_SOURCE_DIR) / name)) << name << " in the project folder";
    }
    std::ifstream in(start_folder_ / "shots" / "last.bmp", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string game = last_frame(false);
  ASSERT_FALSE(game.empty());
  EXPECT_TRUE(last_frame(true) == game) << "scripts/run.sh showed another last frame than the game started there";
}

// A program folder whose path is too long for the game's own files is a refusal, not a crash: a
// plain message under the game's title that says why and what to do, in lines that fit a small
// screen, and the refused start's exit code; nothing is written in the folder.
TEST_F(HeadlessRun, AFolderPathTooLongEndsTheStartWithAPlainMessage) {
  const std::string base = home_.path().string() + "/";
  ASSERT_LT(base.size(), 190u);
  const fs::path deep = base + std::string(196 - base.size(), 'd');
  ASSERT_EQ(deep.string().size(), 196u);
  fs::create_directories(deep);
  const ChildResult r = run_game("frame 3\nClose\n", deep.string());
  ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
  EXPECT_EQ(r.code, 2) << r.err;  // the code a script sees for a refused start
  const std::string caption = "Brellies cannot start: ";
  ASSERT_EQ(r.err.rfind(caption, 0), 0u) << r.err;
  std::string said = r.err;  // its lines joined
  std::replace(said.begin(), said.end(), '\n', ' ');
  EXPECT_NE(said.find("The path of the game's folder is too long: at most 191 characters fit.  Move the game's "
                      "folder to a place with a shorter path, then start the game again."),
            std::string::npos)
      << r.err;
  for (const char* crash : {"ERROR OCCURED", "Stack Trace", "support", "0x"})
    EXPECT_EQ(r.err.find(crash), std::string::npos) << crash << " in\n" << r.err;
  std::istringstream lines(r.err.substr(caption.size()));
  for (std::string line; std::getline(lines, line);)
    EXPECT_LE(line.size(), REFUSAL_LINE_CHARACTERS) << line;
  EXPECT_TRUE(fs::is_empty(deep)) << "the refused start wrote in its folder";
}

// F1 and the arrow keys in play open the help page of the game's keys, which the play has from the
// start-up: the page a level shows on either key is the page F1 opens from the main menu.
TEST_F(HeadlessRun, F1AndAnArrowKeyInPlayOpenTheHelpPage) {
  const fs::path shots = home_.path() / "shots";
  // The frame shown 30 frames after the press of KEY, in a level or on the main menu.
  auto frame_after = [&](const Key& key, bool in_play) {
    fs::remove_all(shots);
    env_ = {{"BRELLIES_CAPTURE", shots.string()}, {"BRELLIES_CAPTURE_EVERY", "90"}};
    args_.clear();
    if (in_play) args_ = {(fs::path(BRELLIES_BINARY_DIR) / "data" / "Brellies" / "levels" / "ring.qlev").string()};
    ScriptWriter w;
    w.wait(59).key(key).wait(40).close();
    const ChildResult r = run_game(w.text());
    EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
    std::ifstream in(shots / "frame-000090.bmp", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string help_page = frame_after(keys::kF1, false);
  ASSERT_FALSE(help_page.empty());
  const Key left{0x25, 0x4B, 0, true};
  EXPECT_TRUE(frame_after(keys::kF1, true) == help_page) << "F1 in play";
  EXPECT_TRUE(frame_after(left, true) == help_page) << "the left arrow in play";
}

}  // namespace
