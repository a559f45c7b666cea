#include <sodium.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <optional>
#include <thread>

#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/menus/bmainmenu.h"
#include "frontend_fixture.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qedit.h"
#include "quelso2/qfiles.h"
#include "quelso2/qimgload.h"
#include "quelso2/qpresent.h"
#include "quelso2/qsaveimg.h"
#include "quelso2/qwidgets.h"
#include "tests/support/gate.h"

namespace frontend {
namespace {

// Centres of the menu's buttons.
constexpr int kNewGameY = 192, kContinueY = 222, kOptionsY = 282, kWebsiteY = 382, kColumnX = 320;

class MainMenu : public FrontEnd {
 protected:
  void SetUp() override {
    FrontEnd::SetUp();
    fs::create_directories(host("data/Brellies/players"));
  }
  // Runs the menu over SCRIPT, with a close request late on so that no run can hang.
  MZINTEGER run(Script script) {
    script.add(900, "Close");
    script.load();
    const MZINTEGER level = QINSTANCE;
    const MZINTEGER result = SHOWMAINMENU();
    EXPECT_EQ(QINSTANCE, level);
    return result;
  }
  std::vector<std::string> player_files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(host("data/Brellies/players"))) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  const std::string new_game_markup =
      "/hNew Game/nEnter Your Name/e*/n/nEnter Your New Game Password (Optional)/e/b&Ok#\r/b&Cancel#\x1b";
};

TEST_F(MainMenu, NewGameWritesTheWholePlayerFile) {
  SCRN = 7;
  SCORE = 900;
  LEVELCOMPLETE[50] = 3;
  answers = {{1, {"Ann", "Secret"}}};
  EXPECT_EQ(run(Script().click(2, kColumnX, kNewGameY)), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, new_game_markup);
  EXPECT_EQ(shown[0].edit1, "");
  EXPECT_FALSE(shown[0].masked[1]) << "the name shows what is typed";
  EXPECT_TRUE(shown[0].masked[2]) << "the password is masked";
  EXPECT_FALSE(WPASSWORD[2]);
  EXPECT_EQ(WLEN[1], 12);
  EXPECT_EQ(WLEN[2], 12);

  const std::string b = file_bytes("data/Brellies/players/Ann.qpla");
  const std::string head = std::string(1, '\0') + str_field("Ann");
  ASSERT_GT(b.size(), head.size() + 4);
  EXPECT_EQ(b.substr(0, head.size()), head);
  const size_t pw_len = size_t(uint8_t(b[head.size() + 3]));
  const std::string hash = b.substr(head.size() + 4, pw_len);
  EXPECT_EQ(crypto_pwhash_str_verify(hash.c_str(), "secret", 6), 0) << "the lower-cased password, hashed";
  std::string rest = score_field(0) + score_field(1);
  for (int i = 1; i <= 100; ++i) rest += be32(0);
  rest += be32(0);
  EXPECT_EQ(b.substr(head.size() + 4 + pw_len), rest);
  EXPECT_EQ(PLAYERFILENAME, "Ann.qpla");
  EXPECT_EQ(PLAYERPATH, MAINDIR + "data\\Brellies\\players\\");
}

// Refused names ask again with the texts typed (or pasted) before; Cancel leaves the reset record
// in memory under the previous name and writes nothing.
TEST_F(MainMenu, NewGameRefusalsAndCancel) {
  struct Case {
    const char* what;
    std::deque<Answer> answers;
    std::vector<std::string> headings;  // empty: not compared
    size_t windows;
    std::string refusal = "";  // the second window's text; empty: not compared
  };
  const Answer again{1, {}}, cancel{2, {}};
  const std::vector<std::string> refused = {"New Game", "Game Name Error", "New Game"};
  const std::string control =
      "/hGame Name Error/nNames can't contain control characters,/nsuch as tabs or line breaks.";
  const std::vector<Case> cases = {
      {"cancel", {{2, {"Zed", ""}}}, {"New Game"}, 1},
      {"empty name", {{1, {"", "pw"}}, again, cancel}, refused, 3, "/hGame Name Error/nYou must enter a name."},
      {"taken, in another letter case", {{1, {"bOB", ""}}, again, cancel},
       {"New Game", "Name Already Used", "New Game"}, 3},
      {"forbidden character", {{1, {"a\\b", ""}}, again, cancel}, {}, 3},
      {"pasted tab", {{1, {"ab\tcd", ""}}, again, cancel}, refused, 3, control},
      {"pasted line break", {{1, {"ab\r\ncd", ""}}, again, cancel}, refused, 3, control},
      {"pasted Esc", {{1, {"Zed\x1b", ""}}, again, cancel}, refused, 3, control},
  };
  for (const Case& c : cases) {
    shown.clear();
    fs::remove_all(host("data/Brellies/players"));
    store_player("Bob", "");
    PLAYERNAME = "Old";
    SCORE = 500;
    SCORE2 = 7;
    SCRN = 9;
    LEVELCOMPLETE[3] = 2;
    answers = c.answers;
    EXPECT_EQ(run(Script().click(2, kColumnX, kNewGameY).esc(20)), 1) << c.what;
    ASSERT_EQ(shown.size(), c.windows) << c.what;
    if (!c.headings.empty()) {
      EXPECT_EQ(headings(), c.headings) << c.what;
    }
    if (c.windows == 3) {
      EXPECT_EQ(shown[2].edit1, c.answers[0].edits[0]) << c.what << ": asked again as typed";
    }
    if (!c.refusal.empty()) {
      EXPECT_EQ(shown[1].text, c.refusal) << c.what;
    }
    EXPECT_EQ(player_files(), std::vector<std::string>{"Bob.qpla"}) << c.what;
    EXPECT_EQ(SCORE, 0) << c.what;
    EXPECT_EQ(SCORE2, 1) << c.what;
    EXPECT_EQ(SCRN, 0) << c.what;
    EXPECT_EQ(LEVELCOMPLETE[3], 0) << c.what;
    EXPECT_EQ(PLAYERNAME, "Old") << c.what << ": a refused name never names the player";
  }
}

// The New Game window asked again after a refused name keeps the password typed before, masked
// from the window's first frame: two passwords of one length look alike there, unlike none.
TEST_F(MainMenu, NewGameAskedAgainShowsTheKeptPasswordMasked) {
  struct Refusal {
    const char* what;
    std::string name;
  };
  for (const Refusal& r : {Refusal{"no name", ""}, Refusal{"a name taken", "bob"}}) {
    SCOPED_TRACE(r.what);
    auto password_field = [&](const std::string& password) {
      shown.clear();
      fs::remove_all(host("data/Brellies/players"));
      store_player("Bob", "");
      std::optional<gameprogram::FrameGrab> grab;
      MZINTEGER x = 0, y = 0, w = 0, h = 0;
      on_window = [&] {
        if (shown.size() != 2) return;  // the New Game window asked again
        for (PEDIT e = EDITLIST; e; e = e->NEXT)
          if (e->S == &WEDIT[2]) x = e->X, y = e->Y, w = e->W, h = e->H;
        grab.emplace(platform::null::frame_count() + 1);
      };
      answers = {{1, {r.name, password}}, {1, {}}, {0, {}}};
      EXPECT_EQ(run(Script().click(2, kColumnX, kNewGameY).add(40, "Close").esc(60)), 1);
      on_window = nullptr;
      EXPECT_EQ(headings().size(), 3u);
      EXPECT_EQ(shown.size() == 3 ? shown[2].edit2 : "", password) << "asked again with the password kept";
      const MZINTEGER width = VIDEO123->MYWIDTH;
      std::vector<uint32_t> field;
      if (grab && grab->pixels().size() == size_t(width * VIDEO123->MYHEIGHT) && w > 0)
        for (MZINTEGER row = y; row < y + h; ++row)
          for (MZINTEGER col = x; col < x + w; ++col) field.push_back(grab->pixels()[size_t(row * width + col)]);
      return field;
    };
    const std::vector<uint32_t> secret = password_field("secret");
    ASSERT_FALSE(secret.empty()) << "the window's first frame was kept";
    EXPECT_TRUE(password_field("zzzzzz") == secret) << "alike for two passwords of one length";
    EXPECT_FALSE(password_field("") == secret) << "unlike an empty field";
  }
}

// A NEW GAME whose file cannot be written (a file stands where the players folder goes, which no
// user, root neither, can write into) names no player: the player before stays current, in memory
// and in the settings, so that the settings written at the exit name no player without a file.
TEST_F(MainMenu, NewGameWhoseSaveFailsKeepsThePlayerBefore) {
  PLAYERNAME = "Old";
  ASSERT_EQ(SAVECONFIG(), 0);
  fs::remove_all(host("data/Brellies/players"));
  home_.write("data/Brellies/players", "not a folder");
  answers = {{1, {"Zed", ""}}, {1, {}}, {2, {}}};
  EXPECT_EQ(run(Script().click(2, kColumnX, kNewGameY).esc(20)), 1);
  EXPECT_EQ(headings(), (std::vector<std::string>{"New Game", "Error Saving Player", "New Game"}));
  EXPECT_EQ(PLAYERNAME, "Old");
  EXPECT_EQ(settings_player(), "Old");
}

// A name with letters that no key gives, pasted (ÿ is 255): NEW GAME saves it, and at the next start
// CONTINUE GAME lists and loads it with no error.
TEST_F(MainMenu, APastedNameOfLettersSavesAndContinues) {
  for (const std::string name : {"Zo\xff", "\xc6sir \xff"}) {
    SCOPED_TRACE(testing::PrintToString(name));
    fs::remove_all(host("data/Brellies/players"));
    fs::create_directories(host("data/Brellies/players"));
    shown.clear();
    answers = {{1, {name, ""}}};
    EXPECT_EQ(run(Script().click(2, kColumnX, kNewGameY)), 0);
    EXPECT_EQ(headings(), std::vector<std::string>{"New Game"});
    EXPECT_EQ(player_files().size(), 1u);

    make_empty_player();
    shown.clear();
    lists.clear();
    choices = {1};
    EXPECT_EQ(run(Script().click(2, kColumnX, kContinueY)), 0);
    EXPECT_TRUE(shown.empty()) << shown.front().text;
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].rows, std::vector<std::string>{name});
    EXPECT_EQ(PLAYERNAME, name);
  }
}

TEST_F(MainMenu, ContinueListsThePlayersSortedAndHighlightsTheCurrentOneByExactName) {
  for (const char* name : {"carl", "Ann", "bob"}) store_player(name, "");
  fs::create_directories(host("data/Brellies/players/Dee.qpla"));
  struct Case {
    const char* current;
    MZINTEGER location;
  };
  for (const Case& c : {Case{"carl", 2}, Case{"Carl", -1}, Case{"Ann", 0}}) {
    lists.clear();
    PLAYERNAME = c.current;
    EXPECT_EQ(run(Script().click(2, kColumnX, kContinueY).esc(10)), 1);
    ASSERT_EQ(lists.size(), 1u);
    const Listed& l = lists[0];
    EXPECT_EQ(l.rows, (std::vector<std::string>{"Ann", "bob", "carl", "Dee"}));
    EXPECT_EQ(l.location, c.location) << c.current;
    EXPECT_EQ(l.menubutton, 2);
    // Unrolled from the CONTINUE GAME button, at least as wide.
    EXPECT_EQ(std::vector<MZINTEGER>({l.x1, l.y1, l.x2, l.y2, l.z, l.width}),
              std::vector<MZINTEGER>({230, 210, 409, 234, 2, 180}));
  }
  EXPECT_EQ(LISTBOXFONT, 97);
}

TEST_F(MainMenu, ContinueAsksForThePasswordWithoutRegardToCase) {
  store_player("Ann", "Secret");
  store_player("Bob", "");
  // An older file with its password in the clear.
  std::string legacy = std::string(1, '\0') + str_field("Cy") + str_field("Open") + score_field(40) + score_field(3);
  for (int i = 1; i <= 100; ++i) legacy += be32(i == 2 ? 1 : 0);
  legacy += be32(5);
  home_.write("data/Brellies/players/Cy.qpla", legacy);

  struct Case {
    const char* what;
    MZINTEGER row;
    std::deque<Answer> answers;
    MZINTEGER result;
    std::vector<std::string> headings;
  };
  const std::vector<Case> cases = {
      {"no password: no question", 2, {}, 0, {}},
      {"hashed, other case", 1, {{1, {"sECRET"}}}, 0, {"Continue Game"}},
      {"clear, other case", 3, {{1, {"OPEN"}}}, 0, {"Continue Game"}},
      {"wrong", 1, {{1, {"secrets"}}, {1, {}}}, 1, {"Continue Game", "Incorrect Password"}},
      {"cancelled", 1, {{2, {"Secret"}}}, 1, {"Continue Game"}},
  };
  for (const Case& c : cases) {
    shown.clear();
    choices = {c.row};
    answers = c.answers;
    EXPECT_EQ(run(Script().click(2, kColumnX, kContinueY).esc(10)), c.result) << c.what;
    EXPECT_EQ(headings(), c.headings) << c.what;
    if (!shown.empty()) {
      EXPECT_EQ(shown[0].text, "/hContinue Game/nEnter Your Game Password/e*/b&Ok#\r/b&Cancel#\x1b") << c.what;
      EXPECT_TRUE(shown[0].masked[1]) << c.what;
      EXPECT_FALSE(WPASSWORD[1]) << c.what;
    }
    // The chosen player is loaded whatever the answer.
    EXPECT_EQ(PLAYERNAME, (std::vector<std::string>{"Ann", "Bob", "Cy"}[size_t(c.row - 1)])) << c.what;
  }
}

// A stored player whose password field no login can pass (a hash cut short or damaged before
// its prefix, one asking more than the check runs, a clear password longer than the field), or
// a file of zeros with no name: choosing it from the list shows Error Loading Player in place of
// the password question or the level menu; Continue keeps the file as it is.
TEST_F(MainMenu, ContinueWithADamagedPasswordHashIsADamagedFile) {
  ASSERT_GE(sodium_init(), 0);
  char out[crypto_pwhash_STRBYTES];
  ASSERT_EQ(crypto_pwhash_str(out, "open", 4, 1, 8192), 0);
  const std::string hash = out;
  std::string costly = hash;
  costly.replace(costly.find("m=8,"), 4, "m=99999999,");
  auto file = [](const std::string& password) {
    std::string b = std::string(1, '\0') + str_field("Cy") + str_field(password) + score_field(40) + score_field(3);
    for (int i = 1; i <= 100; ++i) b += be32(0);
    return b + be32(5);
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"cut short", file(hash.substr(0, hash.size() - 1))},
      {"a space before", file(" " + hash)},
      {"its prefix in capitals", file("$ARGON2ID" + hash.substr(9))},
      {"more memory than the check runs", file(costly)},
      {"a clear password longer than the field", file("open sesame!!")},
      {"zeros", std::string(445, '\0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    home_.write("data/Brellies/players/Cy.qpla", c.bytes);
    PLAYERNAME = "Old";
    choices = {1};
    answers = {{2, {}}};  // Continue
    EXPECT_EQ(run(Script().click(2, kColumnX, kContinueY).esc(10)), 1);
    EXPECT_EQ(headings(), std::vector<std::string>{"Error Loading Player"});
    EXPECT_EQ(file_bytes("data/Brellies/players/Cy.qpla"), c.bytes);
    EXPECT_EQ(PLAYERNAME, "");
    EXPECT_EQ(PLAYERNAME2, "");
  }
}

TEST_F(MainMenu, ContinueWithoutPlayersOpensNoList) {
  EXPECT_EQ(run(Script().click(2, kColumnX, kContinueY).esc(10)), 1);
  capture("main-menu");
  EXPECT_TRUE(lists.empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            "/hContinue Game/nThere are no games to continue./nPress 'New Game' to start a new game.");
}

TEST_F(MainMenu, HelpOpensTheKeysPageAndTheMenuStaysUntilItsOwnEsc) {
  // F1 opens the help; its Esc closes the help only, the second Esc the menu.
  Script s;
  s.key(2, 112, 0x3B).esc(10).esc(20);
  EXPECT_EQ(run(s), 1);
  EXPECT_GE(platform::null::frame_count(), 20) << "the first Esc went to the help page";
  EXPECT_EQ(SCENE, 8) << "the menu rebuilt its own screen";
}

TEST_F(MainMenu, OptionsAndWebsiteButtons) {
  WEBSITENAME = "https://brellies.example.org/";
  SHOWDEBRI = 1;
  // OPTIONS, the Show Debri box inside the dialog, its OK; then VISIT WEBSITE, which
  // minimises the window until the user brings it back.
  Script s;
  s.click(2, kColumnX, kOptionsY).click(50, 80, 85).click(56, 400, 430).click(70, kColumnX, kWebsiteY).esc(80);
  winshell_minimised_wait_hook = [] { platform::window_restore(); };
  EXPECT_EQ(run(s), 1);
  winshell_minimised_wait_hook = nullptr;
  EXPECT_EQ(SHOWDEBRI, 0);
  EXPECT_EQ(platform::null::opened_targets(), std::vector<std::string>{"https://brellies.example.org/"});
  EXPECT_GE(platform::null::frame_count(), 80) << "the menu stayed open";
}

// VISIT WEBSITE where the desktop cannot open the address (no xdg-open on the PATH): the
// window comes back from the task bar with its screen, and the toolkit's own window there
// tells the player; no system box, and the menu goes on.
TEST_F(MainMenu, AWebsiteThatCannotBeOpenedIsReportedInTheGamesWindow) {
  WEBSITENAME = "https://brellies.example.org/";
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", "/nonexistent", 1);
  platform::null::set_real_opener(true);
  static bool minimised = true, screen_held = false;
  on_window = [] {
    minimised = platform::window_minimized();
    screen_held = VIDEO()->GETDISPLAYLOCK();
  };
  answers = {{1, {}}};  // OK
  // A pump on a minimised window waits for the player to bring it back.
  static bool waited = false;
  winshell_minimised_wait_hook = [] {
    waited = true;
    platform::window_restore();
  };
  const MZINTEGER result = run(Script().click(2, kColumnX, kWebsiteY).esc(80));
  winshell_minimised_wait_hook = nullptr;
  platform::null::set_real_opener(false);
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(platform::null::opened_targets(), std::vector<std::string>{"https://brellies.example.org/"});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text,
            "/hError/nError -> Unable to open HTML browser/nPlease install a web browser before you can view this page.");
  EXPECT_FALSE(waited) << "the game brought its window back by itself";
  EXPECT_FALSE(minimised) << "the window was back when the message opened";
  EXPECT_TRUE(screen_held) << "and its screen taken back";
  EXPECT_TRUE(platform::null::shown_messages().empty()) << "no system box";
  EXPECT_TRUE(runtime_error_log().empty());
  EXPECT_GE(platform::null::frame_count(), 80) << "the menu stayed open";
}

// A stand-in for the desktop's opener first on the PATH, the shell script BODY, for as long as
// it lives. The null clock is virtual: real time passes only where its hooks sleep, at each step
// of the menu (its present stage, which runs whether or not the minimised window shows anything)
// and each minimised wait, while no box has come. That wait is bounded: past it the window is
// brought back, and the run goes on to its end without a box. The stand-ins wait at gates
// (tests/support/gate.h) that the test opens at the moment it means, so that the order of the
// hand-offs, the openers' ends and the boxes is made by the test, whatever the machine's load.
class StandInOpener {
 public:
  static constexpr int kMostSleeps = 1000;
  static constexpr auto kSleep = std::chrono::milliseconds(20);
  struct State {
    bool restore_at_once = false;
    int sleeps = 0;
    const std::vector<Shown>* shown = nullptr;
    void (*each_step)() = nullptr;  // first at each step and each minimised wait
    void (*in_box)() = nullptr;     // each step once a box has come
  };
  static State& state() {
    static State st;
    return st;
  }

  StandInOpener(const fs::path& home, const std::vector<Shown>& shown, const std::string& body)
      : path_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    const fs::path bin = home / "bin";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\n" << body;
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    ::setenv("PATH", (bin.string() + ":" + path_).c_str(), 1);
    platform::null::set_real_opener(true);
    state() = State{};
    state().shown = &shown;
    winshell_minimised_wait_hook = [] {
      if (state().each_step) state().each_step();
      if (state().restore_at_once) platform::window_restore();
      else wait_for_box();
    };
    present_fault_hook = [] {
      if (state().each_step) state().each_step();
      if (state().shown->empty()) wait_for_box();
      else if (state().in_box) state().in_box();
    };
  }
  ~StandInOpener() {
    winshell_minimised_wait_hook = nullptr;
    present_fault_hook = nullptr;
    platform::null::set_real_opener(false);
    ::setenv("PATH", path_.c_str(), 1);
  }

 private:
  static void wait_for_box() {
    State& st = state();
    if (!st.shown->empty()) return;
    if (++st.sleeps <= kMostSleeps) std::this_thread::sleep_for(kSleep);
    else platform::window_restore();
  }
  std::string path_;
};

const char* const kBrowserError =
    "/hError/nError -> Unable to open HTML browser/nPlease install a web browser before you can view this page.";

// VISIT WEBSITE where the desktop's opener is still running when the hand-off stops waiting and
// fails after that: the same box comes then, in the game's window with its screen, whether the
// window waits on the task bar or the player brought it back at once. The opener ends when the
// menu's first step after the hand-off lets it.
TEST_F(MainMenu, AWebsiteOpenerThatFailsLateIsReportedThen) {
  WEBSITENAME = "https://brellies.example.org/";
  static std::optional<Gate> release;
  release.emplace(home_.path() / "release");
  StandInOpener opener(home_.path(), shown, release->wait_line() + "exit 4\n");
  static bool minimised = true, screen_held = false;
  on_window = [] {
    minimised = platform::window_minimized();
    screen_held = VIDEO()->GETDISPLAYLOCK();
  };
  static size_t opened;
  static bool released, box_before_release;
  StandInOpener::state().each_step = [] {
    if (released || platform::null::opened_targets().size() == opened) return;
    released = true;  // the hand-off is over, with the opener running
    box_before_release = !StandInOpener::state().shown->empty();
    release->open();
  };
  for (const bool at_once : {false, true}) {
    SCOPED_TRACE(at_once ? "brought back at once" : "left on the task bar");
    StandInOpener::state().restore_at_once = at_once;
    StandInOpener::state().sleeps = 0;
    shown.clear();
    opened = platform::null::opened_targets().size();
    released = box_before_release = false;
    answers = {{1, {}}};  // OK
    EXPECT_EQ(run(Script().click(2, kColumnX, kWebsiteY).esc(850)), 1);
    EXPECT_TRUE(released) << "the menu went on while the opener ran";
    EXPECT_FALSE(box_before_release) << "no box before the opener ended";
    ASSERT_FALSE(shown.empty()) << "no box";
    ASSERT_EQ(platform::null::opened_targets().size(), opened + 1);
    EXPECT_EQ(platform::null::opened_targets().back(), "https://brellies.example.org/");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kBrowserError);
    EXPECT_FALSE(minimised) << "the window was back when the message opened";
    EXPECT_TRUE(screen_held) << "and its screen taken back";
    EXPECT_TRUE(platform::null::shown_messages().empty()) << "no system box";
  }
  EXPECT_TRUE(runtime_error_log().empty());
  release.reset();
}

// Two openers that fail late, the second ending while the box of the first is open: it is reaped
// then, not left a zombie until the player closes the box, and its failure has a box of its own
// after the first one (each is an address the player asked for and did not get).
TEST_F(MainMenu, ASecondLateOpenerEndingWhileTheBoxIsOpenIsReapedAndReportedAfterIt) {
  WEBSITENAME = "https://brellies.example.org/";
  static fs::path pids;
  pids = home_.path() / "opener-pids";
  static std::optional<Gate> first_gate, second_gate;
  first_gate.emplace(home_.path() / "first");
  second_gate.emplace(home_.path() / "second");
  // The first lingers past its hand-off until the second has started, and so ends during the
  // second's hand-off (or after it); the second lingers past its hand-off until the first box
  // is open, and so ends with it open.
  StandInOpener opener(home_.path(), shown,
                       "echo $$ >> '" + pids.string() + "'\n"
                       "if [ \"$(wc -l < '" + pids.string() + "')\" -eq 1 ]; then\n" +
                       first_gate->wait_line() +
                       "else\n"
                       "  echo > '" + first_gate->path().string() + "'\n" +
                       second_gate->wait_line() +
                       "fi\n"
                       "exit 4\n");
  StandInOpener::state().restore_at_once = true;
  // After the first hand-off, the menu goes on once the first opener has said who it is, so that
  // the second, started by the second click, comes second in the list.
  StandInOpener::state().each_step = [] {
    for (int i = 0; platform::null::opened_targets().size() == 1 && i < StandInOpener::kMostSleeps; ++i) {
      std::error_code absent;
      const auto size = fs::file_size(pids, absent);
      if (!absent && size > 0) return;
      std::this_thread::sleep_for(StandInOpener::kSleep);
    }
  };
  // While the first box is open: let the second opener end, sleep while it runs, and close the
  // box (a close request) once that opener is gone from the process table, or was seen a zombie
  // for a while, or the wait is over.
  static std::string second;
  static int box_steps, zombie_steps;
  static bool reaped_in_box, closed;
  second.clear();
  box_steps = zombie_steps = 0;
  reaped_in_box = closed = false;
  on_window = [] {  // as the first box opens, both openers have started
    std::ifstream in(pids);
    std::string first;
    if (second.empty()) in >> first >> second;
  };
  StandInOpener::state().in_box = [] {
    constexpr int kMostZombieSteps = 50;
    if (closed) return;
    if (!second_gate->opened()) second_gate->open();
    std::ifstream in(fs::path("/proc") / second / "stat");
    std::string pid, name, process_state;
    const bool there = !second.empty() && bool(in >> pid >> name >> process_state);
    if (!second.empty() && !there) reaped_in_box = true;
    if (there && process_state == "Z") ++zombie_steps;
    if (!there || zombie_steps > kMostZombieSteps || ++box_steps > StandInOpener::kMostSleeps) {
      closed = true;
      platform::Event close;
      close.type = platform::EventType::Close;
      platform::null::deliver_event(close);
      return;
    }
    std::this_thread::sleep_for(StandInOpener::kSleep);
  };
  answers = {{0, {}}};  // the first box waits for its input; the second is closed at once
  EXPECT_EQ(run(Script().click(2, kColumnX, kWebsiteY).click(10, kColumnX, kWebsiteY).esc(850)), 1);
  ASSERT_FALSE(shown.empty()) << "no box";
  EXPECT_EQ(platform::null::opened_targets().size(), 2u);
  ASSERT_FALSE(second.empty()) << "the second opener did not start before the box";
  EXPECT_TRUE(reaped_in_box) << "the second opener was a zombie for " << zombie_steps << " steps of the open box";
  EXPECT_EQ(shown.size(), 2u) << "the second failure is told after the first";
  for (const Shown& box : shown) EXPECT_EQ(box.text, kBrowserError);
  first_gate.reset();
  second_gate.reset();
}

TEST_F(MainMenu, APendingTestLevelOrEditorRequestOpensTheEditorMenuAtOnce) {
  const long long frames = platform::null::frame_count();
  // Back from a test level the menus go straight into the editor, whose first frame is the
  // first one presented; there Ctrl+T starts the test again and the menu ends for it.
  TESTLEVEL = 1;
  Script().add(3, "KeyDown vk=17").add(4, "KeyDown vk=84").add(5, "KeyUp vk=84").add(6, "KeyUp vk=17").load();
  EXPECT_EQ(SHOWMAINMENU(), 0) << "back from the editor with a test level to play";
  EXPECT_EQ(TESTLEVEL, 1);
  EXPECT_GT(platform::null::frame_count(), frames);
  TESTLEVEL = 0;
  LEVEL = 9998;
  EXPECT_EQ(run(Script().esc(5)), 1);
  EXPECT_EQ(LEVEL, 0);
}

TEST_F(MainMenu, RequestsEndTheMenuOrRebuildIt) {
  EXPECT_EQ(run(Script().add(3, "Close")), 1);
  EXPECT_EQ(QREBOOT, 0) << "the close is taken by the menu";
  QREBOOT = -3;
  EXPECT_EQ(SHOWMAINMENU(), 1) << "a pending desktop change ends it before it is built";
  EXPECT_EQ(QREBOOT, 0);
  EXPECT_TRUE(platform::null::shown_messages().empty()) << "a window of the right size fits";
}

TEST_F(MainMenu, AWindowThatDoesNotShowTheWholeScreenSwitchesToFullScreen) {
  EXPECT_EQ(run(Script().add(3, "Resize width=600 height=400").esc(20)), 1);
  const auto& boxes = platform::null::shown_messages();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Windows Resolution Too Small");
  EXPECT_EQ(boxes[0].text, "The windows resolution is too small.\nSwitching to Fullscreen");
  EXPECT_EQ(FULLSCREEN, 1);
}

TEST_F(MainMenu, TheWindowFitsOnlyWithItsWholeScreenOnTheDesktop) {
  EXPECT_FALSE(window_does_not_fit());
  platform::null::set_display_modes({{600, 400, 32, 60}, {640, 480, 32, 60}});
  EXPECT_TRUE(window_does_not_fit()) << "a desktop smaller than the screen";
  platform::null::set_display_modes({{1024, 768, 32, 60}, {640, 480, 32, 60}});
  platform::window_minimize();
  EXPECT_FALSE(window_does_not_fit()) << "not judged while minimised";
  platform::window_restore();
}

// A missing title picture is skipped; a small one is blended where it lies.
TEST_F(MainMenu, MissingAndSmallTitlePictures) {
  fs::remove(host("data/Brellies/brelltitle2.qtg"));
  fs::remove(host("data/Brellies/title1.bmq"));
  EXPECT_EQ(run(Script().esc(5)), 1);
  ASSERT_NE(VID, nullptr);
  const TCOLOUR plain_near = VID->GETPIXEL(5, 5), plain_far = VID->GETPIXEL(300, 200);

  TIMAGE small(30, 20);
  small.CLS(small.RGB(0, 0, 90));
  ASSERT_EQ(MYSAVEJPEG(&small, MAINDIR + "data\\Brellies\\brelltitle2.qtg", 90), 0);
  ASSERT_EQ(MYSAVEBMP(MAINDIR + "data\\Brellies\\title1.bmq", &small), 0);
  TIMAGE* loaded = MYLOADIMAGE(MAINDIR + "data\\Brellies\\brelltitle2.qtg");
  ASSERT_NE(loaded, nullptr) << MYLOADIMAGEERROR;
  delete loaded;
  EXPECT_EQ(run(Script().esc(5)), 1);
  EXPECT_NE(VID->GETPIXEL(5, 5), plain_near) << "blended inside the picture";
  EXPECT_EQ(VID->GETPIXEL(300, 200), plain_far) << "left alone outside it";
}

}  // namespace
}  // namespace frontend
