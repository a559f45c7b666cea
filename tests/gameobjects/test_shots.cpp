// The player's shots: targets by slot order, what passes through, tiles stopping shots, gun-shot lifetimes, the top exit and accuracy.
#include "tests/gameobjects/gameobjects_fixture.h"

namespace gameobjects {
namespace {

class Shots : public GameObjects {
 protected:
  void SetUp() override {
    GameObjects::SetUp();
    put_sprite(KIND_LASER, 4, 20);
    put_sprite(KIND_GUN_SHOT, 6, 6);
    put_sprites(KIND_MISSILE, KIND_MISSILE_LAST, 6, 16);
    put_sprite(KIND_SHIP, 30, 20);
    put_sprites(KIND_DUCK_ROW1, KIND_DUCK_SHOT_LAST, 30, 20);
    put_sprites(KIND_SHIPS2_FIRST, KIND_SHIPS2_LAST, 20, 16);
    put_sprites(KIND_SHIPS3_FIRST, KIND_SHIPS3_LAST, 24, 24);
    put_sprites(KIND_EXPLOSION, KIND_EXPLOSION_LAST, 40, 40);
    put_sprite(KIND_FLOATING_TEXT, 10, 10);
    put_sprite(KIND_POINTS, 20, 20);
    LEVEL = 2;
    WINSCORE[2] = 13;
  }
  // A laser in slot N at (X, Y), rising.
  static void laser(MZINTEGER n, double x, double y) { place(n, KIND_LASER, x, y, 0, -25); }
};

TEST_F(Shots, AHitExplodesTheTargetAndLeavesItsScoreText) {
  struct Case {
    MZINTEGER kind;
    double ex, ey, tx, ty;
    int64_t points;
    bool sound, removed;
  };
  // The target at (200, 100) moving (3, 1) (the diving ship: BITXV 14, so 2 a frame sideways).
  const Case cases[] = {
      {57, 190, 90, 215, 115, 2 * 13, true, true},   {121, 200, 100, 215, 115, 12 * 13, false, false},
      {122, 200, 100, 215, 115, 12 * 13, false, false}, {139, 183, 82, 208, 107, 3 * 13, true, true},
      {140, 183, 82, 208, 107, 3 * 13, true, true},  {143, 186, 83, 211, 108, 4 * 13, true, true},
      {157, 190, 83, 215, 108, 1 * 13, true, true},
  };
  for (const Case& c : cases) {
    for (MZINTEGER freeze : {0, 1}) {
      clear_objects();
      FREEZEMODE = freeze;
      SCORE = 0;
      ACCURACYCOUNT = ACCURACYNOT = 0;
      place(5, c.kind, 200, 100, c.kind == 57 ? 14 : 3, 1);
      laser(9, 210, 125);
      BITN = 20;
      sounds();
      update_shot(9, KIND_LASER);
      EXPECT_FALSE(bit_live(9)) << c.kind;
      EXPECT_EQ(ACCURACYCOUNT, 1);
      EXPECT_EQ(ACCURACYNOT, 0);
      EXPECT_EQ(!bit_live(5), c.removed) << c.kind;
      if (!c.removed) {
        EXPECT_EQ(bit_kind(5), c.kind + 2);
      }
      const MZINTEGER ex = 21, text = 22;
      ASSERT_EQ(bit_kind(ex), 73) << c.kind;
      const bool duck_frozen = freeze && !c.removed;
      EXPECT_EQ(BITX[ex], duck_frozen ? 190 : c.ex) << c.kind << " " << freeze;
      EXPECT_EQ(BITY[ex], duck_frozen ? 90 : c.ey) << c.kind << " " << freeze;
      EXPECT_EQ(BITXV[ex], freeze ? 0 : c.kind == 57 ? 2 : 3) << c.kind << " " << freeze;
      EXPECT_EQ(BITYV[ex], freeze ? 0 : 1) << c.kind << " " << freeze;
      ASSERT_EQ(bit_kind(text), 70) << c.kind;
      EXPECT_EQ(BITX[text], c.tx) << c.kind;
      EXPECT_EQ(BITY[text], c.ty) << c.kind;
      EXPECT_EQ(BITB[text], c.points) << c.kind;
      EXPECT_EQ(SCORE, c.points) << c.kind;
      EXPECT_EQ(sounds(), c.sound ? std::vector<MZINTEGER>{1} : std::vector<MZINTEGER>{}) << c.kind;
    }
  }
}

TEST_F(Shots, TheLowerSlotWinsAndNonTargetsArePassedThrough) {
  // Two ships under one laser: only the lower slot's goes.
  place(40, KIND_SHIPS2_FIRST, 200, 100);
  place(30, KIND_HUNTER, 200, 100);
  laser(50, 205, 110);
  update_shot(50, KIND_LASER);
  EXPECT_FALSE(bit_live(30));
  EXPECT_TRUE(bit_live(40));
  // Shot ducks, pickups, explosions, texts, other shots, particles and kinds
  // outside the sprite table do not stop a laser.
  clear_objects();
  ACCURACYCOUNT = 0;
  const double others[] = {123, 124, 85, 74, 70, 63, 130, 65, 5, 20, 3000, 65000.5, -7};
  MZINTEGER n = 0;
  for (double k : others) place(n++, k, 200, 100);
  laser(n, 205, 110);
  const MZINTEGER shot = n;
  update_shot(shot, KIND_LASER);
  EXPECT_TRUE(bit_live(shot));
  EXPECT_EQ(BITY[shot], 85);
  EXPECT_EQ(ACCURACYCOUNT, 0);
  for (MZINTEGER i = 0; i < shot; ++i) EXPECT_TRUE(bit_live(i)) << others[i];
}

TEST_F(Shots, AnOccupiedCellStopsEveryShotAndOnlyAMissileBreaksTheTileWithHeat) {
  struct Case {
    MZINTEGER kind, tile, tile_after;
    bool explodes;
  };
  // 16 a plain block, 19 a hazard, 18 a solid block that only heat damages (to 31).
  const Case cases[] = {{63, 16, 16, false}, {119, 16, 16, false}, {63, 19, 19, false},
                        {130, 16, 0, true},  {130, 18, 31, true}};
  for (const Case& c : cases) {
    clear_objects();
    SPOT[5][5] = c.tile;
    sounds();
    ACCURACYCOUNT = ACCURACYNOT = 0;
    FLAMEMODE = 0;
    place(0, c.kind, 200.4, 105, 0, c.kind == 63 ? -25 : c.kind == 130 ? -15 : 0);
    BITA[0] = 2;
    if (c.kind != 119) BITY[0] -= BITYV[0];  // arrives at y 105 in this update
    update_shot(0, c.kind);
    EXPECT_FALSE(bit_live(0)) << c.kind;
    EXPECT_EQ(IX, 5);
    EXPECT_EQ(IY, 5);
    EXPECT_EQ(SPOT[5][5], c.tile_after) << c.kind << " " << c.tile;
    EXPECT_EQ(ACCURACYCOUNT, 1);
    EXPECT_EQ(ACCURACYNOT, 1);
    EXPECT_EQ(FLAMEMODE, 0) << c.kind;  // heat restored after the missile's hit
    const std::vector<MZINTEGER> played = sounds();
    EXPECT_EQ(!played.empty() && played.front() == 1, c.explodes) << c.kind << " " << c.tile;
    if (c.explodes) {
      // The slow rising explosion first; the tile's own response may add more.
      ASSERT_FALSE(slots_of(73).empty());
      const MZINTEGER ex = slots_of(73).front();
      EXPECT_EQ(BITX[ex], 180);
      EXPECT_EQ(BITY[ex], 90);
      EXPECT_EQ(BITYV[ex], -1.0);
    } else {
      EXPECT_TRUE(slots_of(73).empty()) << c.kind;
      EXPECT_TRUE(played.empty()) << c.kind;
    }
  }
}

TEST_F(Shots, TheCellIsReadOnlyInsideThePlayArea) {
  // Filled cells outside the play area never stop a shot.
  for (int x = TLEVELLAYER::MINX; x <= TLEVELLAYER::MAXX; ++x)
    for (int y = TLEVELLAYER::MINY; y <= TLEVELLAYER::MAXY; ++y)
      SPOT[x][y] = (x >= 0 && x <= 15 && y >= 0 && y <= 14) ? 0 : 16;
  put_sprite(KIND_LASER, 4, 250);  // a tall laser leaves the top late
  struct Case {
    double x, y;
  };
  const Case cases[] = {{100, -30}, {100, -240}, {700, 100}, {900, -200}, {-90, 100}, {100, 330}, {100, 1000}};
  for (const Case& c : cases) {
    clear_objects();
    laser(0, c.x, c.y + 25);
    update_shot(0, KIND_LASER);
    EXPECT_TRUE(bit_live(0)) << c.x << " " << c.y;
  }
}

TEST_F(Shots, AGunShotLooksForTargetsInTwoUpdatesThenMisses) {
  // Empty sky: drawn once, a miss in its second update.
  NEWOBJ(KIND_GUN_SHOT, 300, 200, 0, 0, 2);
  const MZINTEGER shot = BITN;
  clear_screen();
  SETBITS();
  EXPECT_TRUE(bit_live(shot));
  EXPECT_TRUE(drawn_at(300, 200, 305, 205));
  clear_screen();
  SETBITS();
  EXPECT_FALSE(bit_live(shot));
  EXPECT_FALSE(drawn_at(0, 0, 639, 479));
  EXPECT_EQ(ACCURACYCOUNT, 1);
  EXPECT_EQ(ACCURACYNOT, 1);
  // Over a tile: absorbed in the first update.
  SPOT[7][10] = 16;
  NEWOBJ(KIND_GUN_SHOT, 290, 205, 0, 0, 2);
  SETBITS();
  EXPECT_FALSE(bit_live(BITN));
  EXPECT_EQ(ACCURACYNOT, 2);
  // A duck flying in under it in the second update: a hit, no miss.
  SPOT[7][10] = 0;
  ACCURACYCOUNT = ACCURACYNOT = 0;
  clear_objects();
  BITN = 0;
  NEWOBJ(KIND_GUN_SHOT, 300, 110, 0, 0, 2);
  place(100, KIND_DUCK_ROW1, 309, 107, -4, 0);  // flies under the shot in the first pass
  SHIPDIFFICULTY = 3;
  SETBITS();
  EXPECT_EQ(ACCURACYCOUNT, 0);
  SETBITS();
  EXPECT_EQ(ACCURACYCOUNT, 1);
  EXPECT_EQ(ACCURACYNOT, 0);
  EXPECT_EQ(bit_kind(100), 123);
}

TEST_F(Shots, ALaserLeavesTheTopOnceItsBottomIsTwentyAbove) {
  laser(0, 100, -15);  // rises to -40: bottom at -20, still in
  update_shot(0, KIND_LASER);
  EXPECT_TRUE(bit_live(0));
  BITYV[0] = -0.5;  // -40.5 truncates to -40
  update_shot(0, KIND_LASER);
  EXPECT_TRUE(bit_live(0));
  BITYV[0] = -1;
  update_shot(0, KIND_LASER);
  EXPECT_FALSE(bit_live(0));
  EXPECT_EQ(ACCURACYCOUNT, 1);
  EXPECT_EQ(ACCURACYNOT, 1);
}

TEST_F(Shots, AMissileCyclesItsFourImages) {
  place(0, KIND_MISSILE, 100, 400, 0, -1);
  std::vector<MZINTEGER> images;
  for (int i = 0; i < 5; ++i) {
    update_shot(0, bit_kind(0));
    images.push_back(bit_kind(0));
  }
  EXPECT_EQ(images, (std::vector<MZINTEGER>{131, 132, 133, 130, 131}));
}

TEST_F(Shots, AccuracyCountsAShotALaserAndAMissile) {
  place(3, KIND_SHIPS3_FIRST, 100, 100);
  laser(10, 105, 110);
  place(11, KIND_MISSILE, 400, 0, 0, -15);  // leaves the top
  place(12, KIND_GUN_SHOT, 500, 300);        // a gun shot that runs out
  BITA[12] = 1;
  SETBITS();
  EXPECT_EQ(ACCURACYCOUNT, 2);
  EXPECT_EQ(ACCURACYNOT, 1);
  for (int i = 0; i < 3; ++i) SETBITS();
  EXPECT_EQ(ACCURACYCOUNT, 3);
  EXPECT_EQ(ACCURACYNOT, 2);
}

}  // namespace
}  // namespace gameobjects
