// The hoop round: its set-up, a throw costing a ball, baskets, and the round ending once the last ball has landed.
#include "brellies/play/bframe.h"
#include "brellies/core/bmodes.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/play/bsweep.h"
#include "tests/gameextras/extras_fixture.h"

namespace gameextras {
namespace {

class Hoop : public Extras {
 protected:
  void SetUp() override {
    Extras::SetUp();
    GAMELEVELMODE = MODE_SHOOT_THE_HOOP;
    PADDLEX = 100;
    PADDLEY = 400;
    PADDLESIZE = 120;
  }
  // One frame as the loop runs it: the held states shifted, then the round's step.
  static void frame() {
    BALLHELD1[0] = BALLHELD0[0];
    BALLHELD0[0] = BALLHELD[0];
    hoop_round_frame();
  }
  // A throw from the paddle: in flight for some frames, through the ring when
  // BASKET (as the sweep marks it), then landed: fallen out below the screen
  // when BELOW, and back on the paddle.
  static void shoot(bool basket, bool below) {
    BALLHELD[0] = 0;
    BALLY[0] = 300;
    frame();
    frame();
    if (basket) {
      LEVELMODE = 3;
      ++SHOTS;
    }
    frame();
    if (below) {
      BALLY[0] = 490;
      frame();
    }
    BALLHELD[0] = 1;
    BALLY[0] = PADDLEY - 12;
    frame();
  }
};

TEST_F(Hoop, TheSetUp) {
  FORCEBONUSROUND = 1;
  BALLS = 5;
  SHOTS = SHOTSOF = 4;
  LEVELMODE = 6;
  DEADPADDLEMODE = 3;
  PADDLEHEALTH = 12.0;
  for (MZINTEGER b = 0; b <= BALLMAX; ++b) {
    BALLX[b] = 50.0 * b;
    BALLXV[b] = BALLYV[b] = 3.0;
  }
  setup_hoop_round();
  EXPECT_EQ(LEVELMODE, 1);
  EXPECT_EQ(FORCEBONUSROUND, 2);
  EXPECT_EQ(BALLHELD[0], 1);
  EXPECT_EQ(BLX[0], 54);
  EXPECT_DOUBLE_EQ(BALLX[0], 154);
  EXPECT_DOUBLE_EQ(BALLY[0], 388);
  EXPECT_DOUBLE_EQ(BALLXV[0], 0.0);
  EXPECT_DOUBLE_EQ(BALLYV[0], 0.0);
  for (MZINTEGER b = 1; b <= BALLMAX; ++b) EXPECT_DOUBLE_EQ(BALLX[b], -100.0) << b;
  EXPECT_EQ(SHOTS, 0);
  EXPECT_EQ(SHOTSOF, 0);
  EXPECT_EQ(BALLS0, 5);
  EXPECT_TRUE(IGNORENEXTS);
  EXPECT_EQ(DEADPADDLEMODE, 0);
  EXPECT_DOUBLE_EQ(PADDLEHEALTH, 100.0);
  // After a level the round leaves the level's own flag alone.
  FORCEBONUSROUND = 0;
  setup_hoop_round();
  EXPECT_EQ(FORCEBONUSROUND, 0);
}

TEST_F(Hoop, AGameOfSixBallsGivesSixThrows) {
  BALLS = 5;  // six balls chosen
  setup_hoop_round();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(BALLS, 5) << "a ball resting on the paddle costs nothing";
  const bool baskets[] = {false, true, false, false, true, true};
  for (int i = 1; i <= 6; ++i) {
    shoot(baskets[i - 1], i % 2 == 0);
    EXPECT_EQ(BALLS, 5 - i) << i;
    EXPECT_EQ(SHOTSOF, i);
    EXPECT_EQ(LEVELMODE, i < 6 ? 1 : 2) << "after throw " << i;
  }
  EXPECT_EQ(SHOTS, 3);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(LEVELMODE, 2);
  EXPECT_EQ(SHOTSOF, 6) << "no throw counts once the round is over";
}

TEST_F(Hoop, ARoundAfterALevelWithThreeSpareBallsGivesFourThrows) {
  for (bool below : {false, true}) {
    BALLS = 3;
    setup_hoop_round();
    frame();
    int throws = 0;
    while (LEVELMODE == 1 && throws < 10) {
      shoot(false, below);
      ++throws;
    }
    EXPECT_EQ(throws, 4) << below;
    EXPECT_EQ(LEVELMODE, 2);
    EXPECT_EQ(BALLS0, 3) << "the random levels go on with the balls the round began with";
  }
  // The round stays open while the last ball is in the air.
  BALLS = 0;
  setup_hoop_round();
  frame();
  BALLHELD[0] = 0;
  BALLY[0] = 200;
  frame();
  frame();
  EXPECT_EQ(BALLS, -1);
  EXPECT_EQ(LEVELMODE, 1);
  BALLY[0] = 481;
  frame();
  EXPECT_EQ(LEVELMODE, 2);
}

}  // namespace
}  // namespace gameextras
