// The game in a program folder below folders whose names have no Windows-1252 spelling, as a
// Russian or a Japanese desktop names its folders: it starts, plays, saves and starts again.
#include <filesystem>
#include <string>
#include <vector>

#include "mz8suite/mz8win32.h"
#include "tests/replays/replay_runner.h"
#include "tests/replays/script_writer.h"

using namespace replays;

namespace {

enum Scene { kPlay = 1, kLevelMenu = 7, kMainMenu = 8 };

const LevelToWrite kEasyLevel1{"camp", "level1.qfx", {{7, 8, 1001}}};

class ProgramFolder : public Replay, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(ProgramFolder, StartsPlaysSavesAndStartsAgain) {
  parents_ = fs::path(GetParam()) / "Игры ゲーム";
  // A new player wins level 1, leaves the hoop round, and the program ends.
  ScriptWriter w;
  w.wait(20).press(at::kNewGame).type("Ann").submit().wait(60);
  w.press(at::kCampaign1, 40).move(300, 440).wait(10);
  w.move(300, 460).wait(3).move(300, 395).move(300, 330).wait(3);  // the ball thrown
  w.wait(300).key(keys::kEnter).wait(60);
  w.key(keys::kEsc).wait(ScriptWriter::kWindowOpens).type("y").wait(60);
  w.key(keys::kEsc).wait(40).key(keys::kEsc).wait(20);
  const ReplayState first = replay(w.text(), {kEasyLevel1});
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

  // A custom level whose file name has no Windows-1252 spelling: listed as "????", and it opens.
  const fs::path game = home_.path() / parents_ / "Brellies" / "data" / "Brellies";
  fs::copy_file(game / "camp" / "level1.qfx", game / "levels" / "\u041c\u043e\u0441\u0442.qlev");

  // Started again: the player continues where the first run left, plays level 1 again, then the
  // custom level.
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
  const ReplayState second = run(again.text());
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
