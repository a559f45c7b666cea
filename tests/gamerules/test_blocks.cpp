// Block operations: advancing and clearing cells, explosions with the globals they borrow, detonator chains and bomb chains.
#include <algorithm>
#include <tuple>

#include "tests/gamerules/rules_fixture.h"

namespace gamerules {
namespace {

class Blocks : public Rules {
 protected:
  // The places of the live explosion objects, in pool order.
  static std::vector<std::pair<double, double>> explosions() {
    std::vector<std::pair<double, double>> at;
    for (MZINTEGER n = 0; n <= BITMAX; ++n)
      if (bit_live(n) && bit_kind(n) == 73) at.push_back({BITX[n], BITY[n]});
    std::sort(at.begin(), at.end());
    return at;
  }
};

TEST_F(Blocks, AdvanceAndClear) {
  struct Case {
    MZINTEGER kind, mode, after;
  } cases[] = {
      {18, 0, 30}, {30, 0, 31}, {31, 0, 0}, {22, 0, 23}, {23, 0, 24}, {24, 0, 22}, {111, 0, 112},
      {112, 0, 113}, {113, 0, 111}, {104, 0, 105}, {105, 0, 106}, {106, 0, 0}, {108, 0, 109},
      {109, 0, 110}, {110, 0, 0}, {1005, 0, 0}, {174, 0, 0}, {16, 0, 0}, {7, 3, 0},
      {24, 2, 0}, {18, 2, 0},  // mode 2 empties the cell whatever it holds
      {24, 1, 0},
  };
  for (const Case& c : cases) {
    SPOT[4][4] = c.kind;
    SPOT2[4][4] = 85;
    IX = IY = 4;
    CLEARBLOCK(c.mode);
    EXPECT_EQ(SPOT[4][4], c.after) << c.kind << " mode " << c.mode;
    EXPECT_EQ(SPOT2[4][4], c.mode == 1 ? 0 : 85) << c.kind << " mode " << c.mode;
    EXPECT_EQ(IX, 4);
  }
}

TEST_F(Blocks, ExplosionHitsTheNeighboursInHeatAndRestoresTheGlobals) {
  for (auto [x, y] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}, {6, 6}}) SPOT[x][y] = 16;
  IX = 2;
  IY = 3;
  FLAMEMODE = 0;
  EXPLOSIVEMODE = 1;
  EXPLODEAT(1, 5, 5, 1);
  EXPECT_EQ(SPOT[4][5], 0);
  EXPECT_EQ(SPOT[6][5], 0);
  EXPECT_EQ(SPOT[5][4], 0);
  EXPECT_EQ(SPOT[5][6], 0);
  EXPECT_EQ(SPOT[6][6], 16);  // a diagonal neighbour is not reached
  EXPECT_EQ(explosions(), (std::vector<std::pair<double, double>>{
                              {155, 85}, {195, 65}, {195, 85}, {195, 105}, {235, 85}}));
  EXPECT_EQ(IX, 2);
  EXPECT_EQ(IY, 3);
  EXPECT_EQ(FLAMEMODE, 0);
  EXPECT_EQ(EXPLOSIVEMODE, 1);
  EXPECT_FALSE(EXPLODINGAT);
  // At the screen's edge the missing neighbour still gets its explosion, and nothing changes there.
  clear_objects();
  SPOT[-1][5] = 16;
  EXPLODEAT(1, 0, 5, 1);
  EXPECT_EQ(SPOT[-1][5], 16);
  EXPECT_EQ(explosions().front(), (std::pair<double, double>{-45, 85}));
  SPOT[-1][5] = 0;
}

// A hit that ends in a throw (here from the hit sound) leaves the borrowed globals as they were.
TEST_F(Blocks, AThrowFromAHitInHeatLeavesTheGlobalsAsTheyWere) {
  struct Thrown {};
  rule_sound_hook = [](MZINTEGER, MZINTEGER) { throw Thrown{}; };
  SPOT[5][5] = 16;
  IX = 2;
  IY = 3;
  FLAMEMODE = 0;
  EXPLOSIVEMODE = 1;
  EXPECT_THROW(EXPLODEAT(1, 5, 5, 1), Thrown);
  EXPECT_EQ(FLAMEMODE, 0);
  EXPECT_EQ(EXPLOSIVEMODE, 1);
  EXPECT_EQ(IX, 2);
  EXPECT_EQ(IY, 3);
  // The scope itself, around a hit of its own.
  IX = IY = 5;
  SPOT[5][5] = 16;
  try {
    const HeatScope heat;
    EXPECT_EQ(FLAMEMODE, 1);
    CHECKSPOT(0.0, 0.0);
  } catch (const Thrown&) {
  }
  EXPECT_EQ(FLAMEMODE, 0);
}

TEST_F(Blocks, RoundsOfHeatFinishSolidBlocksAndChargesOnlyAtTheCentre) {
  // Three rounds (a bomb's) take a solid block 18 through 31 to empty;
  // one round leaves it at 31.
  SPOT[4][5] = 18;
  SPOT[6][5] = 18;
  SPOT[5][4] = 115;  // a charge as a neighbour stays
  EXPLODEAT(1, 5, 5, 3);
  EXPECT_EQ(SPOT[4][5], 0);
  EXPECT_EQ(SPOT[5][4], 115);
  clear_grid();
  SPOT[4][5] = 18;
  EXPLODEAT(1, 5, 5, 1);
  EXPECT_EQ(SPOT[4][5], 31);
  // A charge at the centre explodes (a second explosion on its cell).
  clear_objects();
  SPOT[5][5] = 115;
  EXPLODEAT(0, 5, 5, 1);
  EXPECT_EQ(SPOT[5][5], 0);
  EXPECT_FALSE(EXPLODINGAT);
}

TEST_F(Blocks, DetonatorFiresEveryChargeOfItsKind) {
  SPOT[1][1] = 115;
  SPOT[9][12] = 115;
  SPOT[3][3] = 116;  // another kind stays
  SPOT[8][8] = 28;
  IX = IY = 8;
  EXPECT_TRUE(CHECKSPOT(3, 4));
  EXPECT_EQ(SPOT[1][1], 0);
  EXPECT_EQ(SPOT[9][12], 0);
  EXPECT_EQ(SPOT[3][3], 116);
  EXPECT_EQ(SPOT[8][8], 0);
  // One explosion sound for the chain, then the detonator's.
  EXPECT_EQ(std::count(sounds().begin(), sounds().end(), Sound{1, 100}), 1);
  EXPECT_EQ(sounds().back(), (Sound{20, 60}));
  const auto at = explosions();
  EXPECT_NE(std::find(at.begin(), at.end(), std::pair<double, double>{35, 5}), at.end());
  EXPECT_NE(std::find(at.begin(), at.end(), std::pair<double, double>{355, 225}), at.end());
  // No charge left: no explosion and no sound.
  clear_objects();
  sounds().clear();
  EXPLODEALLOF(115);
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(explosions().empty());
}

TEST_F(Blocks, BombChainsEnd) {
  // A play area full of bombs: one hit sets off every one of them, and the chain ends.
  for (int x = 0; x <= 15; ++x)
    for (int y = 0; y <= 14; ++y) SPOT[x][y] = 107;
  IX = 7;
  IY = 7;
  FLAMEMODE = 0;
  EXPECT_TRUE(CHECKSPOT(3, 4));
  for (int x = 0; x <= 15; ++x)
    for (int y = 0; y <= 14; ++y) EXPECT_EQ(SPOT[x][y], 0) << x << "," << y;
  EXPECT_EQ(IX, 7);
  EXPECT_EQ(IY, 7);
  EXPECT_EQ(FLAMEMODE, 0);
  // A bomb next to a lock opens it only with a key; next to a hazard it removes the hazard.
  clear_grid();
  LEFT = 2;
  SPOT[5][5] = 107;
  SPOT[6][5] = 174;
  SPOT[4][5] = 19;
  IX = IY = 5;
  CHECKSPOT(0, 0);
  EXPECT_EQ(SPOT[6][5], 174);
  EXPECT_EQ(SPOT[4][5], 0);
  EXPECT_EQ(PADDLEHEALTH, 100.0);
}

}  // namespace
}  // namespace gamerules
