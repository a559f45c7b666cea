#include "brellies/bconfig.h"
#include "brellies/bgraphics.h"
#include "brellies/boptions.h"
#include "brellies/bplaystate.h"
#include "frontend_fixture.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qsound.h"
#include "quelso2/qwidgets.h"

namespace frontend {
namespace {

// Where the controls of the centred 570 x 440 dialog lie on the screen.
constexpr int kX = 35, kY = 20;
struct Spot {
  int x, y;
};
constexpr Spot kDebri{kX + 47, kY + 68}, kOutline{kX + 47, kY + 88}, kBonus{kX + 47, kY + 108},
    kMute{kX + 47, kY + 228}, kFullscreen{kX + 317, kY + 188}, kOk{kX + 380, kY + 410},
    kCancel{kX + 500, kY + 410};
Spot gravity(int g) { return {kX + 47, kY + 288 + 20 * g}; }
Spot ship(int m) { return {kX + 317, kY + 68 + 20 * m}; }

class Options : public FrontEnd {
 protected:
  void SetUp() override {
    FrontEnd::SetUp();
    reset_settings();
  }
  void reset_settings() {
    SNDN = 40;
    SOUNDOPTION = 1;
    SHOWDEBRI = 1;
    SHOWSCOREBONUS = 1;
    BLACKOUTLINE = 0;
    GRAVITYSWITCH = 1;
    SHIPMODE = 2;
    PLAYERNAME = "Ann";
    LASTMAPFILENAME = "mine.qlev";
  }
  // Runs the dialog over SCRIPT (with a late close, so that no run can hang).
  void run(Script s) {
    s.add(600, "Close").load();
    const MZINTEGER level = QINSTANCE;
    OPTIONS();
    EXPECT_EQ(QINSTANCE, level);
  }
  static Script& click(Script& s, int frame, Spot p) { return s.click(frame, p.x, p.y); }
  // The settings file as it must be for the current settings.
  std::string expected_settings() const {
    std::string b;
    for (MZINTEGER v : {SNDN, SOUNDOPTION, SHOWDEBRI, SHOWSCOREBONUS, BLACKOUTLINE, GRAVITYSWITCH, SHIPMODE})
      b += be32(v);
    b += str_field(PLAYERNAME.str()) + str_field(LASTMAPFILENAME.str()) + be32(FULLSCREEN);
    int left = WINX, top = WINY;
    if (FULLSCREEN == 0) platform::window_position(left, top);
    const platform::DisplayMode desk = platform::desktop_mode();
    return b + be32(left) + be32(top) + be32(desk.width) + be32(desk.height) + be32(TIMESRUN);
  }
};

// Every control changes its setting at once; OK keeps them all, every other way out puts
// the five game settings back and keeps the mute box; the file is written each time.
TEST_F(Options, WaysOutKeepOrRestoreAndSaveTheSettings) {
  struct Case {
    const char* what;
    bool keep;
    void (*out)(Script&, int frame);
  };
  const Case cases[] = {
      {"OK", true, [](Script& s, int f) { click(s, f, kOk); }},
      {"Cancel", false, [](Script& s, int f) { click(s, f, kCancel); }},
      {"Esc", false, [](Script& s, int f) { s.esc(f); }},
      {"close request", false, [](Script& s, int f) { s.add(f, "Close"); }},
  };
  for (const Case& c : cases) {
    reset_settings();
    Script s;
    click(s, 42, kDebri);
    click(s, 46, kOutline);
    click(s, 50, kBonus);
    click(s, 54, gravity(4));
    click(s, 58, ship(0));
    click(s, 62, kMute);
    c.out(s, 70);
    run(s);
    EXPECT_EQ(SOUNDOPTION, 0) << c.what << ": the mute box stays changed";
    EXPECT_EQ(std::vector<MZINTEGER>({SHOWDEBRI, BLACKOUTLINE, SHOWSCOREBONUS, GRAVITYSWITCH, SHIPMODE}),
              c.keep ? std::vector<MZINTEGER>({0, 1, 0, 4, 0}) : std::vector<MZINTEGER>({1, 0, 1, 1, 2}))
        << c.what;
    EXPECT_DOUBLE_EQ(GRAVITY, c.keep ? 1.0 : 0.15) << c.what << ": the gravity follows at once";
    EXPECT_EQ(file_bytes("data/Brellies/acfg.cfg"), expected_settings()) << c.what;
    EXPECT_EQ(QREBOOT, c.out == cases[3].out ? -2 : 0) << c.what << ": a close is left for the menus";
    QREBOOT = 0;
  }
}

TEST_F(Options, TheFullScreenBoxClosesTheDialogAndSwitchesAfterwards) {
  Script s;
  click(s, 42, kDebri);
  click(s, 46, kFullscreen);
  run(s);
  EXPECT_EQ(FULLSCREEN, 1);
  EXPECT_EQ(SHOWDEBRI, 0) << "the other changes are kept";
  EXPECT_EQ(file_bytes("data/Brellies/acfg.cfg"), expected_settings());
  EXPECT_EQ(platform::null::frame_count() < 80, true) << "closed by the box, not by the late close";
}

TEST_F(Options, TheSliderClicksOnceOnReleaseEvenWhenMuted) {
  SOUNDOPTION = 0;
  // Held on the trough right of the thumb for a while, then let go.
  Script s;
  s.add(42, "MouseMove x=260 y=210").add(42, "MouseDown x=260 y=210 button=1 buttons=1");
  s.add(54, "MouseUp x=260 y=210 button=1").esc(64);
  run(s);
  EXPECT_GT(SNDN, 40);
  EXPECT_EQ(platform::null::played_sounds().size(), 1u);
  EXPECT_EQ(SOUNDOPTION, 0);
}

TEST_F(Options, AStoredVolumeOf100ShowsAndStaysAs99) {
  SNDN = 100;
  SCENE = 8;  // the main menu's backdrop behind the dialog, for the screenshot
  LOADGRAPHICS();
  VID->PASTE(VIDEO123, 0, 0);
  platform::null::keep_frames(true);
  run(Script().esc(44));
  capture_kept("options", 3);
  EXPECT_EQ(SNDN, 99);
  EXPECT_EQ(file_bytes("data/Brellies/acfg.cfg").substr(0, 4), be32(99));
}

// F4 rebuilds the open dialog in the new mode; the changes stay, and Cancel still restores
// the values from before the dialog opened.
TEST_F(Options, F4InsideTheDialogRebuildsItAndKeepsTheChanges) {
  platform::null::keep_frames(true);
  for (bool ok : {true, false}) {
    reset_settings();
    Script s;
    click(s, 42, kDebri);
    s.f4(48);
    click(s, 60, ok ? kOk : kCancel);
    run(s);
    EXPECT_EQ(FULLSCREEN, 1);
    EXPECT_EQ(SHOWDEBRI, ok ? 0 : 1);
    EXPECT_GE(platform::null::frame_count(), 60) << "the dialog stayed open after F4";
    EXPECT_EQ(file_bytes("data/Brellies/acfg.cfg"), expected_settings());
    if (!ok) continue;
    capture_kept("options-after-f4", 3);
    TOGGLEFULLSCREEN(1);
  }
}

}  // namespace
}  // namespace frontend
