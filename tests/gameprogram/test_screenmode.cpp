// Screen-mode hooks: the video flags, the switch and its refusal, the re-open keeping the mode.
#include "brellies/files/bconfig.h"
#include "brellies/screens/bscreenmode.h"
#include "brellies/objects/bpickups.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/play/bsweep.h"
#include "brellies/rules/btiles.h"
#include "mz8suite/mz8types.h"
#include "quelso2/qmsgwnd.h"
#include "brellies/play/bgraphics.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qframe.h"
#include "quelso2/qglobals.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "tests/gameprogram/program_fixture.h"

using namespace gameprogram;

namespace {

class ScreenMode : public GameProgram {
 protected:
  void SetUp() override {
    GameProgram::SetUp();
    start_toolkit();
  }
};

}  // namespace

TEST_F(ScreenMode, Flags) {
  for (MZINTEGER fs : {0, 1, 2}) {
    FULLSCREEN = fs;
    SETVIDFLAGS();
    EXPECT_EQ(RESX, 640);
    EXPECT_EQ(RESY, 480);
    EXPECT_EQ(BPP, 32);
    EXPECT_EQ(VIDFLAGS, fs == 0 ? 0x50003000 : 0x10003000) << fs;
  }
}

TEST_F(ScreenMode, SwitchingRemembersTheWindowAndTheReopenKeepsTheMode) {
  platform::window_set_position(123, 77);
  MESSAGEFONT = 3;
  EXPECT_TRUE(TOGGLEFULLSCREEN(1));
  EXPECT_EQ(FULLSCREEN, 1);
  EXPECT_EQ(WINX, 123);
  EXPECT_EQ(WINY, 77);
  EXPECT_EQ(MESSAGEFONT, 95);
  EXPECT_EQ(QREBOOT, -1);
  EXPECT_TRUE(VIDEOACTIVE());
  WINLEFT = WINTOP = 5;
  EXPECT_TRUE(TOGGLEFULLSCREEN(0));  // the same mode again, places untouched
  EXPECT_EQ(FULLSCREEN, 1);
  EXPECT_EQ(WINLEFT, 5);
  EXPECT_EQ(WINX, 123);
  EXPECT_TRUE(TOGGLEFULLSCREEN(1));
  EXPECT_EQ(FULLSCREEN, 0);
  EXPECT_EQ(WINLEFT, 123);
  EXPECT_EQ(WINTOP, 77);
  // The toolkit's re-open hook keeps the mode and rebuilds the game's images.
  SCENE = 8;
  QEVENT = 7;
  SETSCREENMODE2();
  EXPECT_EQ(FULLSCREEN, 0);
  EXPECT_EQ(QEVENT, 0);
  ASSERT_NE(VID, nullptr);
  EXPECT_EQ(VID->MYWIDTH, 640);
}

TEST_F(ScreenMode, ARefusedFullScreenFallsBackToTheWindowAndIsNotSaved) {
  // A display that offers no full screen.
  SCREENOPENER = [](MZINTEGER x, MZINTEGER y, MZINTEGER bpp, MZINTEGER flags) -> MZRESULT {
    return flags & GAME_WINDOWFLAG ? OPENGRAPHICS(x, y, bpp, flags) : MZERROR_GRAPH_UNSUPPORTED;
  };
  // The window moved by the user first.
  ASSERT_TRUE(platform::null::load_script_text("Move x=150 y=90\n", nullptr));
  QUELSOPROCESS();
  TOGGLEFULLSCREENPROC();
  EXPECT_EQ(FULLSCREEN, 0);
  EXPECT_TRUE(VIDEOACTIVE());
  int x = 0, y = 0;
  platform::window_position(x, y);
  EXPECT_EQ(x, 150) << "the window is back where it was";
  EXPECT_EQ(y, 90);
  EXPECT_EQ(QREBOOT, -1);
  EXPECT_EQ(stored_fullscreen(), 0) << "the refused mode is not saved";
  // At start-up a refused full screen opens a window.
  CLOSEGRAPHICS();
  FULLSCREEN = 1;
  EXPECT_TRUE(open_game_screen());
  EXPECT_EQ(FULLSCREEN, 0);
  EXPECT_EQ(VIDFLAGS, 0x50003000);
}
