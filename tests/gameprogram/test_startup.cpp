// The game program's start-up: campaign tables, the command line, a headless run on the generated data tree, and F4.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "brellies/files/bconfig.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bobjects.h"
#include "brellies/files/bplayer.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/objects/bpickups.h"
#include "brellies/objects/bpickups.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/play/bsweep.h"
#include "brellies/rules/btiles.h"
#include "quelso2/qmsgwnd.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qglobals.h"
#include "quelso2/qsound.h"
#include "tests/gameprogram/program_fixture.h"
#include "tests/support/child_process.h"

using namespace gameprogram;

namespace {

class Startup : public GameProgram {};

}  // namespace

TEST_F(Startup, CampaignTables) {
  make_campaign_tables();
  const int64_t expected[51] = {5000,    10,      13,      16,      20,      26,      33,      42,      54,
                                70,      91,      110,     150,     190,     250,     330,     430,     560,
                                730,     950,     1200,    1600,    2000,    2700,    3500,    4500,    5900,
                                7700,    10000,   13000,   17000,   22000,   28000,   37000,   48000,   63000,
                                82000,   100000,  130000,  180000,  230000,  300000,  390000,  510000,  670000,
                                870000,  1100000, 1400000, 1900000, 2400000, 3200000};
  for (int i = 0; i <= 50; ++i) {
    EXPECT_EQ(WINSCORE[i], expected[i]) << i;
    EXPECT_EQ(WINPRIZE[i], i == 0 ? 0 : i + 3) << i;
    EXPECT_EQ(ENTRYFEE[i], i) << i;
  }
  EXPECT_EQ(WINSCORE[51], 0);
  EXPECT_EQ(WINPRIZE[200], 0);
}

TEST_F(Startup, CommandLineCases) {
  const std::string start = "\\home\\player\\";
  const std::string long_name = std::string(250, 'a') + ".qlev";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    MZINTEGER mode;
    std::string map, player;  // MAPPATH and PLAYERFILENAME afterwards
  };
  const Case cases[] = {
      {"nothing", {}, 0, "", ""},
      {"a level in any case", {"\\lv\\One.QLev"}, 1, "\\lv\\One.QLev", ""},
      {"a player", {"\\p\\me.qpla"}, 2, "", "\\p\\me.qpla"},
      {"the last one decides", {"\\lv\\a.QLev", "\\p\\me.QPLA"}, 2, "\\lv\\a.QLev", "\\p\\me.QPLA"},
      {"a level after a player", {"\\p\\me.qpla", "\\lv\\b.qlev"}, 1, "\\lv\\b.qlev", "\\p\\me.qpla"},
      {"other names are ignored", {"\\lv\\x.qlevel", "readme.txt", "-v"}, 0, "", ""},
      {"relative to the starting folder", {"levels\\c.qlev"}, 1, start + "levels\\c.qlev", ""},
      {"a bare name", {"d.qlev"}, 1, start + "d.qlev", ""},
      {"too long once made whole: ignored, never cut", {long_name}, 0, "", ""},
      {"a drive path kept", {"C:\\x\\e.qlev"}, 1, "C:\\x\\e.qlev", ""},
  };
  for (const Case& c : cases) {
    reset_all_units();
    read_command_line(c.args, start);
    EXPECT_EQ(PARAMMODE, c.mode) << c.what;
    EXPECT_EQ(MAPPATH.str(), c.map) << c.what;
    EXPECT_TRUE(MAPFILENAME.empty()) << c.what;
    EXPECT_EQ(PLAYERFILENAME.str(), c.player) << c.what;
  }
}

TEST_F(Startup, LevelFromTheCommandLineRunsHeadlessAndEndsOnAClose) {
  link_data_tree();
  write_level("levels/first.qlev");
  ASSERT_TRUE(platform::set_working_folder(home_.internal() + "levels\\"));
  platform::null::keep_frames(true);
  EXPECT_EQ(run_program({"first.qlev"}, "frame 3\nClose\n"), 0);
  EXPECT_FALSE(fs::exists(host("data/Brellies/acfg.cfg"))) << "a close in play rewrites no settings";
  EXPECT_EQ(GAMELEVELMODE, MODE_TEST_LEVEL);
  EXPECT_EQ(MAPPATH.str(), home_.internal() + "levels\\first.qlev");
  // Sounds in their slots, 19 the ducks'; 10 and 11 empty.
  int sounds = 0;
  for (MZINTEGER slot = 1; slot <= 21; ++slot) {
    const bool expected = slot != 10 && slot != 11;
    EXPECT_EQ(SND[slot] != nullptr, expected) << slot;
    sounds += SND[slot] != nullptr;
  }
  EXPECT_EQ(sounds, 19);
  EXPECT_NE(FONT1, nullptr);
  for (TTIMER* t : {CBT, GAMETIMER, SHIPTIMER, BEATTIMER, INVINCIBLEPADDLETIMER, FLAMETIMER, MULTITIMER,
                    PADDLESIZETIMER, SPEEDTIMER, DUCKTIMER3, TRAFFICLIGHTTIMER, PADDLESOUNDTIMER})
    EXPECT_NE(t, nullptr);
  // The level was shown: the presented frame holds the row of blocks over the sea.
  int w = 0, h = 0;
  const std::vector<uint32_t>& frame = platform::null::last_frame(w, h);
  ASSERT_EQ(w, 640);
  ASSERT_NE(VIDEO123_2, nullptr);
  for (int x : {20, 300, 620})
    EXPECT_EQ(frame[size_t(45) * size_t(w) + size_t(x)] & 0xFFFFFF, VIDEO123_2->GETPIXEL(x, 45) & 0xFFFFFF) << x;
  EXPECT_NE(VIDEO123_2->GETPIXEL(20, 45), VIDEO123_1->GETPIXEL(20, 45));
}

TEST_F(Startup, WithoutALevelTheMenuEndsOnACloseAndSavesTheSettings) {
  link_data_tree();
  EXPECT_EQ(run_program({}, "frame 3\nClose\n"), 0);
  EXPECT_TRUE(fs::exists(host("data/Brellies/acfg.cfg")));
}

// A player named on the command line whose password field no login can pass (a hash damaged in
// or before its prefix, a clear password longer than the field), or a file of zeros with no name:
// the start reports a damaged file (the window closed: the file is kept) and no save rewrites it.
// Each start runs in a child, as a start of its own.
TEST_F(Startup, APlayerOnTheCommandLineWithADamagedPasswordHashIsReportedAndKept) {
  link_data_tree();
  auto file = [](const std::string& password) {
    std::string b(1, '\0');
    auto be32 = [&b](int32_t v) {
      for (int shift = 24; shift >= 0; shift -= 8) b.push_back(char(uint32_t(v) >> shift));
    };
    for (const std::string& s : {std::string("Cy"), password}) {
      be32(int32_t(s.size()));
      b += s;
    }
    for (int i = 0; i < 8 + 100 + 1; ++i) be32(i == 4 ? 1 : 0);
    return b;
  };
  const std::string hash =
      "$argon2id$v=19$m=7168,t=5,p=1$c2FsdHNhbHRzYWx0c2FsdA$aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut short", file("$argon2id$v=19$m=7168,t=5,p=1$damaged")},
      {"a space before", file(" " + hash)},
      {"its prefix in capitals", file("$ARGON2ID" + hash.substr(9))},
      {"its prefix without the 2", file("$argonid" + hash.substr(9))},
      {"a NUL in its prefix", file(std::string(hash).replace(3, 1, 1, '\0'))},
      {"zeros", std::string(445, '\0')},
  };
  const std::string path = home_.internal() + "data\\Brellies\\players\\Cy.qpla";
  for (const auto& [what, b] : cases) {
    SCOPED_TRACE(what);
    home_.write("data/Brellies/players/Cy.qpla", b);
    const ChildResult r = run_in_child([&] {
      message_window_log().clear();
      const int code = run_program({path}, "frame 3\nClose\n");
      if (!message_window_log().empty()) std::fputs(message_window_log()[0].c_str(), stderr);
      std::fflush(stderr);
      std::_Exit(code);
    }, kProgramBounds);
    ASSERT_TRUE(r.exited) << how_it_ended(r);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "/hError Loading Player/nThere was an error loading the file/n" + path +
                         "/b&Delete File/b&Continue");
    std::ifstream in(host("data/Brellies/players/Cy.qpla"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), b);
  }
}

// Temporaries of saves that a copy of the game ended mid-way: the start removes those of every
// file the game saves, and keeps one that another running copy holds while it writes, and files
// the game does not save.
TEST_F(Startup, TheStartRemovesStaleSaveTemporariesButNotAHeldOne) {
  link_data_tree();
  fs::create_directories(host("data/Brellies/camp"));
  const std::vector<std::string> stale = {
      "data/Brellies/.acfg.cfg.a1B2c3",     "data/Brellies/.test.qfx.Zz9yX8",
      "data/Brellies/players/.Ann.qpla.q1w2e3", "data/Brellies/levels/.trial.qlev.u7i8o9",
      "data/Brellies/camp/.level3.qfx.k4L5m6"};
  const std::vector<std::string> kept = {"data/Brellies/players/.notes.txt.a1b2c3", "data/Brellies/players/Ann.qpla",
                                         "data/Brellies/levels/.trial.qlev.tmp"};
  for (const std::string& f : stale) home_.write(f, "half");
  for (const std::string& f : kept) home_.write(f, "keep");
  const std::string held = "data/Brellies/players/.Bob.qpla.h3Ld00";
  home_.write(held, "writing");
  const int fd = ::open(host(held).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // as the other copy holds it until its rename
  EXPECT_EQ(run_program({}, "frame 3\nClose\n"), 0);
  for (const std::string& f : stale) EXPECT_FALSE(fs::exists(host(f))) << f;
  for (const std::string& f : kept) EXPECT_TRUE(fs::exists(host(f))) << f;
  EXPECT_TRUE(fs::exists(host(held)));
  ::close(fd);
}

// The game's own files must fit below its folder within the system's path length: a folder whose path
// has up to 191 characters (its trailing separator not counted) starts, a longer one is refused at the
// start with a plain message under the game's title that says why, and no crash report. Each start
// runs guarded, as the game's executable runs it, in a child.
TEST_F(Startup, TheProgramFolderPathHasALimitThatTheStartNames) {
  const std::string base = home_.internal();
  struct Case {
    size_t length;
    bool starts;
  };
  for (const Case c : {Case{190, true}, Case{191, true}, Case{192, false}}) {
    SCOPED_TRACE(c.length);
    const std::string deep = std::string(c.length - base.size(), 'd');
    link_data_tree(deep);
    ASSERT_EQ(MAINDIR.size(), c.length + 1) << "the folder's path and its separator";
    const ChildResult r = run_in_child([&] {
      int code = -1;
      try {
        code = mz8_run_guarded([&] { return run_program({}, "frame 3\nClose\n"); });
      } catch (const ProgramEnded& e) {
        code = e.code;  // the end of a report
      }
      std::fflush(stderr);
      std::_Exit(code);
    }, kProgramBounds);
    ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
    EXPECT_EQ(r.code, c.starts ? 0 : 2) << r.err;  // the code a script sees for a refused start
    EXPECT_EQ(fs::exists(home_.path() / deep / "data" / "Brellies" / "acfg.cfg"), c.starts);
    EXPECT_EQ(r.err.find("ERROR OCCURED"), std::string::npos) << r.err;
    std::string said = r.err;  // its lines joined
    std::replace(said.begin(), said.end(), '\n', ' ');
    EXPECT_EQ(said.find("Brellies cannot start: The path of the game's folder is too long: at most 191 characters"),
              c.starts ? std::string::npos : 0)
        << r.err;
  }
}

TEST_F(Startup, F4FlipsFullScreenAndASecondF4RestoresTheWindow) {
  link_data_tree();
  write_level("levels/first.qlev");
  const std::string level = home_.internal() + "levels\\first.qlev";
  const std::string press = "KeyDown vk=0x73 scan=0x3E\n", release = "KeyUp vk=0x73 scan=0x3E\n";
  EXPECT_EQ(run_program({level}, "frame 4\n" + press + "frame 5\n" + release + "frame 9\nClose\n"), 0);
  EXPECT_EQ(FULLSCREEN, 1);
  EXPECT_EQ(stored_fullscreen(), 1) << "the settings hold the new mode at once";
  for (const std::string& m : message_window_log()) ADD_FAILURE() << m;

  reset_all_units();
  fs::remove(host("data/Brellies/acfg.cfg"));
  MAINDIR = MZSTRING(home_.internal());
  // A second process: the close the first run's shutdown posted to its window is not seen, and
  // the script counts from the frames the backend has already presented (else its early events
  // would arrive in one frame and make one press).
  for (platform::Event e; platform::poll_event(e);) {
  }
  const long long base = platform::null::frame_count();
  auto at = [base](int n) { return "frame " + std::to_string(base + n) + "\n"; };
  EXPECT_EQ(run_program({level}, at(4) + press + at(5) + release + at(12) + press + at(16) + release + at(24) +
                                     "Close\n"),
            0);
  EXPECT_EQ(FULLSCREEN, 0);
  EXPECT_EQ(stored_fullscreen(), 0);
  int x = 0, y = 0;
  platform::window_position(x, y);
  EXPECT_EQ(WINLEFT, WINX);
  EXPECT_EQ(WINTOP, WINY);
  EXPECT_EQ(x, WINX) << "the window came back where it was";
  EXPECT_EQ(y, WINY);
}
