// Screen-mode fall-backs over scripted mode lists, the switch back, and the folder utilities.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "quelso2/qfolders.h"
#include "quelso2/qrecover.h"
#include "quelso2/qreset.h"
#include "quelso2/qscreenmodes.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/null_backend.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using Modes = std::vector<platform::DisplayMode>;

namespace {

// Resets both libraries before and after each test, because the modes, flags and hooks set here
// are globals that would otherwise reach the next test.
class ToolkitUnits : public NullBackendTest {
 protected:
  void SetUp() override {
    NullBackendTest::SetUp();
    quelso2_reset();
    mz8suite_reset();
  }
  void TearDown() override {
    quelso2_reset();
    mz8suite_reset();
    NullBackendTest::TearDown();
  }
  static void use_modes(const Modes& modes) {
    // The table test loads several lists in turn, so the graphics unit is reset before each one
    // and no case starts from the state of the last.
    mz8graph_reset();
    platform::null::set_display_modes(modes);
  }
};

// One row of the fall-back table: the modes the display lists, the desktop mode and whether it is
// in use, the mode asked for, and the mode and flag expected afterwards.
struct ModeCase {
  const char* what;
  Modes listed;
  bool using_desktop;
  MZINTEGER desk_x, desk_y, desk_bpp;
  MZINTEGER want_x, want_y, want_bpp;
  MZINTEGER got_x, got_y, got_bpp;
  bool using_after;
};

TEST_F(ToolkitUnits, AWantedModeFallsBackToOneTheDisplayOffers) {
  // The rows follow the order of preference: desktop mode while in use, wanted mode, wanted size
  // at another depth, 800 x 600, 640 x 480, 1024 x 768, then the first usable one. In the last row
  // 320 x 200 is too small and both 8-bit modes are too shallow, so 1152 x 864 x 16 is taken
  // although it stands last.
  const ModeCase cases[] = {
      {"the desktop mode first while it is in use", {{1024, 768, 32}, {1920, 1080, 32}}, true, 1920, 1080, 32,
       1024, 768, 32, 1920, 1080, 32, true},
      {"no desktop mode known: the wanted one", {{1024, 768, 32}, {1920, 1080, 32}}, true, 1920, 0, 32,
       1024, 768, 32, 1024, 768, 32, false},
      {"a desktop mode not listed: the wanted one", {{1024, 768, 32}}, true, 1920, 1080, 32,
       1024, 768, 32, 1024, 768, 32, false},
      {"the wanted size at another depth", {{1280, 1024, 16}, {800, 600, 32}}, false, 0, 0, 0,
       1280, 1024, 32, 1280, 1024, 16, false},
      {"24 bits before 16", {{1280, 1024, 16}, {1280, 1024, 24}}, false, 0, 0, 0,
       1280, 1024, 8, 1280, 1024, 24, false},
      {"800 x 600 before 640 x 480", {{640, 480, 32}, {800, 600, 15}}, false, 0, 0, 0,
       1600, 1200, 32, 800, 600, 15, false},
      {"640 x 480 before 1024 x 768", {{1024, 768, 32}, {640, 480, 16}}, false, 0, 0, 0,
       1600, 1200, 32, 640, 480, 16, false},
      // The platform lists 640 x 480 x 32 unless the display has that size itself: the last two
      // steps are reached only with 640 x 480 at fewer than 15 bits.
      {"1024 x 768", {{1024, 768, 24}, {1152, 864, 32}, {640, 480, 8}}, false, 0, 0, 0, 1600, 1200, 32, 1024, 768, 24, false},
      {"else the first usable mode of the list", {{320, 200, 32}, {1152, 864, 8}, {640, 480, 8}, {1152, 864, 16}}, false, 0, 0, 0,
       1600, 1200, 32, 1152, 864, 16, false},
  };
  for (const ModeCase& c : cases) {
    use_modes(c.listed);
    USINGWINRES = c.using_desktop;
    WINXRES = c.desk_x;
    WINYRES = c.desk_y;
    WINBPP = c.desk_bpp;
    // SETAVAILABLEMODE overwrites its arguments with the mode it settled on, so it gets copies and
    // the row stays intact for the checks.
    MZINTEGER x = c.want_x, y = c.want_y, bpp = c.want_bpp;
    EXPECT_EQ(SETAVAILABLEMODE(x, y, bpp), 0) << c.what;
    EXPECT_EQ(x, c.got_x) << c.what;
    EXPECT_EQ(y, c.got_y) << c.what;
    EXPECT_EQ(bpp, c.got_bpp) << c.what;
    // The flag drops to false when the desktop mode was in use but had to be passed over, so later
    // code does not take the new mode for the desktop's.
    EXPECT_EQ(USINGWINRES, c.using_after) << c.what;
  }
}

// The toolkit's screens are 640 x 480 or more in 15 bits a pixel or more.
TEST(UsableMode, TakesModesOf640By480AndFifteenBitsOrMore) {
  // Each limit is tried from both sides: 14 and 15 bits, 639 and 640 columns, 479 and 480 rows.
  const struct {
    MZINTEGER w, h, d;
    bool taken;
  } cases[] = {
      {640, 480, 8, false},  {640, 480, 14, false}, {640, 480, 15, true}, {640, 480, 16, true},
      {640, 480, 24, true},  {640, 480, 32, true},  {639, 480, 32, false}, {640, 479, 32, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(usable_mode(c.w, c.h, c.d), c.taken) << c.w << " x " << c.h << " x " << c.d;
}

TEST_F(ToolkitUnits, NoUsableModeAtAllIsFatal) {
  // The first mode is too small and the second too shallow. The 640 x 480 entry is needed: without
  // one the platform would add its own at 32 bits, and a usable mode would exist.
  use_modes({{320, 200, 32}, {640, 480, 8}});
  MZINTEGER x = 640, y = 480, bpp = 32;
  try {
    SETAVAILABLEMODE(x, y, bpp);
    // Reached only if the call returns. It records the failure without throwing, so the handler
    // below does not run for it.
    ADD_FAILURE() << "no fatal error";
  } catch (const EMZ8EXCEPTION& e) {
    EXPECT_NE(std::string(e.what()).find(NO_SUITABLE_MODE_TEXT), std::string::npos) << e.what();
  }
}

// Globals, because the lambdas installed as hooks capture nothing.
int g_reopens = 0, g_redraws = 0;

TEST_F(ToolkitUnits, TheSwitchBackSwapsTheModesReopensAndRedrawsUntilSettled) {
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, VIDEO_GAME_WINDOWED), MZ_OK);
  // The current and the last mode differ in all five values, so one that was not swapped shows up
  // in the checks.
  RESX = 640, RESY = 480, BPP = 32, FULLSCREEN = 0, USINGWINRES = false;
  LASTRESX = 800, LASTRESY = 600, LASTBPP = 16, LASTFULLSCREEN = 1, LASTUSINGWINRES = true;
  g_reopens = g_redraws = 0;
  // The hook only counts and opens nothing, so the window opened above stays until CLOSEGRAPHICS
  // at the end.
  SETSCREENMODE2P = [] { ++g_reopens; };
  // The first redraw finds the screen still settling (-1): one more pass follows.
  DRAWEDITSCREENP = [] {
    if (++g_redraws == 1) QREBOOT = -1;
  };
  QREBOOT = 0;
  // The frame sees the request only after the redraw: keep it set through the pass.
  LASTSCREENMODE();
  EXPECT_EQ(RESX, 800);
  EXPECT_EQ(RESY, 600);
  EXPECT_EQ(BPP, 16);
  EXPECT_EQ(FULLSCREEN, 1);
  EXPECT_TRUE(USINGWINRES);
  // The mode just left becomes the last one, which lets another switch back return to it.
  EXPECT_EQ(LASTRESX, 640);
  EXPECT_EQ(LASTRESY, 480);
  EXPECT_EQ(LASTBPP, 32);
  EXPECT_EQ(LASTFULLSCREEN, 0);
  EXPECT_FALSE(LASTUSINGWINRES);
  // The screen is reopened once however many redraws it takes to settle; the number of redraws is
  // only bounded from below.
  EXPECT_EQ(g_reopens, 1);
  EXPECT_GE(g_redraws, 1);
  SETSCREENMODE2P = nullptr;
  CLOSEGRAPHICS();
}

// Adds a temporary folder and a check, made after every test, that no folder call left the process
// in another working folder.
class Folders : public ToolkitUnits {
 protected:
  void SetUp() override {
    ToolkitUnits::SetUp();
    ASSERT_TRUE(tmp.ok());
    start = platform::working_folder();
    message_window_log().clear();
  }
  void TearDown() override {
    EXPECT_EQ(platform::working_folder(), start) << "the working folder moved";
    ToolkitUnits::TearDown();
  }
  TempDir tmp;
  std::string start;
};

TEST_F(Folders, AFolderExistsWhenItCanBeEnteredAndTheWorkingFolderStays) {
  tmp.write("file.txt", "x");
  fs::create_directory(tmp.path() / "Sub");
  struct Case { std::string name; bool exists; };
  // Case and a trailing backslash make no difference, as "SUB\" finds "Sub". A file exists but
  // cannot be entered, so it does not count, and neither does an empty name.
  const Case cases[] = {
      {tmp.internal(), true}, {tmp.internal() + "Sub", true}, {tmp.internal() + "SUB\\", true},
      {tmp.internal() + "file.txt", false}, {tmp.internal() + "missing", false}, {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DIREXISTS(c.name), c.exists) << c.name;
}

TEST_F(Folders, MissingLevelsAreMadeOutermostFirstAfterOneNotice) {
  // None of the four levels exists, yet the user is told once, with the full path, and not once a
  // level.
  QCREATEDIRECTORY(tmp.internal() + "a\\b\\c\\d\\");
  EXPECT_TRUE(fs::is_directory(tmp.path() / "a" / "b" / "c" / "d"));
  ASSERT_EQ(message_window_log().size(), 1u);
  const std::string& text = message_window_log()[0];
  // Searching backwards from position 0 can match only at the start, so this tests that the text
  // begins with the notice.
  EXPECT_EQ(text.rfind("/hFolder Not Found/nThe folder where the file was located no longer exists./n", 0), 0u);
  EXPECT_NE(text.find(tmp.internal() + "a\\b\\c\\d\\"), std::string::npos) << text;

  message_window_log().clear();
  QCREATEDIRECTORY(tmp.internal() + "a\\b");  // exists: nothing is said
  EXPECT_TRUE(message_window_log().empty());
}

TEST_F(Folders, AnEmptyNameIsAnnouncedAndMakesNothing) {
  // The notice appears although there is nothing to make. The temporary folder is new for this
  // test, so any entry in it would come from the call.
  QCREATEDIRECTORY("");
  EXPECT_EQ(message_window_log().size(), 1u);
  EXPECT_TRUE(fs::is_empty(tmp.path()));
}

TEST_F(Folders, ANameShowsAsWrittenNotAsMarkup) {
  QCREATEDIRECTORY(tmp.internal() + "x/hy");
  ASSERT_EQ(message_window_log().size(), 1u);
  // Its "/" is doubled, so "/h" in the name starts no caption.
  EXPECT_NE(message_window_log()[0].find("x//hy"), std::string::npos) << message_window_log()[0];
}

}  // namespace
