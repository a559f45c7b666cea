// Whole games replayed from input scripts. Each scenario is its script beside the state it
// must leave (player file, levels, settings, the screens, modes and windows it went
// through); each is replayed twice in a row, and the second run must leave the same state.
// Beside them, the window's close in each kind of window: whether the game ends or stays.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>

#include "brellies/rules/bcheats.h"
#include "mz8suite/mz8fonts.h"
#include "tests/replays/replay_runner.h"
#include "tests/replays/script_writer.h"
#include "tests/support/data_tree.h"

using namespace replays;

namespace {

// Screens as the game numbers them.
enum Scene { kPlay = 1, kEditor = 3, kKeysPage = 6, kLevelMenu = 7, kMainMenu = 8, kEditorMenu = 9 };

// A campaign level 1 of one block above the paddle's start, so that one throw wins it.
const LevelToWrite kEasyLevel1{"camp", "level1.qfx", {{7, 8, 1001}}};

// A new player from the main menu: the name, Tab, the password, Enter; the level menu follows.
void new_player(ScriptWriter& w, const std::string& name, const std::string& password) {
  w.press(at::kNewGame).type(name).key(keys::kTab).type(password).submit().wait(60);
}

// A code typed in play. The "p" in every code pauses the game: its window opens, and a
// second "p" goes on playing.
void cheat(ScriptWriter& w, const std::string& code) {
  for (char c : code) {
    w.key(key_for(c)).wait(1);
    if (c == 'p') w.wait(ScriptWriter::kWindowOpens).key(key_for('p')).wait(10);
  }
}

// A quick upward jerk of the mouse from the bottom of the paddle's box to its top: the held
// ball is thrown hard.
void throw_ball(ScriptWriter& w, int x) { w.move(x, 460).wait(3).move(x, 395).move(x, 330).wait(3); }

// Esc in play and Yes to the quit question.
void quit_play(ScriptWriter& w) { w.key(keys::kEsc).wait(ScriptWriter::kWindowOpens).type("y").wait(60); }

// Campaign level 1 from the level menu, the ball held on the paddle.
void enter_level_1(ScriptWriter& w) { w.press(at::kCampaign1, 40).move(300, 440).wait(10); }

// A new player without a password wins level 1 and leaves its hoop round: entry level 4.
void win_level_1(ScriptWriter& w, const std::string& name) {
  w.wait(20).press(at::kNewGame).type(name).submit().wait(60);
  enter_level_1(w);
  throw_ball(w, 300);
  w.wait(300).key(keys::kEnter).wait(60);
  quit_play(w);
}

// BACK on the level menu, then EXIT on the main menu: the program ends.
void leave(ScriptWriter& w) { w.key(keys::kEsc).wait(40).key(keys::kEsc).wait(20); }

// The obstacle of cell (X, Y) in the bytes of a level file; -1 past its end.
int level_tile(const std::string& level, int x, int y) {
  const size_t at = 1 + size_t(y * 16 + x) * 16;
  return level.size() < at + 4 ? -1
                               : int(uint8_t(level[at])) << 24 | int(uint8_t(level[at + 1])) << 16 |
                                     int(uint8_t(level[at + 2])) << 8 | int(uint8_t(level[at + 3]));
}

struct Scenario {
  const char* name;
  std::vector<LevelToWrite> levels;
  std::function<void(ScriptWriter&)> script;
  std::function<void(const ReplayState&)> expect;
};

// Test names and messages show the scenario by its name.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

const PlayerFile& player(const ReplayState& s, const std::string& file) {
  static const PlayerFile none;
  EXPECT_EQ(s.players.count(file), 1u) << file;
  return s.players.count(file) ? s.players.at(file) : none;
}

const Scenario kScenarios[] = {
    {"campaign",  // every power-up, a ball lost on the way, a won level, and the way back in
                  // (letter case in a password does not count)
     {kEasyLevel1},
     [](ScriptWriter& w) {
       w.wait(20);
       new_player(w, "Ann", "kite7");
       w.press(at::kCampaign1, 40).move(300, 440).wait(10);
       for (const CheatCode& c : CHEATCODES) cheat(w, c.code);  // "zoqup ex" blows up the held ball
       w.wait(360);                                             // the last pickup reaches the paddle
       throw_ball(w, 300);
       w.wait(400).key(keys::kEnter).wait(60);  // the results, then the hoop round
       quit_play(w);                            // quitting the hoop round pays the level
       w.key(keys::kEsc).wait(40);              // level menu: BACK
       // A wrong password is refused; the right one lets the player in.
       w.press(at::kContinue).click(320, 247).wait(ScriptWriter::kWindowOpens).enter_text("kite8").wait(40);
       w.key(keys::kEnter).wait(40);
       w.press(at::kContinue).click(320, 247).wait(ScriptWriter::kWindowOpens).enter_text("KITE7").wait(60);
       leave(w);
     },
     [](const ReplayState& s) {
       const PlayerFile& p = player(s, "Ann.qpla");
       EXPECT_EQ(p.name, "Ann");
       EXPECT_TRUE(password_verifies(p, "kite7"));
       EXPECT_EQ(p.wins, (std::map<int, int>{{1, 1}}));
       EXPECT_EQ(p.entry_level, 4);
       EXPECT_EQ(p.score, 1300);
       EXPECT_EQ(s.power_ups, unsigned(kAllPowerUps));
       EXPECT_EQ(s.scenes, (std::vector<int>{kMainMenu, kLevelMenu, kPlay, kLevelMenu, kMainMenu, kLevelMenu, kMainMenu}));
       EXPECT_EQ(s.modes, (std::vector<int>{0}));
       std::vector<std::string> windows = {"New Game"};
       windows.insert(windows.end(), std::size(CHEATCODES), "Paused");
       windows.insert(windows.end(), {"Quit", "Continue Game", "Incorrect Password", "Continue Game"});
       EXPECT_EQ(s.windows, windows);
       EXPECT_EQ(s.settings.player, "Ann");
     }},
    {"character_map_in_new_game",  // Ctrl+F1 in the name field, the map closed: typing goes on at the caret
     {},
     [](ScriptWriter& w) {
       w.wait(20).press(at::kNewGame).type("abc");
       w.hold(keys::kCtrl).wait(1).key(keys::kF1).release(keys::kCtrl).wait(ScriptWriter::kWindowOpens);
       w.click(579, 449).wait(ScriptWriter::kWindowOpens);  // the map's Close
       w.type("z").submit().wait(60);
       leave(w);
     },
     [](const ReplayState& s) {
       EXPECT_EQ(player(s, "abcz.qpla").name, "abcz");
       EXPECT_EQ(s.settings.player, "abcz");
       EXPECT_EQ(s.scenes, (std::vector<int>{kMainMenu, kLevelMenu, kMainMenu}));
     }},
    {"game_over",  // a player without a password wins level 1, then blows up every ball in it
     {kEasyLevel1},
     [](ScriptWriter& w) {
       win_level_1(w, "Bob");
       enter_level_1(w);
       for (int ball = 0; ball < 6; ++ball) w.type("x").wait(40);  // five spare balls and the last
       w.wait(60).key(keys::kEnter).wait(60);                    // the game-over message
       leave(w);
     },
     [](const ReplayState& s) {
       const PlayerFile& p = player(s, "Bob.qpla");
       EXPECT_EQ(p.password_field, "");
       EXPECT_EQ(p.wins, (std::map<int, int>{{1, 1}}));
       EXPECT_EQ(p.entry_level, 3) << "the game over costs an entry level";
       EXPECT_EQ(p.score, 1000);
       EXPECT_EQ(s.scenes, (std::vector<int>{kMainMenu, kLevelMenu, kPlay, kLevelMenu, kPlay, kLevelMenu, kMainMenu}));
       EXPECT_EQ(s.windows, (std::vector<std::string>{"New Game", "Quit", "Game Over"}));
     }},
    {"extras",  // the level menu's three extra games, and the duck range through its event
     {},
     [](ScriptWriter& w) {
       w.wait(20).press(at::kNewGame).type("Cy").submit().wait(60);
       w.press(at::kHoop).type("6").wait(60);  // six balls
       throw_ball(w, 300);
       w.wait(60);
       quit_play(w);
       for (const Spot& game : {at::kEnemy, at::kTarget}) {
         w.press(game).type("q").wait(ScriptWriter::kWindowOpens + 10).type("e").wait(60);  // quick, easy
         for (int shot = 0; shot < 5; ++shot) w.click(200 + 40 * shot, 200).wait(10);
         quit_play(w);
       }
       w.send_event(9944).wait(ScriptWriter::kWindowOpens + 10).type("m").wait(60);  // medium
       for (int shot = 0; shot < 5; ++shot) w.click(120 + 80 * shot, 150).wait(10);
       quit_play(w);
       leave(w);
     },
     [](const ReplayState& s) {
       EXPECT_EQ(s.modes, (std::vector<int>{100, 101, 102, 103}));
       EXPECT_EQ(s.scenes, (std::vector<int>{kMainMenu, kLevelMenu, kPlay, kLevelMenu, kPlay, kLevelMenu, kPlay,
                                             kLevelMenu, kPlay, kLevelMenu, kMainMenu}));
       EXPECT_EQ(s.windows, (std::vector<std::string>{"New Game", "Ball Count", "Quit", "Game Length",
                                                      "Difficulty Option", "Quit", "Game Length", "Difficulty Option",
                                                      "Quit", "Difficulty Option", "Quit"}));
       const PlayerFile& p = player(s, "Cy.qpla");
       EXPECT_EQ(p.wins, (std::map<int, int>{})) << "the extras count no campaign win";
       EXPECT_EQ(p.score, 0);
     }},
    {"extras_left",  // leaving Shoot the Hoop costs no entry level; leaving either invasion costs one
     {kEasyLevel1},
     [](ScriptWriter& w) {
       win_level_1(w, "Fay");
       w.press(at::kHoop).type("6").wait(60);
       quit_play(w);
       for (const Spot& game : {at::kEnemy, at::kTarget}) {
         w.press(game).type("q").wait(ScriptWriter::kWindowOpens + 10).type("e").wait(60);
         quit_play(w);
       }
       leave(w);
     },
     [](const ReplayState& s) {
       EXPECT_EQ(s.modes, (std::vector<int>{0, 100, 101, 102}));
       EXPECT_EQ(s.windows, (std::vector<std::string>{"New Game", "Quit", "Ball Count", "Quit", "Game Length",
                                                      "Difficulty Option", "Quit", "Game Length", "Difficulty Option",
                                                      "Quit"}));
       const PlayerFile& p = player(s, "Fay.qpla");
       EXPECT_EQ(p.entry_level, 2);
       EXPECT_EQ(p.wins, (std::map<int, int>{{1, 1}}));
       EXPECT_EQ(p.score, 1000) << "the extras' scores are their own";
     }},
    {"editor",  // a new level made, saved and tested from the editor, then played from the level menu
     {},
     [](ScriptWriter& w) {
       w.wait(20).press(at::kMainEditor, 40).press(at::kCreateLevel).enter_text("trial").wait(60);
       w.click(300, 170).wait(5).click(300, 190).wait(5);  // two blocks, in column 7 rows 8 and 9
       w.ctrl('s').wait(ScriptWriter::kWindowOpens).click(at::kSaveLevel).wait(40);
       w.ctrl('t').wait(60).move(300, 440).wait(10);
       throw_ball(w, 300);
       w.wait(300);
       quit_play(w);
       w.key(keys::kEsc).wait(40);  // the editor back to its menu
       w.key(keys::kEsc).wait(40);  // and to the main menu
       // A new player plays the level from the level menu's list of custom levels.
       w.press(at::kNewGame).type("Eve").submit().wait(60);
       w.press(at::kSelectLevel).click(515, 177).wait(40).move(300, 440).wait(10);
       throw_ball(w, 300);
       w.wait(300).key(keys::kEnter).wait(60);
       quit_play(w);
       leave(w);
     },
     [](const ReplayState& s) {
       ASSERT_EQ(s.levels.count("trial.qlev"), 1u);
       auto tile = [&s](int x, int y) { return level_tile(s.levels.at("trial.qlev"), x, y); };
       EXPECT_EQ(tile(7, 8), 16);
       EXPECT_EQ(tile(7, 9), 16);
       EXPECT_EQ(tile(6, 8), 0);
       EXPECT_EQ(s.modes, (std::vector<int>{6, 4}));
       EXPECT_EQ(s.scenes, (std::vector<int>{kMainMenu, kEditorMenu, kEditor, kPlay, kEditor, kEditorMenu, kMainMenu,
                                             kLevelMenu, kPlay, kLevelMenu, kMainMenu}));
       EXPECT_EQ(s.settings.last_level, "trial.qlev");
       const PlayerFile& p = player(s, "Eve.qpla");
       EXPECT_EQ(p.wins, (std::map<int, int>{})) << "a custom level counts no campaign win";
       EXPECT_EQ(p.entry_level, 1);
       EXPECT_EQ(p.score, 0);
     }},
    {"test_level_closed",  // the window closed in a test level of an unsaved level: the editor asks, and
                           // Save keeps the level before the program is left as usual
     {},
     [](ScriptWriter& w) {
       new_level_with_a_block(w);
       w.ctrl('t').wait(60).move(300, 440).wait(30);
       w.close().wait(ScriptWriter::kWindowOpens);
       w.click(at::kSaveOfThree).wait(40);
       w.key(keys::kEsc).wait(40);  // the editor, saved, back to its menu
       w.key(keys::kEsc).wait(40);  // and to the main menu
       w.key(keys::kEsc).wait(20);  // EXIT
     },
     [](const ReplayState& s) {
       ASSERT_EQ(s.levels.count("trial.qlev"), 1u) << "the tested level was saved";
       EXPECT_EQ(level_tile(s.levels.at("trial.qlev"), 7, 8), 16);
       EXPECT_EQ(s.windows, (std::vector<std::string>{"Enter Level Name", "Quit"}));
       EXPECT_EQ(s.scenes, (std::vector<int>{kMainMenu, kEditorMenu, kEditor, kPlay, kEditor, kEditorMenu, kMainMenu}));
     }},
    {"saved_test_level_closed",  // a close in a test level of a saved level ends the program, asking nothing
     {},
     [](ScriptWriter& w) {
       new_level_with_a_block(w);
       w.ctrl('s').wait(ScriptWriter::kWindowOpens).click(at::kSaveLevel).wait(40);
       w.ctrl('t').wait(60).move(300, 440).wait(30);
       w.close().wait(60);
     },
     [](const ReplayState& s) {
       ASSERT_EQ(s.levels.count("trial.qlev"), 1u);
       EXPECT_EQ(level_tile(s.levels.at("trial.qlev"), 7, 8), 16);
       EXPECT_EQ(s.windows, (std::vector<std::string>{"Enter Level Name", "Save"}));
       EXPECT_EQ(s.scenes, (std::vector<int>{kMainMenu, kEditorMenu, kEditor, kPlay, kEditor, kEditorMenu}));
     }},
    {"closed_in_play",  // a close in a campaign level ends the program; the player stays as saved
     {kEasyLevel1},
     [](ScriptWriter& w) {
       w.wait(20);
       new_player(w, "Dee", "");
       w.press(at::kCampaign1, 40).move(300, 440).wait(30);
       w.close().wait(60);
     },
     [](const ReplayState& s) {
       EXPECT_EQ(player(s, "Dee.qpla").name, "Dee");
       EXPECT_EQ(s.scenes, (std::vector<int>{kMainMenu, kLevelMenu, kPlay}));
       EXPECT_EQ(s.windows, (std::vector<std::string>{"New Game"}));
     }},
    {"closed_in_options",  // a close in the options window closes it as Cancel does, then ends the program
     {},
     [](ScriptWriter& w) {
       w.wait(20).press(at::kOptions, 40);
       w.click(at::kMute).wait(5).click(at::kHighGravity).wait(5);
       w.close().wait(60);
     },
     [](const ReplayState& s) {
       EXPECT_TRUE(s.settings.present);
       EXPECT_EQ(s.settings.sound_on, 0) << "the mute box has no copy to put back";
       EXPECT_EQ(s.settings.gravity, 1) << "put back";
       EXPECT_EQ(s.scenes, (std::vector<int>{kMainMenu}));
     }},
    {"options",  // sound off, high gravity and ships that do no damage, kept in the settings
     {},
     [](ScriptWriter& w) {
       w.wait(20).press(at::kOptions, 40);
       w.click(at::kMute).wait(5).click(at::kHighGravity).wait(5).click(at::kHarmlessShips).wait(5);
       w.type("o").wait(40);  // OK (Apply)
       w.key(keys::kEsc).wait(20);
     },
     [](const ReplayState& s) {
       EXPECT_TRUE(s.settings.present);
       EXPECT_EQ(s.settings.sound_on, 0);
       EXPECT_EQ(s.settings.gravity, 3);
       EXPECT_EQ(s.settings.ships, 1);
       EXPECT_EQ(s.settings.full_screen, 0);
       EXPECT_EQ(s.settings.times_run, 1);
       EXPECT_EQ(s.scenes, (std::vector<int>{kMainMenu}));
     }},
};

class Replays : public Replay, public ::testing::WithParamInterface<Scenario> {};

}  // namespace

TEST_P(Replays, EndInTheirStateTwiceInARow) {
  const Scenario& sc = GetParam();
  ScriptWriter w;
  sc.script(w);
  keep_script(sc.name, w.text());
  const ReplayState first = replay(w.text(), sc.levels);
  EXPECT_FALSE(first.stuck) << "the program was still running after the script's last frame";
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_TRUE(first.runtime_errors.empty());
  sc.expect(first);
  const ReplayState second = replay(w.text(), sc.levels);
  EXPECT_TRUE(second == first) << "the second replay left another state";
  EXPECT_EQ(second.players, first.players);
  EXPECT_EQ(second.scenes, first.scenes);
  EXPECT_EQ(second.frames, first.frames);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, Replays, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& i) { return std::string(i.param.name); });

namespace {

class ClosedWindow : public Replay {};

// A player with a password, back on the main menu.
void player_on_main_menu(ScriptWriter& w) {
  w.wait(20);
  new_player(w, "Ann", "kite7");
  w.key(keys::kEsc).wait(40);
}

// The level menu's button beside the player's name NAME (0 CHANGE NAME, 1 CHANGE PASSWORD,
// 2 RETIRE), which the menu places after the name as its font draws it.
Spot name_button(int which, const char* name) {
  const std::unique_ptr<TFONT> font(LOADFONT(data_tree_internal() + "fonts\\Welcome Y2K.qtf", 30, 40));
  const int width = font ? int(font->TEXTWIDTH(MZSTRING(name))) : 0;
  return {"a player's button", std::min(which == 2 ? 515 : 500, width + 40) + 65, 24 + 22 * which};
}

// A new player on the level menu, then button WHICH beside the name.
void player_button(ScriptWriter& w, int which) {
  w.wait(20).press(at::kNewGame).enter_text("Cy").wait(60).press(name_button(which, "Cy"));
}

// A new player in campaign level 1, the ball held on the paddle.
void in_level_1(ScriptWriter& w) {
  w.wait(20);
  new_player(w, "Dee", "");
  enter_level_1(w);
}

}  // namespace

// The window's close while another window is open: most take it as if none of their buttons was
// chosen and the game stays on the screen below; the lists, the help pages, the pause, the quit
// question, the results and Game Over close and the game ends.
TEST_F(ClosedWindow, EndsTheGameOrClosesOnlyTheWindow) {
  struct Case {
    const char* name;
    std::vector<LevelToWrite> levels;
    void (*open)(ScriptWriter&);  // opens the window, which takes input when it ends
    const char* heading;          // the message window's heading; nullptr for another window
    Scene screen;                 // the last screen shown
    bool ends;
    bool no_browser = false;  // the desktop has no program for a web address
  } cases[] = {
      {"New Game", {}, [](ScriptWriter& w) { w.wait(20).press(at::kNewGame); }, "New Game", kMainMenu, false},
      {"Continue Game's password", {},
       [](ScriptWriter& w) {
         player_on_main_menu(w);
         w.press(at::kContinue).click(320, 247).wait(ScriptWriter::kWindowOpens);
       },
       "Continue Game", kMainMenu, false},
      {"Incorrect Password", {},
       [](ScriptWriter& w) {
         player_on_main_menu(w);
         w.press(at::kContinue).click(320, 247).wait(ScriptWriter::kWindowOpens).enter_text("kite8").wait(40);
       },
       "Incorrect Password", kMainMenu, false},
      {"the desktop's error", {}, [](ScriptWriter& w) { w.wait(20).press(at::kWebsite, 60); }, "Error", kMainMenu,
       false, true},
      {"Change Name", {},
       [](ScriptWriter& w) { player_button(w, 0); },
       "Change Name", kLevelMenu, false},
      {"Change Password", {},
       [](ScriptWriter& w) { player_button(w, 1); },
       "Change Password", kLevelMenu, false},
      {"Retire", {},
       [](ScriptWriter& w) { player_button(w, 2); },
       "Retire", kLevelMenu, false},
      {"Entry Level Not Attained", {},
       [](ScriptWriter& w) { w.wait(20).press(at::kNewGame).enter_text("Cy").wait(60).press(at::kCampaign2); },
       "Entry Level Not Attained", kLevelMenu, false},
      {"Ball Count", {},
       [](ScriptWriter& w) { w.wait(20).press(at::kNewGame).enter_text("Cy").wait(60).press(at::kHoop); },
       "Ball Count", kLevelMenu, false},
      {"Game Length", {},
       [](ScriptWriter& w) { w.wait(20).press(at::kNewGame).enter_text("Cy").wait(60).press(at::kEnemy); },
       "Game Length", kLevelMenu, false},
      {"Difficulty Option", {},
       [](ScriptWriter& w) {
         w.wait(20).press(at::kNewGame).enter_text("Cy").wait(60).press(at::kTarget);
         w.type("q").wait(ScriptWriter::kWindowOpens + 10);
       },
       "Difficulty Option", kLevelMenu, false},
      {"the level name", {}, [](ScriptWriter& w) { w.wait(20).press(at::kMainEditor, 40).press(at::kCreateLevel); },
       "Enter Level Name", kEditorMenu, false},
      {"the launch hint", {kEasyLevel1},
       [](ScriptWriter& w) {
         in_level_1(w);
         w.click(300, 440, 2).wait(ScriptWriter::kWindowOpens);
       },
       "Info", kPlay, false},
      // The options window's close is the closed_in_options scenario.
      {"the list of players", {},
       [](ScriptWriter& w) {
         player_on_main_menu(w);
         w.press(at::kContinue);
       },
       nullptr, kMainMenu, true},
      {"the list of custom levels", {{"levels", "mine.qlev", {{7, 8, 1001}}}},
       [](ScriptWriter& w) { w.wait(20).press(at::kNewGame).enter_text("Cy").wait(60).press(at::kSelectLevel); },
       nullptr, kLevelMenu, true},
      {"the help pages", {}, [](ScriptWriter& w) { w.wait(20).key(keys::kF1).wait(40); }, nullptr, kKeysPage, true},
      {"the pause", {kEasyLevel1},
       [](ScriptWriter& w) {
         in_level_1(w);
         w.type("p").wait(ScriptWriter::kWindowOpens);
       },
       "Paused", kPlay, true},
      {"the quit question", {kEasyLevel1},
       [](ScriptWriter& w) {
         in_level_1(w);
         w.key(keys::kEsc).wait(ScriptWriter::kWindowOpens);
       },
       "Quit", kPlay, true},
      {"the results", {kEasyLevel1},
       [](ScriptWriter& w) {
         in_level_1(w);
         throw_ball(w, 300);
         w.wait(300);
       },
       nullptr, kPlay, true},
      {"Game Over", {kEasyLevel1},
       [](ScriptWriter& w) {
         in_level_1(w);
         for (int ball = 0; ball < 6; ++ball) w.type("x").wait(40);
         w.wait(60);
       },
       "Game Over", kPlay, true},
  };
  const char* const path = std::getenv("PATH");
  const std::string kept_path = path ? path : "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptWriter w;
    c.open(w);
    w.close().wait(60);
    // A game that stayed ends at this second close, on the screen the window was opened from.
    const int second_close = w.frame();
    w.close().wait(60);
    keep_script(std::string("closed_window_") + c.name, w.text());
    if (c.no_browser) ::setenv("PATH", "/nonexistent", 1);
    real_opener_ = c.no_browser;
    const ReplayState s = replay(w.text(), c.levels);
    real_opener_ = false;
    ::setenv("PATH", kept_path.c_str(), 1);
    EXPECT_FALSE(s.stuck);
    EXPECT_EQ(s.exit_code, 0);
    EXPECT_TRUE(s.runtime_errors.empty());
    EXPECT_EQ(s.frames < second_close, c.ends) << "the game ended at frame " << s.frames << ", the second close was "
                                              << second_close;
    EXPECT_EQ(s.scenes.empty() ? 0 : s.scenes.back(), c.screen);
    if (c.heading) {
      EXPECT_EQ(s.windows.empty() ? "" : s.windows.back(), c.heading) << "the window was open when the close came";
    }
  }
}
