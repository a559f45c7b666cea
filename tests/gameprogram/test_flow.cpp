// The flow's redraw and reload, request codes in play, and a whole frame: the playfield kept, late frames unshown.
#include "brellies/program/bflow.h"
#include "brellies/play/bframe.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/core/bkinds.h"
#include "brellies/files/blevelfile.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/core/bmodes.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/program/bprogram.h"
#include "brellies/files/bsprites.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "tests/gameprogram/program_fixture.h"

using namespace gameprogram;

namespace {

class Flow : public GameProgram {
 protected:
  void SetUp() override {
    GameProgram::SetUp();
    start_toolkit();
    make_program_timers();
    BACKGROUNDPATH = MAINDIR + "data\\Brellies\\images\\";
    BACKGROUNDFILENAME = "sea.jpg";
    for (int x = 0; x < 16; ++x) SPOT[x][3] = 1001 + x % 12;
  }
};

}  // namespace

TEST_F(Flow, TheReloadDrawsThePlayfieldWhateverSceneWasLeft) {
  SCENE = 4;  // a help page was open
  reload_playfield();
  EXPECT_EQ(SCENE, 1);
  TIMAGE* sea = nullptr;
  LOADBACKGROUND(sea, BACKGROUNDPATH + BACKGROUNDFILENAME);
  EXPECT_EQ(VIDEO123_1->GETPIXEL(300, 300), sea->GETPIXEL(300, 300)) << "the level's picture, not a gradient";
  delete sea;
  EXPECT_EQ(VIDEO123_2->GETPIXEL(45, 65), SPRITEP[1002]->GETPIXEL(5, 5));
}

TEST_F(Flow, APlayedLevelLoadsItsOwnFileNotACopySourceLeftBehind) {
  write_level("data/Brellies/levels/mine.qlev");
  GAMELEVELMODE = MODE_CUSTOM_LEVEL;
  MAPPATH = MAINDIR + "data\\Brellies\\levels\\";
  MAPFILENAME = "mine.qlev";
  // A copy whose name window was cancelled leaves its source named.
  MAPPATH2 = MAINDIR;
  MAPFILENAME2 = "elsewhere.qlev";
  start_level();
  EXPECT_TRUE(MAPFILENAME2.empty());
  EXPECT_EQ(SPOT[0][2], 1001) << "the chosen level's blocks";
  EXPECT_EQ(SPOT[0][3], 0);
}

TEST_F(Flow, TheHoopsBackSurvivesARedrawDuringItsRound) {
  struct Case {
    MZINTEGER levelmode, gamemode;
    bool hoop;
  };
  const Case cases[] = {{1, MODE_CAMPAIGN, true},       {3, MODE_CAMPAIGN, true},       {2, MODE_CAMPAIGN, true},
                        {2, MODE_TEST_LEVEL, false},    {0, MODE_CAMPAIGN, false},      {6, MODE_SHOOT_THE_HOOP, false},
                        {1, MODE_SHOOT_THE_HOOP, true}, {2, MODE_ENEMY_INVASION, false}};
  for (const Case& c : cases) {
    LEVELMODE = c.levelmode;
    GAMELEVELMODE = c.gamemode;
    EXPECT_EQ(hoop_round_showing(), c.hoop) << c.levelmode << " in " << c.gamemode;
  }
  LEVELMODE = 1;
  GAMELEVELMODE = MODE_CAMPAIGN;
  reload_playfield();
  TIMAGE* hoop = SPRITEP[KIND_HOOP_BACK];
  ASSERT_NE(hoop, nullptr);
  MZINTEGER x = -1, y = -1;  // an opaque pixel of the back
  for (MZINTEGER j = 0; j < hoop->MYHEIGHT && x < 0; ++j)
    for (MZINTEGER i = 0; i < hoop->MYWIDTH; ++i)
      if (hoop->GETPIXEL(i, j) != QBLACK) {
        x = i;
        y = j;
        break;
      }
  ASSERT_GE(x, 0);
  EXPECT_EQ(VIDEO123_2->GETPIXEL(510 + x, 280 + y), hoop->GETPIXEL(x, y));
}

TEST_F(Flow, RequestCodesInPlay) {
  QREBOOT = 2;
  EXPECT_EQ(react_to_request(), FrameOutcome::Next);
  EXPECT_EQ(QREBOOT, 0);
  EXPECT_TRUE(platform::window_minimized());
  platform::window_restore();  // the next requests come from a shown window
  QREBOOT = -1;
  QMX = 200;
  QMY = 400;
  EXPECT_EQ(react_to_request(), FrameOutcome::Redraw);
  EXPECT_EQ(QREBOOT, 0);
  EXPECT_EQ(QMX0, 200);
  QREBOOT = 3;  // help is read from the keys
  EXPECT_EQ(react_to_request(), FrameOutcome::Next);
  EXPECT_EQ(QREBOOT, 3);
  // An editor test level ends and leaves the request to the editor's question.
  TESTLEVEL = 1;
  QREBOOT = -2;
  EXPECT_EQ(react_to_request(), FrameOutcome::Next);
  EXPECT_EQ(IQUIT, 1);
  EXPECT_EQ(QREBOOT, -2);
  // Anywhere else a close ends the program at once.
  TESTLEVEL = 0;
  for (MZINTEGER code : {-2, -3, 1}) {
    QREBOOT = code;
    bool ended = false;
    try {
      react_to_request();
    } catch (const ProgramEnded& e) {
      ended = e.code == 0;
    }
    EXPECT_TRUE(ended) << code;
    EXPECT_EQ(QREBOOT, 0);
  }
}

TEST_F(Flow, AFrameStartsFromThePlayfieldAndALateOneIsNotShown) {
  GAMELEVELMODE = MODE_TEST_LEVEL;
  start_level();
  for (int x = 0; x < 16; ++x) SPOT[x][3] = 1001 + x % 12;  // a level still to play
  COUNTLEFT();
  reload_playfield();
  const long long shown = platform::null::frame_count();
  SPEEDLASTTIME = 0.0;
  EXPECT_EQ(game_frame(), FrameOutcome::Next);
  EXPECT_EQ(platform::null::frame_count(), shown + 1);
  EXPECT_EQ(VIDEO123->GETPIXEL(45, 65), VIDEO123_2->GETPIXEL(45, 65)) << "the playfield under the frame";
  SPEEDLASTTIME = 0.05;  // the previous frame ran late
  game_frame();
  EXPECT_EQ(platform::null::frame_count(), shown + 1);
  game_frame();
  EXPECT_EQ(platform::null::frame_count(), shown + 2);
  // The ball rides on the paddle in the box of play.
  EXPECT_EQ(BALLHELD[0], 1);
  EXPECT_DOUBLE_EQ(BALLY[0], PADDLEY - 12);
  EXPECT_GE(PADDLEY, 320);
}
