// Scores within their cap, the entry level, balls blown up, a ball dropped and ship damage by mode and setting.
#include <cstdint>
#include <limits>

#include "tests/gameobjects/gameobjects_fixture.h"
#include "brellies/core/bmodes.h"

namespace gameobjects {
namespace {

using Score = GameObjects;

// Each case stores SCORE directly and adds once. 999999999998 + 1 lands on the cap and
// 999999999999 + 1 stays there, while a total of exactly 0, as from 5 - 5, is kept.
TEST_F(Score, AdditionsStayWithinTheCap) {
  struct Case {
    int64_t start, add, expected;
  };
  // kMax - 5 + 10 and the int64_t minimum - 1 don't fit in an int64_t, so the bad total can lie
  // past either end of the type; both must still give the cap.
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  const Case cases[] = {
      {0, 5000, 5000},
      {999999999998, 1, 999999999999},
      {999999999999, 1, 999999999999},
      {5, -10, 999999999999},          // a total below 0 becomes the cap, not 0
      {kMax - 5, 10, 999999999999},    // a damaged stored score: the sum overflows
      {10, kMax, 999999999999},
      {std::numeric_limits<int64_t>::min(), -1, 999999999999},
      {5, -5, 0},
  };
  for (const Case& c : cases) {
    SCORE = c.start;
    INCSCORE(c.add);
    EXPECT_EQ(SCORE, c.expected) << c.start << " + " << c.add;
  }
}

// Only one of SCORE and QUICKSCORE may move in a case, and mode -1 must act like the campaign.
TEST_F(Score, TheModeChoosesTheScoreAndOnlyTheCampaignRaisesTheEntryLevel) {
  struct Case {
    MZINTEGER mode;
    int64_t score, quick, entry;
  };
  // From SCORE 0, QUICKSCORE 0, SCORE2 5: INCSCORE(40), INCSCORE2(3), INCSCORE2(7).
  const Case cases[] = {
      {MODE_CAMPAIGN, 40, 0, 7}, {-1, 40, 0, 7}, {MODE_CUSTOM_LEVEL, 0, 40, 5}, {MODE_DUCK_SHOOTING_RANGE, 0, 40, 5}};
  for (const Case& c : cases) {
    GAMELEVELMODE = c.mode;
    SCORE = QUICKSCORE = 0;
    // 5 lies between the two levels passed below, so the 3 tests that the entry level never drops
    // and the 7 that it rises, which happens only in the campaign and in mode -1.
    SCORE2 = 5;
    INCSCORE(40);
    INCSCORE2(3);
    EXPECT_EQ(SCORE2, 5) << c.mode;  // 3 is no raise
    INCSCORE2(7);
    EXPECT_EQ(SCORE, c.score) << c.mode;
    EXPECT_EQ(QUICKSCORE, c.quick) << c.mode;
    EXPECT_EQ(SCORE2, c.entry) << c.mode;
  }
}

TEST_F(Score, ExplodingTheBallsMakesExplosionsAndDustAndOneSound) {
  EXPLODEBALLS();  // no ball in play
  EXPECT_TRUE(live_slots().empty());
  EXPECT_TRUE(sounds().empty());

  const struct {
    MZINTEGER slot;
    // The fractions and the negative speed show where coordinates and velocities are cut to whole
    // pixels.
    double x, y, xv, yv;
  } balls[] = {{0, 0.0, 300.7, 2.9, -3.9}, {2, 100.5, 50.2, -1, 1}, {5, 600, 400, 0, 0}};
  for (const auto& b : balls) {
    BALLX[b.slot] = b.x;
    BALLY[b.slot] = b.y;
    BALLXV[b.slot] = b.xv;
    BALLYV[b.slot] = b.yv;
    BALLHELD[b.slot] = 1;
  }
  EXPLODEBALLS();
  EXPECT_EQ(sounds(), std::vector<MZINTEGER>{1});
  const std::vector<MZINTEGER> explosions = slots_of(73);
  ASSERT_EQ(explosions.size(), 3u);
  // An explosion starts 19 left of and above the ball's truncated position: (0.0, 300.7) gives
  // (-19, 281) and (100.5, 50.2) gives (81, 31). Its velocity keeps the fraction.
  EXPECT_EQ(BITX[explosions[0]], -19);
  EXPECT_EQ(BITY[explosions[0]], 281);
  EXPECT_EQ(BITXV[explosions[0]], 2.9);
  EXPECT_EQ(BITYV[explosions[0]], -3.9);
  EXPECT_EQ(BITX[explosions[1]], 81);
  EXPECT_EQ(BITY[explosions[1]], 31);
  EXPECT_EQ(live_slots().size(), 12u);  // three explosions, nine dust particles
  // The first ball's dust starts at the left wall, its velocity in whole pixels.
  for (MZINTEGER n = explosions[0] - 3; n < explosions[0]; ++n) {
    // A ball's three dust particles sit in the slots just before its explosion. Velocity (2.9,
    // -3.9) is cut to (2, -3), and a third of that, (2/3, -1), is the middle of a random spread of
    // 3 either way.
    EXPECT_EQ(BITX[n], 0);
    EXPECT_EQ(BITY[n], 300);
    EXPECT_GE(BITXV[n], 2.0 / 3 - 3);
    EXPECT_LE(BITXV[n], 2.0 / 3 + 3);
    EXPECT_GE(BITYV[n], -1 - 3);
    EXPECT_LE(BITYV[n], -1 + 3);
  }
  for (const auto& b : balls) {
    EXPECT_EQ(BALLY[b.slot], 600.0);
    EXPECT_EQ(BALLHELD[b.slot], 0);
    EXPECT_EQ(BALLX[b.slot], b.x);
  }
}

// In this mode even a ball with a position on the screen must stay where it is.
TEST_F(Score, TheExtrasWithoutBallsExplodeNothing) {
  GAMELEVELMODE = MODE_ENEMY_INVASION;
  BALLX[0] = 10;
  BALLY[0] = 10;
  EXPLODEBALLS();
  EXPECT_EQ(BALLY[0], 10);
  EXPECT_TRUE(live_slots().empty());
  EXPECT_TRUE(sounds().empty());
}

TEST_F(Score, ADroppedBallFallsFromTheBottomEdge) {
  BALLX[3] = 200;
  BALLY[3] = 100;
  BALLHELD[3] = 1;
  DESTROYBALL(3);
  EXPECT_EQ(BALLY[3], 480.0);
  EXPECT_EQ(BALLYO[3], 480);
  EXPECT_EQ(BALLYV[3], 1.0);
  EXPECT_EQ(BALLHELD[3], 0);
  // One slot past each end of the range, so both bounds are tried.
  DESTROYBALL(6);  // no such slot: nothing
  DESTROYBALL(-1);
}

TEST_F(Score, ShipDamageFollowsTheModeAndTheShipSetting) {
  struct Case {
    MZINTEGER mode, shipmode, damage;
    double taken;
  };
  // The invasion modes and the duck range halve damage whatever the ship setting. Elsewhere
  // setting 3 takes all, 2 takes half and the others, even 7, take none. Halves are whole numbers:
  // 45 costs 22 and 41 costs 20.
  const Case cases[] = {
      {MODE_ENEMY_INVASION, 1, 60, 30}, {MODE_TARGET_INVASION, 0, 60, 30}, {MODE_DUCK_SHOOTING_RANGE, 3, 45, 22},
      {MODE_CAMPAIGN, 3, 60, 60},       {MODE_CAMPAIGN, 2, 45, 22},        {MODE_CAMPAIGN, 1, 60, 0},
      {MODE_CAMPAIGN, 0, 60, 0},        {MODE_CUSTOM_LEVEL, 7, 60, 0},     {MODE_SHOOT_THE_HOOP, 2, 41, 20},
      {MODE_SHOOT_THE_HOOP, 3, 41, 41},
  };
  for (const Case& c : cases) {
    GAMELEVELMODE = c.mode;
    SHIPMODE = c.shipmode;
    // Health is smaller than most of the damages, so the expected values also show that it isn't
    // held at 0: 10 - 60 must give -50.
    PADDLEHEALTH = 10.0;
    SHIPDAMAGE(c.damage);
    EXPECT_EQ(PADDLEHEALTH, 10.0 - c.taken) << c.mode << " " << c.shipmode << " " << c.damage;
  }
}

}  // namespace
}  // namespace gameobjects
