// The game in a program folder below folders whose names have no Windows-1252 spelling, as a
// Russian or a Japanese desktop names its folders: it starts, plays, saves and starts again.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "mz8suite/mz8win32.h"
#include "tests/replays/replay_runner.h"
#include "tests/replays/script_writer.h"
#include "tests/support/program_start.h"

using namespace replays;

namespace {

enum Scene { kPlay = 1, kLevelMenu = 7, kMainMenu = 8 };

const LevelToWrite kEasyLevel1{"camp", "level1.qfx", {{7, 8, 1001}}};

// A new player wins level 1, leaves the hoop round, and the program ends.
std::string new_player_wins_level1() {
  ScriptWriter w;
  w.wait(20).press(at::kNewGame).type("Ann").submit().wait(60);
  w.press(at::kCampaign1, 40).move(300, 440).wait(10);
  w.move(300, 460).wait(3).move(300, 395).move(300, 330).wait(3);  // the ball thrown
  w.wait(300).key(keys::kEnter).wait(60);
  w.key(keys::kEsc).wait(ScriptWriter::kWindowOpens).type("y").wait(60);
  w.key(keys::kEsc).wait(40).key(keys::kEsc).wait(20);
  return w.text();
}

// The player continues where the run before left, plays level 1 again, then the one custom level.
std::string player_continues() {
  ScriptWriter again;
  again.wait(20).press(at::kContinue).click(320, 247).wait(60);
  for (const Spot& level : {at::kCampaign1, at::kSelectLevel}) {
    again.press(level, 40);
    if (level.x == at::kSelectLevel.x) again.click(515, 177).wait(40);
    again.move(300, 440).wait(10).move(300, 460).wait(3).move(300, 395).move(300, 330).wait(3);
    again.wait(300).key(keys::kEnter).wait(60);
    again.key(keys::kEsc).wait(ScriptWriter::kWindowOpens).type("y").wait(60);
  }
  again.key(keys::kEsc).wait(40).key(keys::kEsc).wait(20);
  return again.text();
}

// A custom level whose file name has no Windows-1252 spelling, copied from level 1.
void add_custom_level(const fs::path& program) {
  const fs::path game = program / "data" / "Brellies";
  fs::copy_file(game / "camp" / "level1.qfx", game / "levels" / "\u041c\u043e\u0441\u0442.qlev");
}

class ProgramFolder : public Replay, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(ProgramFolder, StartsPlaysSavesAndStartsAgain) {
  parents_ = fs::path(GetParam()) / "Игры ゲーム";
  const ReplayState first = replay(new_player_wins_level1(), {kEasyLevel1});
  EXPECT_FALSE(first.stuck);
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_TRUE(first.runtime_errors.empty());
  EXPECT_EQ(first.scenes, (std::vector<int>{kMainMenu, kLevelMenu, kPlay, kLevelMenu, kMainMenu}));
  EXPECT_EQ(first.windows, (std::vector<std::string>{"New Game", "Quit"}));
  ASSERT_EQ(first.players.count("Ann.qpla"), 1u);
  EXPECT_EQ(first.players.at("Ann.qpla").wins, (std::map<int, int>{{1, 1}}));
  EXPECT_EQ(first.settings.player, "Ann");
  // MAINDIR spells the folders above it as the program sees them: no wildcard in it.
  EXPECT_EQ(MAINDIR.str().find_first_of("?*"), std::string::npos) << MAINDIR.str();

  // Started again with a custom level listed as "????", which opens.
  add_custom_level(program_path());
  const ReplayState second = run(player_continues());
  EXPECT_FALSE(second.stuck);
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_TRUE(second.runtime_errors.empty());
  EXPECT_EQ(second.scenes,
            (std::vector<int>{kMainMenu, kLevelMenu, kPlay, kLevelMenu, kPlay, kLevelMenu, kMainMenu}));
  EXPECT_EQ(second.windows, (std::vector<std::string>{"Quit", "Quit"}));
  ASSERT_EQ(second.players.count("Ann.qpla"), 1u);
  EXPECT_EQ(second.players.at("Ann.qpla").wins, (std::map<int, int>{{1, 2}}));
  EXPECT_EQ(second.settings.times_run, first.settings.times_run + 1);
  EXPECT_EQ(second.settings.last_level, "????.qlev");
}

INSTANTIATE_TEST_SUITE_P(Names, ProgramFolder, ::testing::Values("Загрузки", "ダウンロード"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           return i.index == 0 ? std::string("Cyrillic") : std::string("Japanese");
                         });

namespace {

class ExecutableInProgramFolder : public Replay,
                                  public ::testing::WithParamInterface<std::tuple<ForeignFolder, FolderBy>> {
 protected:
  // The game's own executable run on the program folder with SCRIPT, found as the case says.
  ChildResult run_game(const std::string& script) {
    const std::string input = (home_.path() / "script.txt").string();
    std::ofstream(input) << script;
    const ProgramStart game{BRELLIES_BINARY_DIR "/brellies",
                            {},
                            {{"BRELLIES_INPUT", input},
                             {"BRELLIES_INPUT_CLOSE_AFTER", "30"},
                             {"BRELLIES_SEED", "20261215"}}};  // the seed of the replays in this process
    return start_program(game, program_path(), std::get<1>(GetParam()));
  }
};

}  // namespace

// The executable finds its folder before main: started from a folder below one whose name has no
// Windows-1252 spelling, it makes the player, plays, saves and, started again, goes on.
TEST_P(ExecutableInProgramFolder, StartsPlaysSavesAndStartsAgain) {
  parents_ = std::get<0>(GetParam()).name;
  prepare_folder({kEasyLevel1});
  const ChildResult first = run_game(new_player_wins_level1());
  ASSERT_TRUE(first.exited) << "signal " << first.signal << "\n" << first.err;
  EXPECT_EQ(first.code, 0) << first.err;
  const ReplayState made = collect();
  ASSERT_EQ(made.players.count("Ann.qpla"), 1u) << first.err;
  EXPECT_EQ(made.players.at("Ann.qpla").wins, (std::map<int, int>{{1, 1}}));
  EXPECT_EQ(made.settings.player, "Ann");

  add_custom_level(program_path());
  const ChildResult second = run_game(player_continues());
  ASSERT_TRUE(second.exited) << "signal " << second.signal << "\n" << second.err;
  EXPECT_EQ(second.code, 0) << second.err;
  const ReplayState went_on = collect();
  ASSERT_EQ(went_on.players.count("Ann.qpla"), 1u) << second.err;
  EXPECT_EQ(went_on.players.at("Ann.qpla").wins, (std::map<int, int>{{1, 2}}));
  EXPECT_EQ(went_on.settings.times_run, made.settings.times_run + 1);
  EXPECT_EQ(went_on.settings.last_level, "????.qlev");
  for (const ChildResult* r : {&first, &second}) EXPECT_EQ(r->err.find("ERROR OCCURED"), std::string::npos) << r->err;
}

INSTANTIATE_TEST_SUITE_P(Names, ExecutableInProgramFolder,
                         ::testing::Combine(::testing::ValuesIn(kForeignFolders),
                                            ::testing::Values(FolderBy::kHome, FolderBy::kOwnFolder)),
                         [](const auto& i) {
                           return std::string(std::get<0>(i.param).script) +
                                  (std::get<1>(i.param) == FolderBy::kHome ? "ByHome" : "AsOwnFolder");
                         });
