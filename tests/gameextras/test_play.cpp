// The extra games played headless through the frame loop: the invasion's clock, waves and ships, the duck rows, Shoot the Hoop thrown with the mouse, and typed codes in every mode.
#include <string>

#include "brellies/rules/bcheats.h"
#include "brellies/play/bextragames.h"
#include "brellies/program/bflow.h"
#include "brellies/play/bframe.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/play/bgraphics.h"
#include "brellies/core/bkinds.h"
#include "brellies/play/blevelsetup.h"
#include "brellies/core/bmodes.h"
#include "brellies/objects/bobjects.h"
#include "brellies/objects/bpickups.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/objects/bpoolqueries.h"
#include "brellies/files/bsprites.h"
#include "brellies/play/bsweep.h"
#include "brellies/files/bconfig.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qrandom.h"
#include "tests/gameextras/typed_keys.h"
#include "tests/gameprogram/program_fixture.h"

using namespace gameprogram;

namespace {

class Play : public GameProgram {
 protected:
  void SetUp() override {
    GameProgram::SetUp();
    start_toolkit();
    make_program_timers();
    GRAVITYSWITCH = 1;
    UPDATEGRAVITY();
    RANDSEED = 2024;
  }
  // An extra game chosen on the level menu and set up by the flow.
  static void start(MZINTEGER mode) {
    GAMELEVELMODE = mode;
    LEVEL = 0;
    MAPPATH = "-";
    MAPFILENAME = "-";
    SHIPGAMESPEED = 5;
    SHIPDIFFICULTY = 1;
    GAMELEFT = GAMELEFTSTART;
    if (FORCEBONUSROUND == 0) BALLS = 5;
    start_level();
    reload_playfield();
  }
  // Input from frame OFFSET on, counted from the frames shown so far.
  static void script(const std::string& lines_by_offset) {
    std::string error;
    ASSERT_TRUE(platform::null::load_script_text(lines_by_offset, &error)) << error;
  }
  static long long shown() { return platform::null::frame_count(); }
  // White pixels of VIDEO123 inside the rectangle.
  static int white_in(int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) n += VIDEO123->GETPIXEL(x, y) == QWHITE;
    return n;
  }
};

TEST_F(Play, EnemyInvasionRunsItsClockWavesAndShips) {
  start(MODE_ENEMY_INVASION);
  EXPECT_EQ(LEFT, 1);
  EXPECT_EQ(SHIPCOMING, 1);
  MZINTEGER most_ships = 0;
  for (int f = 0; f < 300; ++f) {
    game_frame();
    most_ships = std::max(most_ships, SHIPCOUNT());
  }
  EXPECT_EQ(GAMELEFT, GAMELEFTSTART - 5 * 300);
  EXPECT_EQ(SHIPCOMING, 5) << "ten seconds: the strongest wave follows the first";
  EXPECT_GT(most_ships, 3);
  EXPECT_GT(white_in(500, 445, 639, 462), 20) << "the accuracy line";
}

TEST_F(Play, TheDuckRowsSendTheirFirstDucksAfterThreeSeconds) {
  start(MODE_DUCK_SHOOTING_RANGE);
  int first[3] = {-1, -1, -1};
  const MZINTEGER rows[3] = {107, 234, 361};
  for (int f = 0; f < 400; ++f) {
    game_frame();
    for (MZINTEGER n = 0; n <= BITMAX; ++n)
      if (bit_live(n) && bit_kind(n) >= 121 && bit_kind(n) <= 123)
        for (int r = 0; r < 3; ++r)
          if (BITY[n] == rows[r] && first[r] < 0) first[r] = f;
  }
  for (int r = 0; r < 3; ++r) {
    EXPECT_GE(first[r], 85) << "row " << r + 1;
    EXPECT_LT(first[r], 400) << "row " << r + 1;
  }
}

TEST_F(Play, ShootTheHoopWithSixBallsGivesSixThrows) {
  FORCEBONUSROUND = 1;
  BALLS = 5;
  LEVELMODE = 6;
  start(MODE_SHOOT_THE_HOOP);
  EXPECT_EQ(LEVELMODE, 6) << "Shoot the Hoop starts in the results wait";
  setup_hoop_round();  // the results wait passes straight on
  EXPECT_EQ(FORCEBONUSROUND, 2);
  // An opaque pixel of the hoop's back is in the static playfield.
  TIMAGE* hoop = SPRITEP[KIND_HOOP_BACK];
  ASSERT_NE(hoop, nullptr);
  bool back = false;
  for (MZINTEGER j = 0; j < hoop->MYHEIGHT && !back; ++j)
    for (MZINTEGER i = 0; i < hoop->MYWIDTH && !back; ++i)
      back = hoop->GETPIXEL(i, j) != QBLACK && VIDEO123_2->GETPIXEL(510 + i, 280 + j) == hoop->GETPIXEL(i, j);
  EXPECT_TRUE(back);
  // A jerk of the mouse up and to the right every 100 frames, then back down.
  std::string s;
  for (int k = 0; k < 10; ++k) {
    const long long at = shown() + 20 + 100 * k;
    s += "frame " + std::to_string(at) + "\nMouseMove x=100 y=420\n";
    s += "frame " + std::to_string(at + 1) + "\nMouseMove x=130 y=390\n";
    s += "frame " + std::to_string(at + 6) + "\nMouseMove x=100 y=420\n";
  }
  script(s);
  int frames = 0;
  while (LEVELMODE != 2 && frames < 1300) {
    game_frame();
    ++frames;
    ASSERT_LE(SHOTSOF, 6);
  }
  EXPECT_EQ(LEVELMODE, 2);
  EXPECT_EQ(SHOTSOF, 6);
  EXPECT_EQ(BALLS, -1);
  EXPECT_GE(SHOTS, 0);
  EXPECT_LE(SHOTS, 6);
}

TEST_F(Play, TypedCodesDropTheirPickupInEveryMode) {
  for (MZINTEGER mode : {MODE_TEST_LEVEL, MODE_ENEMY_INVASION, MODE_TARGET_INVASION, MODE_DUCK_SHOOTING_RANGE}) {
    start(mode);
    gameextras::type_keys("zoqup ra");
    clear_objects();
    game_frame();
    int dropped = 0;
    for (MZINTEGER n = 0; n <= BITMAX; ++n)
      dropped += bit_live(n) && bit_kind(n) == 93 && BITX[n] == 300 && BITY[n] == 0;
    EXPECT_EQ(dropped, 1) << mode;
  }
}

}  // namespace
