// Random play in every screen and mode of the game: no crash, no error window but those the game
// means to show, nothing started outside the program, and the data files still read afterwards.
#include <unistd.h>

#include "brellies/screens/bcampaign.h"
#include "brellies/files/bconfig.h"
#include "brellies/editor/beditmenu.h"
#include "brellies/editor/beditor.h"
#include "brellies/program/bflow.h"
#include "brellies/play/bextragames.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bpickups.h"
#include "brellies/screens/bhelppages.h"
#include "brellies/menus/bmainmenu.h"
#include "mz8suite/mz8win32.h"
#include "brellies/files/blevelfile.h"
#include "brellies/screens/boptions.h"
#include "brellies/files/bplayer.h"
#include "brellies/playstate/bplaystate.h"
#include "tests/soak/soak_fixture.h"
#include "tests/support/child_process.h"

using namespace soak;

namespace {

// Menus and dialogs: pointing and clicking, some typing, keys now and then.
const Profile kMenus{};

// Play: the mouse moves the paddle most frames, throws held balls with sweeps and fires; few keys.
Profile play_profile() {
  Profile p;
  p.move = 0.7;
  p.jerk = 0.08;
  p.press = 0.05;
  p.key = 0.015;
  p.typing = 0.01;
  p.close = 0.00005;
  return p;
}

class SoakScreens : public Soak {
 protected:
  std::string player_file() const { return home_.internal() + "data\\Brellies\\players\\Soaker.qpla"; }
  // The stored player again, when random play retired it.
  void keep_player(int64_t entry) {
    if (!fs::exists(host("data/Brellies/players/Soaker.qpla"))) store_player("Soaker", "pw", entry);
  }
  // The program started, and the stored player (made again when missing, at ENTRY) loaded.
  void start_as_player(int64_t entry) {
    keep_player(entry);
    startup();
    PLAYERPATH = MAINDIR + "data\\Brellies\\players\\";
    PLAYERFILENAME = "Soaker.qpla";
    ASSERT_EQ(LOADPLAYER(), 0);
  }
  // A custom level of the generated data tree.
  std::string some_level() const {
    for (const fs::directory_entry& f : fs::directory_iterator(host("data/Brellies/levels")))
      if (f.path().extension() == ".qlev") return f.path().filename().string();
    return "";
  }
};

// Leaves none of the variables the soak reads set, in a child that then sets its own.
void unset_soak_variables() {
  for (const char* name : {"BRELLIES_SOAK_FRAMES", "BRELLIES_SOAK_DEFAULT_FRAMES", "BRELLIES_SOAK_SEED", "BRELLIES_CI"})
    ::unsetenv(name);
}

}  // namespace

// The frame count and the seed are read whole, decimal or 0x hexadecimal; a text that is no such
// number fails the test, never runs a soak of one frame, of the long run or of a wrapped seed. The
// frames come from BRELLIES_SOAK_FRAMES, else CI's short run, else the run CTest gives (its bound
// fits no long one), else the long run of a program started by hand.
TEST(SoakVariables, AreReadWholeOrFailTheTest) {
  struct Case {
    const char* name;
    const char* text;
    const char* reads;           // the value read, or nullptr: refused
    const char* also = nullptr;  // another variable set, as NAME=VALUE
  } cases[] = {{"BRELLIES_SOAK_FRAMES", "1000", "1000"},
               {"BRELLIES_SOAK_FRAMES", "0x3E8", "1000"},
               {"BRELLIES_SOAK_FRAMES", "1e3", nullptr},
               {"BRELLIES_SOAK_FRAMES", "0", nullptr},
               {"BRELLIES_SOAK_FRAMES", "-5", nullptr},
               {"BRELLIES_SOAK_FRAMES", "99999999999999999999", nullptr},
               {"BRELLIES_SOAK_DEFAULT_FRAMES", "2000", "2000"},
               {"BRELLIES_SOAK_DEFAULT_FRAMES", "2k", nullptr},
               {"BRELLIES_SOAK_DEFAULT_FRAMES", "", "100000"},
               {"BRELLIES_SOAK_FRAMES", "3000", "3000", "BRELLIES_SOAK_DEFAULT_FRAMES=1000"},
               {"BRELLIES_SOAK_DEFAULT_FRAMES", "1000", "500", "BRELLIES_CI=1"},
               {"BRELLIES_SOAK_SEED", "126239499", "126239499"},
               {"BRELLIES_SOAK_SEED", "0xFF", "255"},
               {"BRELLIES_SOAK_SEED", "5junk", nullptr},
               {"BRELLIES_SOAK_SEED", "-1", nullptr},
               {"BRELLIES_SOAK_SEED", "0x", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "=" + c.text + (c.also ? std::string(" ") + c.also : ""));
    const ChildResult r = run_in_child([&] {
      unset_soak_variables();
      ::setenv(c.name, c.text, 1);
      if (c.also) ::putenv(const_cast<char*>(c.also));
      try {
        const bool frames = std::string_view(c.name).find("FRAMES") != std::string_view::npos;
        std::fprintf(stderr, "%s", std::to_string(frames ? uint64_t(frame_budget()) : soak_seed("t")).c_str());
      } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "refused: %s", e.what());
      }
    });
    ASSERT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
    if (c.reads) {
      EXPECT_EQ(r.err, c.reads);
    } else {
      EXPECT_EQ(r.err.rfind("refused: " + std::string(c.name) + "=" + c.text + ": not ", 0), 0u) << r.err;
    }
  }
}

// Under CTest, with none of the soak's variables set (the README's plain ctest), a soak case takes
// the run that fits CTest's bound on processor time: 1,000 frames, not the long run of a program
// started by hand, which ended there at the bound. One case is run so, by CTest, in this build.
TEST(SoakUnderCTest, ACaseWithNoVariableSetTakesTheShortRun) {
  const ChildResult r = run_in_child(
      [] {
        unset_soak_variables();
        ::setenv("BRELLIES_TEST_CPU_SECONDS", "50", 1);  // within this child's own bound
        ::dup2(2, 1);
        ::execl(BRELLIES_CTEST_COMMAND, "ctest", "--test-dir", BRELLIES_BINARY_DIR, "-V", "-R",
                "^SoakScreens\\.LevelMenuAndCampaignBoard$", static_cast<char*>(nullptr));
        std::_Exit(127);
      },
      kProgramBounds);
  if (r.err.find("No tests were found") != std::string::npos)
    GTEST_SKIP() << "CTest runs the soak's cases as one test in this build";
  EXPECT_TRUE(r.exited && r.code == 0) << how_it_ended(r) << "\n" << r.err;
  EXPECT_NE(r.err.find(", 1000 frames ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("100% tests passed, 0 tests failed out of 1"), std::string::npos) << r.err;
}

// The title screen with its new-player and continue dialogs, and whatever they lead to.
TEST_F(SoakScreens, MainMenuAndPlayerDialogs) {
  store_player("Soaker", "pw", 1);
  soak(kMenus, [&] { run_program_main(); });
}

// A player's level menu: the campaign board (scrolled, far levels locked or open), custom and
// random levels, the extra games' questions, name and password changes, retiring.
TEST_F(SoakScreens, LevelMenuAndCampaignBoard) {
  soak(kMenus, [&] {
    keep_player(30);
    run_program_main({player_file()});
  });
}

// A level played from the command line: the paddle, balls thrown and lost, pickups, pause, help
// and the quit question.
TEST_F(SoakScreens, PlayWithBallsLaunched) {
  const std::string level = some_level();
  ASSERT_FALSE(level.empty());
  soak(play_profile(), [&] { run_program_main({home_.internal() + "data\\Brellies\\levels\\" + level}); });
}

// Campaign levels entered as the level menu enters them, then the results and the routing after.
TEST_F(SoakScreens, CampaignLevels) {
  int next = 1;
  soak(play_profile(), [&] {
    start_as_player(50);
    if (HasFatalFailure()) return;
    LEVEL = next;
    next = next % 50 + 7;
    MAPPATH = MAINDIR + "data\\Brellies\\camp\\";
    MAPFILENAME = "level" + I2S(int64_t(LEVEL)) + ".qfx";
    GAMELEVELMODE = MODE_CAMPAIGN;
    BALLS = 5;
    run_game_flow(FlowEntry::NextLevel);
  });
}

// The extra games, each as the level menu sets it up: the hoop round, the two invasions and the
// shooting range.
TEST_F(SoakScreens, ExtraGames) {
  for (MZINTEGER mode : {MODE_SHOOT_THE_HOOP, MODE_ENEMY_INVASION, MODE_TARGET_INVASION, MODE_DUCK_SHOOTING_RANGE})
    soak(play_profile(), [&] {
      start_as_player(1);
      if (HasFatalFailure()) return;
      GAMELEVELMODE = mode;
      MAPPATH = "-";
      MAPFILENAME = "-";
      BALLS = 5;
      FORCEBONUSROUND = 0;
      if (mode == MODE_SHOOT_THE_HOOP) {
        BALLS = 9;
        LEVELMODE = 6;
        FORCEBONUSROUND = 1;
      } else {
        SHIPGAMESPEED = 3;
        SHIPDIFFICULTY = 1 + int(mode % 3);
        GAMELEFT = 20000;
      }
      run_game_flow(FlowEntry::NextLevel);
    }, frame_budget() / 4 + 1);
}

// The level-editor menu (new, copy, edit, the levels folder shown by the desktop) and the editor
// with its palette, File and Options menus and test levels; the flow takes over after a test.
TEST_F(SoakScreens, LevelEditorAndItsMenu) {
  store_player("Soaker", "pw", 1);
  soak(kMenus, [&] {
    startup();
    while (!leaving()) {
      LEVELEDITOR();
      if (TESTLEVEL != 0) run_game_flow(FlowEntry::LevelMenu);
    }
  }, frame_budget() / 2 + 1);
  const std::string level = some_level();
  ASSERT_FALSE(level.empty());
  soak(kMenus, [&] {
    startup();
    while (!leaving()) {
      MAPPATH = MAINDIR + "data\\Brellies\\levels\\";
      MAPFILENAME = level;
      ENTEREDITMODE(1);
      if (TESTLEVEL != 0) run_game_flow(FlowEntry::LevelMenu);
    }
  }, frame_budget() / 2 + 1);
}

// The options dialog and the three help pages with their page buttons.
TEST_F(SoakScreens, OptionsAndHelpPages) {
  soak(kMenus, [&] {
    startup();
    while (!leaving()) {
      OPTIONS();
      for (MZINTEGER page : {1, 2, 3})
        if (!leaving()) SHOWHELP(page);
    }
  });
}

// The way out to the desktop clicked on purpose: BROWSE LEVEL FILES of the level-editor menu
// asks the desktop's file browser for the levels folder; the null backend records the request
// and starts nothing, and the menu goes on.
TEST_F(SoakScreens, BrowsingTheLevelFilesIsOnlyRecorded) {
  platform::null::set_real_opener(false);
  startup();
  winshell_minimised_wait_hook = [] { platform::window_restore(); };
  const long long at = platform::null::frame_count();
  const std::string f = [](long long n) { return "frame " + std::to_string(n) + "\n"; }(at + 10);
  ASSERT_TRUE(platform::null::load_script_text(
      f + "MouseMove x=320 y=332\nMouseDown x=320 y=332 button=1 buttons=1\nframe " + std::to_string(at + 12) +
      "\nMouseUp x=320 y=332 button=1\nframe " + std::to_string(at + 40) + "\nKeyDown vk=27 scan=1\nframe " +
      std::to_string(at + 42) + "\nKeyUp vk=27 scan=1\n"));
  LEVELEDITOR();
  EXPECT_EQ(platform::null::opened_targets(),
            std::vector<std::string>{(home_.path() / "data" / "Brellies" / "levels").string() + "/"});
  EXPECT_GT(platform::null::frame_count(), at + 40) << "the menu went on until Esc";
  EXPECT_TRUE(platform::null::shown_messages().empty());
  EXPECT_TRUE(errors.empty());
}

// A seed replays its run: the same seed on the same files gives the same frames, so a failure
// reported with its seed can be looked at again.
TEST_F(SoakScreens, ASeedPlaysTheSameRunAgain) {
  const auto run = [&] {
    fs::remove(host("data/Brellies/acfg.cfg"));
    rounds = 0;
    soak(kMenus, [&] {
      startup();
      while (!leaving()) OPTIONS();
    }, 400);
    int w = 0, h = 0;
    const std::vector<uint32_t>& frame = platform::null::last_frame(w, h);
    return std::make_pair(platform::null::frame_count(), std::hash<std::string_view>{}(std::string_view(
                                                             reinterpret_cast<const char*>(frame.data()), frame.size() * 4)));
  };
  const auto first = run();
  EXPECT_EQ(run(), first);
}
