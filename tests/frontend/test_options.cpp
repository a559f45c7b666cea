#include "brellies/files/bconfig.h"
#include "brellies/play/bgraphics.h"
#include "brellies/screens/boptions.h"
#include "brellies/playstate/bplaystate.h"
#include "frontend_fixture.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qsound.h"
#include "quelso2/qsprites.h"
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

// A settings file whose checked fields were damaged: a value out of its range takes its
// default on load (the edges of each range are kept); the dialog then opens with every mark
// showing the loaded value, and saves the values in range.
TEST_F(Options, DamagedSettingsOpenTheDialogAndAreSavedInRange) {
  enum Field { kSndn, kSound, kDebriF, kBonusF, kOutlineF, kGravity, kShips, kFull };
  struct Case {
    Field field;
    int32_t stored, loaded;
  };
  const Case cases[] = {
      {kSndn, 101, 70},          {kSndn, -1, 70},           {kSndn, int32_t(0x80000028u), 70},
      {kSndn, 0, 0},             {kSndn, 100, 100},          {kSound, 2, 1},
      {kSound, 0x01000000, 1},   {kSound, 0, 0},            {kDebriF, -2000000000, 1},
      {kDebriF, 5, 1},           {kBonusF, 5, 1},           {kBonusF, -1, 1},
      {kOutlineF, 2, 0},         {kOutlineF, 1, 1},         {kGravity, 5, 1},
      {kGravity, 7, 1},          {kGravity, -1, 1},         {kGravity, 4, 4},
      {kGravity, 0, 0},          {kShips, 4, 2},            {kShips, int32_t(0xFF000002u), 2},
      {kShips, 3, 3},            {kFull, 2, 0},             {kFull, -1, 0},
  };
  const char* names[] = {"SNDN", "SOUNDOPTION", "SHOWDEBRI", "SHOWSCOREBONUS", "BLACKOUTLINE",
                         "GRAVITYSWITCH", "SHIPMODE", "FULLSCREEN"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(names[c.field]) + " stored as " + std::to_string(c.stored));
    // A good file (all but the damaged field differ from the defaults), then the damage.
    int32_t v[8] = {40, 0, 0, 0, 1, 3, 1, 0};
    v[c.field] = c.stored;
    std::string b;
    for (int i = 0; i < 7; ++i) b += be32(v[i]);
    b += str_field("Ann") + str_field("mine.qlev") + be32(v[kFull]);
    const platform::DisplayMode desk = platform::desktop_mode();
    b += be32(10) + be32(20) + be32(desk.width) + be32(desk.height) + be32(5);
    std::ofstream(host("data/Brellies/acfg.cfg"), std::ios::binary) << b;
    LOADCONFIG();
    int32_t want[8] = {40, 0, 0, 0, 1, 3, 1, 0};
    want[c.field] = c.loaded;
    EXPECT_EQ(std::vector<MZINTEGER>({SNDN, SOUNDOPTION, SHOWDEBRI, SHOWSCOREBONUS, BLACKOUTLINE, GRAVITYSWITCH,
                                      SHIPMODE, FULLSCREEN}),
              std::vector<MZINTEGER>(want, want + 8))
        << "as loaded";
    EXPECT_EQ(PLAYERNAME, "Ann") << "the rest of the file is kept";
    if (want[kSndn] == 100) want[kSndn] = 99;  // the slider's range

    const gameprogram::FrameGrab grab(platform::null::frame_count() + 40);
    run(Script().esc(44));
    ASSERT_TRUE(FULLSCREEN == 0) << "the full-screen box was not clicked";
    const std::vector<uint32_t>& shown = grab.pixels();
    ASSERT_EQ(shown.size(), 640u * 480u);
    // Each control's mark: the box ticked or empty, one radio button on in each group.
    auto mark = [&](Spot at, MZINTEGER image) {
      TIMAGE* img = QIMAGE[image];
      if (!img) return ::testing::AssertionFailure() << "no image " << image;
      const int x0 = at.x - 2, y0 = at.y - 3;  // the button's corner + 5
      for (int y = 0; y < img->MYHEIGHT; ++y)
        for (int x = 0; x < img->MYWIDTH; ++x) {
          const uint32_t p = img->GETPIXEL(x, y) & 0xFFFFFF;
          if ((img->MYIMAGEFLAGS & IMAGE_TRANSPARENT) && p == (img->TRANSPARENT & 0xFFFFFF)) continue;
          if ((shown[size_t(y0 + y) * 640 + size_t(x0 + x)] & 0xFFFFFF) != p)
            return ::testing::AssertionFailure() << "image " << image << " is not at " << at.x << "," << at.y;
        }
      return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(mark(kDebri, want[kDebriF] ? 79 : 80));
    EXPECT_TRUE(mark(kOutline, want[kOutlineF] ? 79 : 80));
    EXPECT_TRUE(mark(kBonus, want[kBonusF] ? 79 : 80));
    EXPECT_TRUE(mark(kMute, want[kSound] ? 80 : 79));
    EXPECT_TRUE(mark(kFullscreen, want[kFull] ? 79 : 80));
    for (int g = 0; g <= 4; ++g) EXPECT_TRUE(mark(gravity(g), g == want[kGravity] ? 81 : 82)) << "gravity " << g;
    for (int m = 0; m <= 3; ++m) EXPECT_TRUE(mark(ship(m), m == want[kShips] ? 81 : 82)) << "ships " << m;

    const std::string saved = file_bytes("data/Brellies/acfg.cfg");
    ASSERT_GE(saved.size(), 52u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(saved.substr(size_t(4 * i), 4), be32(want[i])) << "saved " << names[i];
    EXPECT_EQ(saved.substr(48, 4), be32(want[kFull])) << "saved FULLSCREEN";
  }
}

// Labels in a font wider than the layout keep their places and are fitted, not cut: the colon
// of "Volume:" ends before the slider, and the title bar's "Cancel" ends inside its button,
// clear of the window's right edge.
TEST_F(Options, TheVolumeLabelAndTheTitleBarsCancelAreWhole) {
  const gameprogram::FrameGrab grab(platform::null::frame_count() + 40);
  run(Script().esc(44));
  const std::vector<uint32_t>& f = grab.pixels();
  ASSERT_EQ(f.size(), 640u * 480u);
  // The black text in rows Y1 to Y2: its rightmost column between X1 and X2, and the number
  // of separate black runs down column X.
  auto black = [&f](int x, int y) { return (f[size_t(y) * 640 + size_t(x)] & 0xFFFFFF) == 0; };
  auto rightmost = [&](int x1, int x2, int y1, int y2) {
    for (int x = x2; x >= x1; --x)
      for (int y = y1; y <= y2; ++y)
        if (black(x, y)) return x;
    return -1;
  };
  auto runs = [&](int x, int y1, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y) n += black(x, y) && !(y > y1 && black(x, y - 1));
    return n;
  };
  const int y1 = kY + 178, y2 = kY + 195;
  const int volume = rightmost(kX + 40, kX + 89, y1, y2);
  EXPECT_GE(volume, kX + 80) << "the label reaches towards the slider";
  EXPECT_LE(volume, kX + 88) << "and ends before it";
  // Its last glyph is the colon: at most 3 columns after a gap, each with its two dots.
  int gap = volume;
  while (gap > kX + 40 && runs(gap, y1, y2) > 0) --gap;
  EXPECT_LE(volume - gap, 3) << "the last glyph is narrow";
  for (int x = gap + 1; x <= volume; ++x) EXPECT_EQ(runs(x, y1, y2), 2) << "column " << x << " of the colon";
  const int right = kX + 570;  // the window's right edge
  const int cancel = rightmost(right - 47, right - 1, kY + 2, kY + 17);
  EXPECT_GE(cancel, right - 12) << "the last letter is there";
  EXPECT_LE(cancel, right - 5) << "inside the button's gradient";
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
