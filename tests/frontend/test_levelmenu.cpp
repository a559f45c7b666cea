#include <sodium.h>

#include <algorithm>

#include "brellies/screens/bcampaign.h"
#include "brellies/play/bextragames.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/menus/blevelmenu.h"
#include "brellies/menus/bmainmenu.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/program/bprogram.h"
#include "brellies/rules/bscore.h"
#include "frontend_fixture.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8types.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qheadbar.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qplacement.h"
#include "quelso2/qsaveimg.h"
#include "quelso2/qwidgets.h"

namespace frontend {
namespace {

constexpr int kBackX = 515, kBackY = 440, kColumnX = 515;
// The centre of the board cell showing campaign level N while the board is at SCRN.
int cell_y(int n) { return 78 * (n - SCRN) + 67 + 39; }
constexpr int kCellX = 185;

class LevelMenu : public FrontEnd {
 protected:
  void SetUp() override {
    FrontEnd::SetUp();
    make_campaign_tables();
    FONT1 = LOADFONT(MAINDIR + "fonts\\Welcome Y2K.qtf", 30, 40);
    fs::create_directories(host("data/Brellies/players"));
    fs::create_directories(host("data/Brellies/levels"));
    store_player("Ann", "");
  }
  // Runs the menu over SCRIPT, with a late close so that no run can hang.
  void run(Script script) {
    script.add(900, "Close");
    script.load();
    const MZINTEGER level = QINSTANCE;
    SHOWMENU();
    EXPECT_EQ(QINSTANCE, level);
    QREBOOT = 0;
  }
  // The centre of a name button (0 CHANGE NAME, 1 CHANGE PASSWORD, 2 RETIRE) for the current name.
  int name_button_x(int which) const {
    const int w = FONT1 ? FONT1->TEXTWIDTH(PLAYERNAME) : 0;
    return std::min(which == 2 ? 515 : 500, w + 40) + 65;
  }
  static int name_button_y(int which) { return 24 + 22 * which; }
  bool exists(const std::string& rel) const { return fs::exists(host(rel)); }
};

TEST_F(LevelMenu, SavesThePlayerOnEntryAndOnLeaving) {
  fs::remove(host("data/Brellies/players/Ann.qpla"));
  bool saved_on_entry = false;
  on_window = [&] { saved_on_entry = exists("data/Brellies/players/Ann.qpla"); };
  SCORE = 4321;
  answers = {{2, {}}};  // RETIRE asked, then not
  run(Script().click(2, name_button_x(2), name_button_y(2)).click(10, kBackX, kBackY));
  EXPECT_TRUE(saved_on_entry);
  EXPECT_EQ(headings(), std::vector<std::string>{"Retire"});
  EXPECT_EQ(LEVEL, 9999);
  EXPECT_EQ(GAMELEVELMODE, MODE_CAMPAIGN);
  const std::string b = file_bytes("data/Brellies/players/Ann.qpla");
  EXPECT_EQ(b.substr(1 + 4 + 3 + 4, 16), score_field(4321));
}

// RETIRE and CHANGE NAME delete the file that was loaded, not one named after the name in it.
TEST_F(LevelMenu, RetireDeletesTheLoadedFileOnly) {
  store_player("Bob", "");
  PLAYERFILENAME = "Ann.qpla";  // Ann's file, holding another name
  answers = {{1, {}}};
  run(Script().click(2, name_button_x(2), name_button_y(2)));
  EXPECT_EQ(shown[0].text, "/hRetire/nAre you sure you want to retire?/b&Yes/b&Cancel#\x1b");
  EXPECT_EQ(LEVEL, 9999);
  EXPECT_FALSE(exists("data/Brellies/players/Ann.qpla")) << "deleted and not written again";
  EXPECT_TRUE(exists("data/Brellies/players/Bob.qpla"));
}

TEST_F(LevelMenu, ChangeNameRefusesBadNamesAndThenMovesTheLoadedFile) {
  store_player("Bob", "");
  PLAYERFILENAME = "Ann.qpla";
  answers = {{1, {""}}, {1, {}}, {1, {"bob"}}, {1, {}}, {1, {"Cy"}}};
  run(Script().click(2, name_button_x(0), name_button_y(0)).click(12, kBackX, kBackY));
  EXPECT_EQ(headings(), (std::vector<std::string>{"Change Name", "Name Error", "Change Name", "Name Already Used",
                                                  "Change Name"}));
  EXPECT_EQ(shown[0].text, "/hChange Name/nEnter Your New Name/e*/b&Ok#\r/b&Cancel#\x1b");
  EXPECT_EQ(PLAYERNAME, "Cy");
  EXPECT_TRUE(exists("data/Brellies/players/Cy.qpla"));
  EXPECT_FALSE(exists("data/Brellies/players/Ann.qpla"));
  EXPECT_TRUE(exists("data/Brellies/players/Bob.qpla"));

  // A pasted name with a control character is refused with words, and nothing is written.
  shown.clear();
  answers = {{1, {"Cy\tJr"}}, {1, {}}, {2, {}}};
  run(Script().click(2, name_button_x(0), name_button_y(0)).click(12, kBackX, kBackY));
  EXPECT_EQ(headings(), (std::vector<std::string>{"Change Name", "Name Error", "Change Name"}));
  EXPECT_EQ(shown[1].text, "/hName Error/nNames can't contain control characters,/nsuch as tabs or line breaks.");
  EXPECT_EQ(PLAYERNAME, "Cy");
  EXPECT_EQ(PLAYERFILENAME, "Cy.qpla");
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(host("data/Brellies/players"))) files.push_back(e.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Bob.qpla", "Cy.qpla"}));

  // Cancelled: the old name stays in place; the current name itself counts as taken.
  shown.clear();
  answers = {{1, {"cy"}}, {1, {}}, {2, {}}};
  run(Script().click(2, name_button_x(0), name_button_y(0)).click(12, kBackX, kBackY));
  EXPECT_EQ(headings(), (std::vector<std::string>{"Change Name", "Name Already Used", "Change Name"}));
  EXPECT_EQ(PLAYERNAME, "Cy");
  EXPECT_EQ(PLAYERFILENAME, "Cy.qpla");
}

// CHANGE NAME whose new file cannot be written (a file stands where the players folder goes while
// the name is asked) keeps the name before, in memory and in the settings: those are written only
// with the new file, so no settings file names a player without one, even while the menu is open.
TEST_F(LevelMenu, ChangeNameWhoseSaveFailsKeepsTheNameBefore) {
  std::vector<std::string> named;  // the settings' player as each window opens
  on_window = [&] {
    named.push_back(settings_player());
    if (shown.empty()) {
      fs::rename(host("data/Brellies/players"), host("data/Brellies/players-kept"));
      home_.write("data/Brellies/players", "not a folder");
    } else if (shown.size() == 1) {
      fs::remove(host("data/Brellies/players"));
      fs::rename(host("data/Brellies/players-kept"), host("data/Brellies/players"));
    }
  };
  answers = {{1, {"Cy"}}, {1, {}}, {2, {}}};
  run(Script().click(2, name_button_x(0), name_button_y(0)).click(12, kBackX, kBackY));
  EXPECT_EQ(headings(), (std::vector<std::string>{"Change Name", "Error Saving Player", "Change Name"}));
  EXPECT_EQ(named, (std::vector<std::string>{"Ann", "Ann", "Ann"}));
  EXPECT_EQ(PLAYERNAME, "Ann");
  EXPECT_EQ(PLAYERFILENAME, "Ann.qpla");
  EXPECT_EQ(settings_player(), "Ann");
  EXPECT_TRUE(exists("data/Brellies/players/Ann.qpla"));
  EXPECT_FALSE(exists("data/Brellies/players/Cy.qpla"));
}

TEST_F(LevelMenu, ChangePasswordIsHashedWhenTheFileIsWritten) {
  struct Case {
    const char* typed;
    bool verifies;
  };
  for (const Case& c : {Case{"NewPw", true}, Case{"", false}}) {
    shown.clear();
    answers = {{1, {c.typed}}};
    run(Script().click(2, name_button_x(1), name_button_y(1)).click(12, kBackX, kBackY));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "/hChange Password/nEnter Your New Password/e*/b&Ok#\r/b&Cancel#\x1b");
    EXPECT_TRUE(shown[0].masked[1]);
    EXPECT_FALSE(WPASSWORD[1]);
    const std::string b = file_bytes("data/Brellies/players/Ann.qpla");
    const size_t len = size_t(uint8_t(b[1 + 4 + 3 + 3]));
    const std::string field = b.substr(1 + 4 + 3 + 4, len);
    if (c.verifies)
      EXPECT_EQ(crypto_pwhash_str_verify(field.c_str(), "newpw", 5), 0);
    else
      EXPECT_EQ(field, "") << "an empty password removes it";
  }
}

TEST_F(LevelMenu, CampaignCellsStartAttainedLevelsAndRefuseTheOthers) {
  ENTRYFEE[2] = 1234567;
  SCORE2 = 3;
  struct Case {
    int level;
    MZINTEGER expected;  // LEVEL afterwards; 9999 when refused and left by BACK
  };
  for (const Case& c : {Case{1, 1}, Case{3, 3}, Case{2, 9999}, Case{4, 9999}}) {
    shown.clear();
    SCRN = 0;
    run(Script().click(2, kCellX, cell_y(c.level)).click(12, kBackX, kBackY));
    EXPECT_EQ(LEVEL, c.expected) << c.level;
    EXPECT_EQ(GAMELEVELMODE, MODE_CAMPAIGN);
    EXPECT_EQ(MAPPATH, MAINDIR + "data\\Brellies\\camp\\") << c.level;
    EXPECT_EQ(MAPFILENAME.str(), "level" + std::to_string(c.level) + ".qfx") << c.level;
    if (c.level == 2) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].text, "/hEntry Level Not Attained/nYou have not attained entry to level 1,234,567.");
    }
    if (c.level == 4) {
      EXPECT_EQ(shown.size(), 1u);
    }
  }
}

TEST_F(LevelMenu, TheCustomListUnrollsFromSelectLevelAndSetsTheLevel) {
  for (const char* f : {"b.qlev", "A.qlev"}) home_.write(std::string("data/Brellies/levels/") + f, "");
  LASTMAPFILENAME = "b.qlev";
  choices = {1};
  run(Script().click(2, kColumnX, 155));
  ASSERT_EQ(lists.size(), 1u);
  const Listed& l = lists[0];
  EXPECT_EQ(l.rows, (std::vector<std::string>{"A", "b"}));
  EXPECT_EQ(l.location, 1);
  EXPECT_EQ(std::vector<MZINTEGER>({l.menubutton, l.x1, l.y1, l.x2, l.y2, l.z, l.width}),
            std::vector<MZINTEGER>({9913, 430, 145, 599, 164, 1, 170}));
  EXPECT_EQ(GAMELEVELMODE, MODE_CUSTOM_LEVEL);
  EXPECT_EQ(LEVEL, 0);
  EXPECT_EQ(MAPPATH, MAINDIR + "data\\Brellies\\levels\\");
  EXPECT_EQ(MAPFILENAME, "A.qlev");
  EXPECT_EQ(LASTMAPFILENAME, "A.qlev");

  // No level files: the list opens empty and nothing is chosen.
  fs::remove_all(host("data/Brellies/levels"));
  lists.clear();
  run(Script().click(2, kColumnX, 155).click(12, kBackX, kBackY));
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_TRUE(lists[0].rows.empty());
  EXPECT_EQ(LEVEL, 9999);
}

// The extras' questions and what they leave for the game flow; a window closed without a
// button (999) counts as Cancel.
TEST_F(LevelMenu, ExtraGamesQuestionsGiveTheirValues) {
  constexpr int kHoopY = 255, kEnemyY = 275, kTargetY = 295, kRandomY = 135, kEditorY = 175;
  struct Case {
    const char* what;
    int y;
    std::deque<Answer> answers;
    MZINTEGER mode, level, balls, speed, difficulty;
  };
  const std::vector<Case> cases = {
      {"hoop 6", kHoopY, {{1, {}}}, MODE_SHOOT_THE_HOOP, 0, 5, 1, 0},
      {"hoop 10", kHoopY, {{2, {}}}, MODE_SHOOT_THE_HOOP, 0, 9, 1, 0},
      {"hoop unlimited", kHoopY, {{3, {}}}, MODE_SHOOT_THE_HOOP, 0, 1000000000, 1, 0},
      {"hoop cancel", kHoopY, {{4, {}}}, MODE_CAMPAIGN, 9999, -1, 1, 0},
      {"hoop closed", kHoopY, {{999, {}}}, MODE_CAMPAIGN, 9999, -1, 1, 0},
      {"enemy quick easy", kEnemyY, {{1, {}}, {1, {}}}, MODE_ENEMY_INVASION, 0, -1, 5, 1},
      {"target moderate hard", kTargetY, {{2, {}}, {3, {}}}, MODE_TARGET_INVASION, 0, -1, 3, 3},
      {"enemy long medium", kEnemyY, {{3, {}}, {2, {}}}, MODE_ENEMY_INVASION, 0, -1, 1, 2},
      {"length closed", kEnemyY, {{999, {}}}, MODE_CAMPAIGN, 9999, -1, 1, 0},
      {"difficulty closed", kTargetY, {{1, {}}, {999, {}}}, MODE_CAMPAIGN, 9999, -1, 1, 0},
      {"difficulty cancelled", kTargetY, {{1, {}}, {4, {}}}, MODE_CAMPAIGN, 9999, -1, 1, 0},
      {"random levels", kRandomY, {}, MODE_RANDOM_LEVELS, 0, -1, 1, 0},
      {"level editor", kEditorY, {}, MODE_CAMPAIGN, 9998, -1, 1, 0},
  };
  for (const Case& c : cases) {
    BALLS = -1;  // as a game over leaves it
    SHIPDIFFICULTY = 0;
    GAMELEFT = 0;
    MAPFILENAME = "x.qlev";
    answers = c.answers;
    shown.clear();
    run(Script().click(2, kColumnX, c.y).click(12, kBackX, kBackY));
    EXPECT_EQ(GAMELEVELMODE, c.mode) << c.what;
    EXPECT_EQ(LEVEL, c.level) << c.what;
    EXPECT_EQ(BALLS, c.balls) << c.what;
    EXPECT_EQ(SHIPGAMESPEED, c.speed) << c.what;
    EXPECT_EQ(SHIPDIFFICULTY, c.difficulty) << c.what;
    const bool extra = c.mode >= MODE_SHOOT_THE_HOOP;
    EXPECT_EQ(MAPFILENAME, extra ? "-" : "x.qlev") << c.what;
    EXPECT_EQ(GAMELEFT, c.mode == MODE_ENEMY_INVASION || c.mode == MODE_TARGET_INVASION ? 20000 : 0) << c.what;
    EXPECT_EQ(FORCEBONUSROUND, c.mode == MODE_SHOOT_THE_HOOP ? 1 : 0) << c.what;
    if (c.mode == MODE_SHOOT_THE_HOOP) {
      EXPECT_EQ(LEVELMODE, 6);
    }
    EXPECT_EQ(QUICKSCORE, 0) << c.what;
    // The questions asked, exactly.
    std::vector<std::string> asked;
    if (c.y == kHoopY) asked = {"/hBall Count/nHow many balls do you want to shoot?/b&6 Balls/b&10 Balls/b&Unlimited Balls"};
    if (c.y == kEnemyY || c.y == kTargetY) {
      asked = {"/hGame Length/nSelect your game length/b&Quick/b&Moderate/b&Long"};
      if (c.answers[0].button != 999)
        asked.push_back("/hDifficulty Option/nSelect your game difficulty level/b&Easy/b&Medium/b&Hard");
    }
    ASSERT_EQ(shown.size(), asked.size()) << c.what;
    for (size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(shown[i].text, asked[i] + "/b&Cancel#\x1b") << c.what;
  }
}

TEST_F(LevelMenu, HeldF1OpensTheHelpOnce) {
  // F1 stays down while the help's Esc closes it; the menu goes on to BACK.
  Script s;
  s.add(2, "KeyDown vk=112 scan=59").esc(10).click(20, kBackX, kBackY).add(40, "KeyUp vk=112 scan=59");
  run(s);
  EXPECT_EQ(LEVEL, 9999);
  EXPECT_LT(platform::null::frame_count(), 100) << "BACK reached the menu, not a help page opened again";
}

TEST_F(LevelMenu, RequestsLeaveAsBackWithTheRequestPending) {
  Script s;
  s.add(3, "Close").load();
  SHOWMENU();
  EXPECT_EQ(LEVEL, 9999);
  EXPECT_EQ(QREBOOT, -2);
  QREBOOT = -3;
  LEVEL = 5;
  SHOWMENU();
  EXPECT_EQ(LEVEL, 5) << "ended while building, before any choice";
  QREBOOT = 0;
}

// The board: four cells from SCRN + 1, attained ones raised, the rest thinner; missing
// thumbnails leave the picture out; a position out of range is brought in before drawing.
TEST_F(LevelMenu, TheBoardShowsFourCellsFromItsPosition) {
  TIMAGE thumb(100, 72);
  thumb.CLS(thumb.RGB(200, 30, 30));
  fs::create_directories(host("data/Brellies/thumbs"));
  for (int n : {1, 2, 47})
    ASSERT_EQ(MYSAVEJPEG(&thumb, MAINDIR + "data\\Brellies\\thumbs\\lev" + I2S(int64_t(n)) + ".jpg", 95), 0);
  SCORE2 = 1;
  LEVELCOMPLETE[1] = 1;
  LEVELCOMPLETE[2] = 2;
  SCENE = 7;
  LOADGRAPHICS();
  ++QINSTANCE;
  struct Case {
    MZINTEGER position, first;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{46, 47}, Case{500, 47}, Case{-3, 1}}) {
    SCRN = c.position;
    clamp_board_position();
    DRAWCAMPAIGN();
    for (MZINTEGER n = 1; n <= 50; ++n) {
      const PBUTTON b = QBUTTONOF(n);
      const bool shown_here = n >= c.first && n < c.first + 4;
      ASSERT_EQ(b != nullptr, shown_here) << c.position << ": level " << n;
      if (!b) continue;
      EXPECT_EQ(b->S, n == 1 ? 2 : 1) << n;
      EXPECT_EQ(b->Y, 78 * (n - c.first + 1) + 67) << n;
    }
    if (c.position == 0) {
      // Level 1's picture as it is, level 2's paler; level 3 has none.
      const TCOLOUR own = VIDEO123->GETPIXEL(60, 145 + 40), pale = VIDEO123->GETPIXEL(60, 223 + 40);
      EXPECT_GT(own >> 16 & 0xFF, 150u);
      EXPECT_LT(own >> 8 & 0xFF, 80u);
      EXPECT_GT(pale >> 8 & 0xFF, 80u) << "tinted with the desktop colour";
      EXPECT_NE(VIDEO123->GETPIXEL(60, 301 + 40) >> 16 & 0xFF, own >> 16 & 0xFF);
      capture_image("board", VIDEO123);
    }
  }
  EXPECT_EQ(SCRN, 0);
  QCLEAROBJECTS();
  --QINSTANCE;

  // Read from a damaged player file: clamped before the first drawing and saved so.
  SCRN = 500;
  run(Script().click(4, kBackX, kBackY));
  capture("level-menu-end-of-board");
  EXPECT_EQ(SCRN, 46);
  const std::string b = file_bytes("data/Brellies/players/Ann.qpla");
  EXPECT_EQ(b.substr(b.size() - 4), be32(46));
}

// The level menu after CONTINUE GAME's list looks the same whether the player's row was clicked
// or chosen by Enter: the row's press leaves nothing behind, its buttons and frames keep their
// bevels.
TEST_F(LevelMenu, AfterARowClickedInContinueGamesListTheMenuDrawsAsAfterEnter) {
  QLISTBOXRESPONDERP = nullptr;  // the list itself, under the script
  // The level menu's frame after the main menu ran over CHOICE.
  const auto menu_after = [&](Script choice) {
    choice.add(900, "Close");
    choice.load();
    EXPECT_EQ(SHOWMAINMENU(), 0) << "a player chosen";
    platform::null::keep_frames(true);
    const size_t first = platform::null::kept_frames().size();
    run(Script().add(1, "MouseMove x=600 y=300").click(20, kBackX, kBackY));
    platform::null::keep_frames(false);
    const auto& kept = platform::null::kept_frames();
    return first + 10 < kept.size() ? kept[first + 10] : std::vector<uint32_t>();
  };
  const Script open_list = Script().click(2, 320, 222);  // CONTINUE GAME
  const std::vector<uint32_t> by_enter = menu_after(Script(open_list).key(30, 13, 0x1C));
  const std::vector<uint32_t> by_click = menu_after(Script(open_list).click(30, 320, 250));  // Ann's row
  ASSERT_EQ(by_click.size(), by_enter.size());
  ASSERT_FALSE(by_enter.empty());
  size_t differing = 0;
  for (size_t i = 0; i < by_enter.size(); ++i) differing += by_click[i] != by_enter[i];
  EXPECT_EQ(differing, 0u) << "pixels of the menu drawn otherwise";
}

}  // namespace
}  // namespace frontend
