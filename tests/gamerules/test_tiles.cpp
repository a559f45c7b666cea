// Tile hit responses: every kind with and without heat, releases of pickups and ships, keys and locks, the light and switch gates, Explosives.
#include <set>
#include <string>

#include "tests/gamerules/rules_fixture.h"

namespace gamerules {
namespace {

class Tiles : public Rules {
 protected:
  // One hit on cell (5, 5) holding KIND, with the velocity (3, 4): speed 5.
  bool hit(MZINTEGER kind, bool heat) {
    SPOT[5][5] = kind;
    IX = 5;
    IY = 5;
    FLAMEMODE = heat ? 1 : 0;
    return CHECKSPOT(3.0, 4.0);
  }
};

// Volumes at speed 5: hit round(20) + 35, solid round(15) + 35, smash and light 55, switch 65.
const Sound kHit{12, 55}, kStill{12, 35}, kSolid{3, 50}, kSmash{14, 55}, kLight{8, 55}, kSwitch{18, 65}, kBell{17, 75},
    kBoom{1, 100}, kDetonator{20, 60};

TEST_F(Tiles, EveryKindWithAndWithoutHeat) {
  struct Case {
    MZINTEGER kind;
    bool heat;
    MZINTEGER after;
    bool bounce;
    std::vector<Sound> sounds;
    int dust, debris;          // asked for
    MZINTEGER dust_kind, debris_kind;  // the lowest kind of the set, -1 when none
    // Made in heat, where each particle is kept with a chance of 35 in 100: the counts that
    // the seed every row starts from gives.
    int kept_dust = 0, kept_debris = 0;
  } cases[] = {
      {0, false, 0, false, {}, 0, 0, -1, -1},
      {16, false, 0, true, {kHit}, 4, 2, 64, 162},
      {16, true, 0, false, {kHit}, 4, 2, 64, 162, 1, 1},
      {25, false, 0, true, {kHit}, 4, 2, 64, 4},
      {20, false, 0, true, {kHit}, 4, 2, 67, 40},
      {21, false, 0, true, {kHit}, 4, 0, 67, -1},
      {17, false, 0, true, {kHit}, 4, 0, 136, -1},
      {103, false, 0, true, {kHit}, 4, 0, 146, -1},
      {26, false, 0, true, {kHit}, 0, 0, -1, -1},
      {26, true, 0, false, {kHit}, 0, 0, -1, -1},
      {1001, false, 0, true, {kHit}, 4, 2, 1157, 1085},
      {1002, false, 0, true, {kHit}, 4, 2, 1157, 1013},
      {1012, true, 0, false, {kHit}, 4, 2, 1172, 1073, 1, 1},
      {104, false, 105, true, {kSmash}, 2, 0, 127, -1},
      {104, true, 106, true, {kSmash}, 2, 0, 127, -1, 1, 0},
      {105, false, 106, true, {kSmash}, 2, 0, 127, -1},
      {105, true, 0, true, {kSmash}, 6, 0, 127, -1, 2, 0},
      {106, false, 0, true, {kSmash}, 4, 0, 127, -1},
      {106, true, 0, false, {kSmash}, 4, 0, 127, -1, 2, 0},
      {108, false, 109, true, {kHit, kBell}, 0, 0, -1, -1},
      {108, true, 110, true, {kHit, kBell}, 0, 0, -1, -1},
      {109, false, 110, true, {kHit, kBell}, 0, 0, -1, -1},
      {109, true, 0, true, {kHit, kBell}, 4, 0, 149, -1, 2, 0},
      {110, false, 0, true, {kHit, kBell}, 4, 0, 149, -1},
      {110, true, 0, false, {kHit, kBell}, 4, 0, 149, -1, 2, 0},
      {18, false, 18, true, {kHit, kSolid}, 0, 0, -1, -1},
      {18, true, 31, true, {kHit}, 0, 0, -1, -1},
      {30, false, 31, true, {kHit}, 0, 0, -1, -1},
      {30, true, 31, true, {kHit}, 0, 0, -1, -1},
      {31, false, 0, true, {kHit}, 0, 0, -1, -1},
      {31, true, 0, false, {kHit}, 0, 0, -1, -1},
      {19, true, 0, false, {kHit}, 0, 0, -1, -1},
      {22, false, 23, true, {kLight}, 0, 0, -1, -1},
      {23, false, 24, true, {kLight}, 0, 0, -1, -1},
      {24, false, 22, true, {kLight}, 0, 0, -1, -1},
      {23, true, 0, false, {kHit}, 0, 0, -1, -1},
      {111, false, 112, true, {kHit, kSwitch}, 0, 0, -1, -1},
      {113, false, 111, true, {kHit, kSwitch}, 0, 0, -1, -1},
      {112, true, 0, false, {kHit}, 0, 0, -1, -1},
      {27, false, 0, true, {kDetonator}, 0, 0, -1, -1},  // no charge left: only its own sound
      {29, true, 0, false, {kDetonator}, 0, 0, -1, -1},
      {114, false, 114, true, {kHit}, 0, 0, -1, -1},     // a charge only by its detonator
      {116, true, 116, true, {kHit}, 0, 0, -1, -1},
      {174, false, 174, true, {kHit, kSolid}, 0, 0, -1, -1},  // no key, tiles left: solid
      {176, true, 176, true, {kHit, kSolid}, 0, 0, -1, -1},
      {500, false, 500, false, {}, 0, 0, -1, -1},
      {-7, true, -7, false, {}, 0, 0, -1, -1},
  };
  LEFT = 5;
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.kind) + (c.heat ? " in heat" : "");
    clear_objects();
    sounds().clear();
    quiet();
    RANDSEED = 12345;
    const bool bounce = hit(c.kind, c.heat);
    EXPECT_EQ(SPOT[5][5], c.after) << what;
    EXPECT_EQ(bounce, c.bounce) << what;
    EXPECT_EQ(sounds(), c.sounds) << what;
    const Made m = made();
    if (c.heat) {
      EXPECT_EQ(m.dust, c.kept_dust) << what;
      EXPECT_EQ(m.debris, c.kept_debris) << what;
      EXPECT_LE(m.dust, c.dust) << what;
      EXPECT_LE(m.debris, c.debris) << what;
    } else {
      EXPECT_EQ(m.dust, c.dust) << what;
      EXPECT_EQ(m.debris, c.debris) << what;
    }
    EXPECT_TRUE(m.objects.empty()) << what;
    if (m.dust > 0 && c.dust_kind >= 0) {
      EXPECT_GE(first_kind(1), c.dust_kind) << what;
      EXPECT_LE(first_kind(1), c.dust_kind + 2) << what;
    }
    if (m.debris > 0 && c.debris_kind >= 0) {
      EXPECT_GE(first_kind(2), c.debris_kind) << what;
      EXPECT_LE(first_kind(2), c.debris_kind + 11) << what;
    }
    EXPECT_EQ(IX, 5) << what;
    EXPECT_EQ(IY, 5) << what;
  }
}

TEST_F(Tiles, HitsOutsideThePlayAreaDoNothing) {
  MULTIMODE = 1;
  BALLX[0] = 100;
  for (auto [x, y] : {std::pair{-1, 3}, {16, 3}, {3, -1}, {3, 15}, {-3, -3}, {18, 21}}) {
    SPOT[x][y] = 16;
    IX = x;
    IY = y;
    EXPECT_FALSE(CHECKSPOT(3, 4)) << x << "," << y;
    EXPECT_EQ(SPOT[x][y], 16);
    SPOT[x][y] = 0;
  }
  EXPECT_TRUE(sounds().empty());
  EXPECT_EQ(BALLCOUNT(), 1);  // no clone either
}

TEST_F(Tiles, HazardHurtsThePaddleUnlessProtected) {
  struct Case {
    MZINTEGER dead, invincible;
    double health;
  } cases[] = {{0, 0, 60.0}, {1, 0, 100.0}, {3, 0, 100.0}, {0, 1, 100.0}};
  for (const Case& c : cases) {
    clear_objects();
    sounds().clear();
    PADDLEHEALTH = 100.0;
    DEADPADDLEMODE = c.dead;
    INVINCIBLEPADDLE = c.invincible;
    BALL = 2;
    BALLX[2] = 210.7;
    BALLY[2] = 119.2;
    EXPECT_TRUE(hit(19, false));
    EXPECT_EQ(SPOT[5][5], 19);
    EXPECT_EQ(PADDLEHEALTH, c.health);
    EXPECT_EQ(sounds(), std::vector<Sound>{kBoom});
    // An explosion 19 pixels up and left of the ball's corner.
    ASSERT_EQ(made().objects, std::vector<MZINTEGER>{73});
    for (MZINTEGER n = 0; n <= BITMAX; ++n)
      if (bit_live(n)) {
        EXPECT_EQ(BITX[n], 210 - 19);
        EXPECT_EQ(BITY[n], 119 - 19);
      }
  }
  // Twice in a row costs twice.
  DEADPADDLEMODE = INVINCIBLEPADDLE = 0;
  PADDLEHEALTH = 100.0;
  hit(19, false);
  hit(19, false);
  EXPECT_EQ(PADDLEHEALTH, 20.0);
}

TEST_F(Tiles, ThreeHitBlockStages) {
  for (bool heat : {false, true}) {
    std::vector<MZINTEGER> stages;
    std::vector<bool> bounces;
    SPOT[5][5] = 104;
    for (int i = 0; i < 4 && SPOT[5][5] != 0; ++i) {
      IX = IY = 5;
      FLAMEMODE = heat;
      bounces.push_back(CHECKSPOT(1, 1));
      stages.push_back(SPOT[5][5]);
    }
    if (!heat) {
      EXPECT_EQ(stages, (std::vector<MZINTEGER>{105, 106, 0}));
      EXPECT_EQ(bounces, (std::vector<bool>{true, true, true}));
    } else {
      EXPECT_EQ(stages, (std::vector<MZINTEGER>{106, 0}));
      EXPECT_EQ(bounces, (std::vector<bool>{true, false}));
    }
  }
}

TEST_F(Tiles, LightsAndSwitchesStepOnlyAfterAQuietTenthOfASecond) {
  struct Case {
    MZINTEGER first;
    MZINTEGER second;
  } kinds[] = {{22, 23}, {111, 112}};
  for (const Case& k : kinds) {
    quiet();
    SPOT[3][3] = k.first;
    SPOT[7][3] = k.first;
    IX = 3, IY = 3;
    CHECKSPOT(1, 1);
    EXPECT_EQ(SPOT[3][3], k.second);
    // Another light 0.05 s later: held, and the gate starts again.
    advance(0.05);
    IX = 7, IY = 3;
    CHECKSPOT(1, 1);
    EXPECT_EQ(SPOT[7][3], k.first);
    advance(0.07);  // 0.12 s after the first hit, 0.07 after the last
    CHECKSPOT(1, 1);
    EXPECT_EQ(SPOT[7][3], k.first);
    advance(0.15);
    CHECKSPOT(1, 1);
    EXPECT_EQ(SPOT[7][3], k.second);
  }
}

TEST_F(Tiles, LocksOpenWithAKeyOrOnceNothingIsLeftToBreak) {
  // No red key while tiles are left: solid.
  LEFT = 3;
  REDKEY = 0;
  EXPECT_TRUE(hit(174, false));
  EXPECT_EQ(SPOT[5][5], 174);
  EXPECT_EQ(REDKEY, 0);
  // A green key opens a green lock and is used up; the hitter bounces.
  GREENKEY = 2;
  EXPECT_TRUE(hit(175, false));
  EXPECT_EQ(SPOT[5][5], 0);
  EXPECT_EQ(GREENKEY, 1);
  // Nothing left to break: opens without a key, and the count goes below zero.
  LEFT = 0;
  sounds().clear();
  EXPECT_FALSE(hit(174, true));  // in heat an opened lock does not bounce
  EXPECT_EQ(SPOT[5][5], 0);
  EXPECT_EQ(REDKEY, -1);
  EXPECT_EQ(sounds(), (std::vector<Sound>{kHit, {21, 80}}));
}

TEST_F(Tiles, JoinedLocksOpenTogetherByEdgesNotCorners) {
  // Blue locks: an L of three joined by edges, one more touching it at a corner,
  // and a red lock beside them.
  for (auto [x, y] : {std::pair{3, 3}, {4, 3}, {4, 4}, {5, 5}}) SPOT[x][y] = 176;
  SPOT[2][3] = 174;
  BLUEKEY = 1;
  LEFT = 1;
  IX = 3, IY = 3;
  EXPECT_TRUE(CHECKSPOT(1, 1));
  EXPECT_EQ(SPOT[3][3], 0);
  EXPECT_EQ(SPOT[4][3], 0);
  EXPECT_EQ(SPOT[4][4], 0);
  EXPECT_EQ(SPOT[5][5], 176);
  EXPECT_EQ(SPOT[2][3], 174);
  EXPECT_EQ(BLUEKEY, 0);
  EXPECT_EQ(IX, 3);
  EXPECT_EQ(IY, 3);
  // A long winding chain opens at once.
  clear_grid();
  for (int x = 0; x <= 15; ++x) SPOT[x][2] = 175;
  for (int y = 2; y <= 14; ++y) SPOT[15][y] = 175;
  for (int x = 0; x <= 15; ++x) SPOT[x][14] = 175;
  GREENKEY = 1;
  IX = 0, IY = 14;
  CHECKSPOT(1, 1);
  int left = 0;
  for (int x = 0; x <= 15; ++x)
    for (int y = 0; y <= 14; ++y) left += SPOT[x][y] == 175;
  EXPECT_EQ(left, 0);
}

TEST_F(Tiles, RandomPickupNeverInstantDeath) {
  std::set<MZINTEGER> kinds;
  for (int i = 0; i < 600; ++i) {
    clear_objects();
    SPOT2[5][5] = 95;
    IX = IY = 5;
    EXPECT_FALSE(CHECKSPOT(0, 0));  // an empty cell
    EXPECT_EQ(SPOT2[5][5], 0);
    const Made m = made();
    ASSERT_EQ(m.objects.size(), 1u);
    kinds.insert(m.objects[0]);
  }
  EXPECT_EQ(kinds, (std::set<MZINTEGER>{85, 86, 87, 88, 90, 91, 92, 93, 94, 96, 97}));
}

TEST_F(Tiles, ReleasesOnlyKnownPickupsAtTheCellCorner) {
  struct Case {
    MZINTEGER value;
    bool made;
  } cases[] = {{85, true}, {89, true}, {97, true}, {190, true}, {205, true}, {84, false}, {98, false},
               {189, false}, {206, false}, {3000, false}, {-4, false}, {16, false}};
  for (const Case& c : cases) {
    clear_objects();
    SPOT[6][4] = 16;
    SPOT2[6][4] = c.value;
    SPOT3[6][4] = 1;
    IX = 6, IY = 4;
    CHECKSPOT(1, 1);
    EXPECT_EQ(SPOT2[6][4], 0) << c.value;
    const Made m = made();
    if (!c.made) {
      EXPECT_TRUE(m.objects.empty()) << c.value;
      continue;
    }
    ASSERT_EQ(m.objects, std::vector<MZINTEGER>{c.value});
    for (MZINTEGER n = 0; n <= BITMAX; ++n)
      if (bit_live(n) && BITTYPE[n] == 0) {
        EXPECT_EQ(BITX[n], 240);
        EXPECT_EQ(BITY[n], 80);
      }
  }
  // A pickup stays hidden while its tile stands.
  clear_objects();
  SPOT[6][4] = 18;
  SPOT2[6][4] = 85;
  CHECKSPOT(1, 1);
  EXPECT_EQ(SPOT2[6][4], 85);
  EXPECT_TRUE(made().objects.empty());
}

TEST_F(Tiles, ShipsLeaveOnlyWithTheShipOption) {
  struct Case {
    MZINTEGER ship;
    Sound sound;
  } ships[] = {{57, {6, 50}}, {139, {16, 60}}, {141, {7, 60}}, {152, {5, 60}}};
  for (MZINTEGER mode : {0, 1, 3}) {
    for (const Case& c : ships) {
      clear_objects();
      sounds().clear();
      SHIPMODE = mode;
      SPOT[8][2] = 26;
      SPOT4[8][2] = c.ship;
      IX = 8, IY = 2;
      CHECKSPOT(0, 0);
      EXPECT_EQ(SPOT4[8][2], 0) << c.ship;  // cleared whatever the option
      const Made m = made();
      if (mode == 0) {
        EXPECT_TRUE(m.objects.empty()) << c.ship;
        EXPECT_EQ(sounds(), std::vector<Sound>{kStill}) << c.ship;
      } else {
        EXPECT_EQ(m.objects.size(), 1u) << c.ship;
        EXPECT_EQ(sounds(), (std::vector<Sound>{kStill, c.sound})) << c.ship;
      }
    }
  }
  // An unknown ship value is cleared and makes nothing.
  clear_objects();
  SHIPMODE = 3;
  SPOT4[8][2] = 77;
  IX = 8, IY = 2;
  CHECKSPOT(0, 0);
  EXPECT_EQ(SPOT4[8][2], 0);
  EXPECT_TRUE(made().objects.empty());
}

TEST_F(Tiles, ExplosivesExplodeEveryOccupiedCell) {
  EXPLOSIVEMODE = 1;
  LEFT = 4;
  // A solid block and a lock explode too; empty cells give nothing.
  for (MZINTEGER kind : {18, 174, 16}) {
    clear_grid();
    clear_objects();
    sounds().clear();
    SPOT[5][5] = kind;
    SPOT[4][5] = 16;
    SPOT[5][6] = 16;
    IX = IY = 5;
    EXPECT_TRUE(CHECKSPOT(3, 4)) << kind;
    EXPECT_EQ(sounds().front(), kBoom) << kind;
    EXPECT_EQ(SPOT[4][5], 0) << kind;
    EXPECT_EQ(SPOT[5][6], 0) << kind;
    EXPECT_EQ(SPOT[5][5], kind == 18 ? 31 : kind == 174 ? 174 : 0) << kind;
    EXPECT_EQ(made().objects.size(), 5u) << kind;
    EXPECT_EQ(EXPLOSIVEMODE, 1);
  }
  clear_grid();
  clear_objects();
  sounds().clear();
  IX = IY = 5;
  EXPECT_FALSE(CHECKSPOT(3, 4));
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(made().objects.empty());
  // In heat an explosion does not bounce.
  SPOT[5][5] = 16;
  FLAMEMODE = 1;
  EXPECT_FALSE(CHECKSPOT(3, 4));
}

TEST_F(Tiles, SoundVolumesFollowTheSpeed) {
  struct Case {
    double xv, yv;
    MZINTEGER hit, solid, smash;
  } cases[] = {
      {0, 0, 35, 35, 35},       // an explosion's hit
      {0, 0.625, 37, 37, 37},   // 4 x 0.625 = 2.5 rounds to 2 (half to even); 3 x 0.625 = 1.875 to 2
      {0, 3.375, 49, 45, 49},   // 13.5 rounds to 14 (half to even); 10.125 to 10
      {30, 40, 73, 68, 93},     // capped
      {1e300, 1e300, 73, 68, 93},
  };
  for (const Case& c : cases) {
    sounds().clear();
    PLAYHITSOUND(c.xv, c.yv);
    PLAYSOLIDSOUND(c.xv, c.yv);
    PLAYSMASHSOUND(c.xv, c.yv);
    PLAYTRAFFICLIGHTSSOUND(c.xv, c.yv);
    PLAYBROWNSWITCHSOUND(c.xv, c.yv);
    EXPECT_EQ(sounds(), (std::vector<Sound>{{12, c.hit}, {3, c.solid}, {14, c.smash}, {8, c.smash}, {18, 65}}))
        << c.xv << "," << c.yv;
  }
}

}  // namespace
}  // namespace gamerules
