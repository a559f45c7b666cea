// The object pass: slot order with objects made above and below, unknown kinds, and the debris and dust updates.
#include <algorithm>
#include <cmath>

#include "brellies/core/bkinds.h"
#include "tests/gameobjects/gameobjects_fixture.h"

namespace gameobjects {
namespace {

class Pass : public GameObjects {
 protected:
  void SetUp() override {
    GameObjects::SetUp();
    SetUpScene();
  }
  void SetUpScene() {
    GRAVITYSWITCH = 1;
    GRAVITY = 0.0;
    put_sprites(KIND_DEBRIS_SETS[1], KIND_DEBRIS_SETS[1] + KIND_DEBRIS_PIECES - 1, 8, 8);
    put_sprites(KIND_DUST_SETS[0], KIND_DUST_SETS[0] + KIND_DUST_FRAMES - 1, 4, 4);
    put_sprites(KIND_EXPLOSION, KIND_EXPLOSION_LAST, 40, 40);
    put_sprite(KIND_FLOATING_TEXT, 10, 10);
  }
};

TEST_F(Pass, UnknownKindsStayLiveUndrawnAndUntouched) {
  put_sprite(20, 10, 10);
  for (double kind : {20.0, 0.0, 1175.0, 2000.5, 3000.0, 125.0}) {
    clear_objects();
    clear_screen();
    place(7, kind, 100, 100, 3, 3);
    for (int i = 0; i < 5; ++i) SETBITS();
    EXPECT_TRUE(bit_live(7)) << kind;
    EXPECT_EQ(BITX[7], 100) << kind;
    EXPECT_EQ(BITY[7], 100) << kind;
    EXPECT_EQ(BITZ[7], kind) << kind;
    EXPECT_FALSE(drawn_at(0, 0, 639, 479)) << kind;
  }
}

TEST_F(Pass, AnObjectMadeAboveTheCurrentSlotIsUpdatedInTheSamePassOneBelowWaits) {
  // A pickup caught in slot 10 makes its score text; where the text lands decides
  // whether this pass already moves it.
  put_sprite(KIND_POINTS, 20, 20);
  PADDLEX = 100;
  PADDLEY = 400;
  LEVEL = 1;
  WINSCORE[1] = 10;
  struct Case {
    MZINTEGER cursor, text_slot;
    double text_y;
  };
  const Case cases[] = {{10, 11, 389.5}, {BITMAX, 0, 390.0}};
  for (const Case& c : cases) {
    clear_objects();
    place(10, KIND_POINTS, 100, 388);
    BITYV[10] = 2.0;
    BITN = c.cursor;
    SETBITS();
    ASSERT_FALSE(bit_live(10));
    ASSERT_TRUE(bit_live(c.text_slot));
    EXPECT_EQ(bit_kind(c.text_slot), 70);
    EXPECT_EQ(BITY[c.text_slot], c.text_y) << c.text_slot;
    EXPECT_EQ(BITZV[c.text_slot], c.text_y == 390.0 ? 0 : 1) << c.text_slot;
  }
}

TEST_F(Pass, ASlotRemovedBeforeThePassReachesItIsSkipped) {
  put_sprite(KIND_LASER, 4, 20);
  put_sprite(KIND_SHIP, 30, 20);
  LEVEL = 1;
  place(3, KIND_LASER, 100, 300, 0, -25);
  place(9, KIND_SHIP, 98, 280, 10, 0);
  BITA[9] = 100;
  SETBITS();
  EXPECT_FALSE(bit_live(3));
  EXPECT_FALSE(bit_live(9));  // shot: never moved
  EXPECT_EQ(BITY[9], 280);
  EXPECT_EQ(ACCURACYCOUNT, 1);
}

TEST_F(Pass, DebrisLivesItsTimerAndTurnsWithinItsSet) {
  place(0, 4.2, 300, 100, 0.5, 0.5);
  BITTYPE[0] = 2;
  BITTIMER[0] = 15;
  BITZV[0] = -0.3;
  int drawn = 0;
  for (int frame = 1; frame <= 15; ++frame) {
    clear_screen();
    SETBITS();
    if (frame == 1) {
      EXPECT_NEAR(BITZ[0], 15.99, 1e-9);  // 4 turning back shows 15 next
    }
    if (bit_live(0)) {
      ++drawn;
      EXPECT_TRUE(drawn_at(0, 0, 639, 479));
    }
  }
  EXPECT_EQ(drawn, 14);
  EXPECT_FALSE(bit_live(0));

  struct Wrap {
    double z, zv, expected;
  };
  const Wrap wraps[] = {{15.9, 0.2, 4.0},      {40.1, -0.3, 51.99},    {51.9, 0.3, 40.0},
                        {162.1, -0.2, 173.99}, {173.9, 0.2, 162.0},    {1013.1, -0.2, 1024.99},
                        {1024.9, 0.2, 1013.0}, {1025.1, -0.2, 1036.99}, {1156.9, 0.2, 1145.0}};
  for (const Wrap& w : wraps) {
    place(0, w.z, 300, 100, 2, 0);
    BITTIMER[0] = 10;
    BITTYPE[0] = 2;
    BITZV[0] = w.zv;
    update_debris(0, bit_kind(0));
    EXPECT_NEAR(BITZ[0], w.expected, 1e-9) << w.z;
  }
}

TEST_F(Pass, DustLivesItsTimerAndShowsImagesOfItsSet) {
  place(5, 65, 300, 100, 0.5, 0.5);
  BITTYPE[5] = 1;
  BITTIMER[5] = 20;
  int drawn = 0;
  for (int frame = 1; frame <= 20; ++frame) {
    SETBITS();
    if (bit_live(5)) {
      ++drawn;
      EXPECT_GE(bit_kind(5), 64);
      EXPECT_LE(bit_kind(5), 66);
    }
  }
  EXPECT_EQ(drawn, 19);
}

TEST_F(Pass, WithoutGravityParticlesKeepMovingAndLeaveAboveTheTop) {
  GRAVITYSWITCH = 0;
  place(0, 5, 300, 100, 0, 0);
  BITTYPE[0] = 2;
  BITTIMER[0] = 20;
  update_debris(0, 5);
  EXPECT_EQ(BITXV[0], 0);
  EXPECT_NEAR(BITYV[0], std::pow(1.05, 9), 1e-9);  // 1.0 raised in steps of 1.05 to 1.5 or more
  EXPECT_NEAR(BITY[0], 100 + std::pow(1.05, 9), 1e-9);

  struct Case {
    int gravityswitch;
    double y;
    bool kept;
  };
  // Debris 8 pixels high: it leaves once its top is 8 above the screen, unless gravity pulls it back.
  const Case cases[] = {{0, -5, true}, {0, -10, false}, {1, -10, true}, {1, -500, true}};
  for (const Case& c : cases) {
    GRAVITYSWITCH = c.gravityswitch;
    place(0, 5, 300, c.y - 2, 0, 2);
    BITTYPE[0] = 2;
    BITTIMER[0] = 20;
    update_debris(0, 5);
    EXPECT_EQ(bit_live(0), c.kept) << c.gravityswitch << " " << c.y;
  }
}

TEST_F(Pass, ParticlesLeavingTheScreenAreRemovedUndrawn) {
  struct Case {
    double x, y;
    bool kept;
  };
  // 8 x 8 debris after a move of (+1, +1).
  const Case cases[] = {{638, 100, true}, {639, 100, false}, {-8, 100, true},  {-9, 100, false},
                        {300, 478, true}, {300, 479, false}, {-8.5, 100, true}};
  for (const Case& c : cases) {
    clear_screen();
    place(0, 5, c.x, c.y, 1, 1);
    BITTYPE[0] = 2;
    BITTIMER[0] = 20;
    update_debris(0, 5);
    EXPECT_EQ(bit_live(0), c.kept) << c.x << " " << c.y;
    if (!c.kept) {
      EXPECT_FALSE(drawn_at(0, 0, 639, 479)) << c.x << " " << c.y;
    }
  }
}

TEST_F(Pass, GravityPullsParticlesAfterTheirMove) {
  GRAVITY = 0.25;
  place(0, 65, 300, 100, 1, -2);
  BITTYPE[0] = 1;
  BITTIMER[0] = 20;
  update_dust(0, 65);
  EXPECT_EQ(BITY[0], 98);
  EXPECT_EQ(BITX[0], 301);
  EXPECT_EQ(BITYV[0], -1.75);
  EXPECT_EQ(BITTIMER[0], 19);
}

// Objects made during a pass are what later objects of the same pass see: a ship
// released from a broken block is a target for the next shot, and an explosion
// made by one hit stops a second at the same place.
TEST_F(Pass, ObjectsMadeDuringThePassAreSeenByTheRestOfIt) {
  put_sprite(KIND_MISSILE, 6, 16);
  put_sprite(KIND_LASER, 4, 20);
  put_sprite(KIND_SHIP, 30, 20);
  put_sprite(KIND_SHIPS2_FIRST, 20, 16);
  put_sprites(KIND_PICKUP_FIRST, KIND_PICKUP_LAST, 20, 20);
  LEVEL = 1;
  WINSCORE[1] = 10;
  SHIPMODE = 1;
  // Slot 0: a missile reaching the block at cell (5, 5), whose hidden ship takes off at (205, 95).
  SPOT[5][5] = 16;
  SPOT4[5][5] = 57;
  place(0, KIND_MISSILE, 200.4, 120, 0, -15);
  // Slot 10: a laser rising into the place of that ship.
  place(10, KIND_LASER, 210, 135, 0, -25);
  // Slots 11 and 12: lasers under two ships stacked at (400, 200) in slots 13 and 14.
  place(11, KIND_LASER, 405, 230, 0, -25);
  place(12, KIND_LASER, 410, 230, 0, -25);
  place(13, KIND_SHIPS2_FIRST, 400, 200);
  place(14, KIND_SHIPS2_FIRST, 400, 200);
  BITN = 20;  // the new objects go to slots after all of these
  sounds();
  SETBITS();
  const std::vector<MZINTEGER> played = sounds();
  EXPECT_NE(std::find(played.begin(), played.end(), 6), played.end()) << "the hidden ship took off";
  EXPECT_EQ(SPOT[5][5], 0);
  EXPECT_TRUE(slots_of(57).empty()) << "the laser in slot 10 hit the ship made in the same pass";
  EXPECT_FALSE(bit_live(10));
  EXPECT_TRUE(slots_of(139).empty());
  // One explosion where the stacked ships were: the second hit finds the first one's.
  int at_stack = 0;
  for (MZINTEGER n = 0; n <= BITMAX; ++n)
    if (bit_live(n) && bit_kind(n) >= 73 && bit_kind(n) <= 84 && BITX[n] == 383 && BITY[n] == 182) ++at_stack;
  EXPECT_EQ(at_stack, 1);
}

// A crowded pool: shots among ships and ducks (some stacked, so that two hits
// make an explosion at one place), explosions not yet advanced, texts, pickups,
// and dust and debris. Full to the last slot, the new objects overwrite the
// particles; with free slots and a field of blocks hiding ships, and bombs,
// the missiles release ships and explosions that the rest of the pass meets.
// Three passes give the same pool, field, screen, sounds, score and counters
// whether they run as the frame loop runs them or as a plain loop over every
// slot that looks at the whole pool for each shot.
TEST_F(Pass, ACrowdedPoolGivesTheSameFramesAsAPlainLoopOverEverySlot) {
  struct Outcome {
    std::vector<double> pool;
    std::vector<int64_t> counts;
    std::vector<uint32_t> frames;
    std::vector<MZINTEGER> played, field;
    bool operator==(const Outcome&) const = default;
  };
  const auto run = [&](bool as_the_frame_loop, bool with_free_slots_and_blocks) {
    brellies_reset();
    SetUpScene();
    put_sprite(KIND_LASER, 4, 20);
    put_sprite(KIND_GUN_SHOT, 4, 4);
    put_sprites(KIND_MISSILE, KIND_MISSILE_LAST, 6, 16);
    put_sprite(KIND_SHIP, 30, 20);
    put_sprites(KIND_SHIPS2_FIRST, KIND_SHIPS2_LAST, 20, 16);
    put_sprites(KIND_SHIPS3_FIRST, KIND_SHIPS3_LAST, 24, 24);
    put_sprites(KIND_DUCK_ROW1, KIND_DUCK_SHOT_LAST, 30, 20);
    put_sprites(KIND_PICKUP_FIRST, KIND_PICKUP_LAST, 20, 20);
    put_sprites(KIND_SHIP_HUE_VARIANTS, KIND_SHIP_HUE_VARIANTS + 11, 20, 16);  // the drifters' 12
    PADDLEX = 300;
    PADDLEY = 440;
    PADDLESIZE = 80;
    SHIPSPEED = 100;
    RANDSEED = 4242;
    sounds();
    for (MZINTEGER n = 0; n <= BITMAX; ++n) {
      const MZINTEGER r = RANDOM(20);
      const double x = RANDOM(600), y = 60 + RANDOM(360);
      static const double kinds[] = {63, 119, 130, 131, 57, 139, 140, 141, 143, 152, 155, 121, 122,
                                     73, 76, 70, 85, 94, 64, 5};
      place(n, kinds[r], x, y, RANDOM(5) - 2, RANDOM(5) - 2);
      if (r == 13) BITZV[n] = 0;     // an explosion that stays unadvanced
      if (r == 12 || r == 11) BITA[n] = 3;
      if (r == 15) BITB[n] = 10 * n;
      if (r == 1) BITA[n] = 2 + n % 5;  // gun shots' range
      if (r >= 18) {
        BITTYPE[n] = r == 18 ? 1 : 2;
        BITTIMER[n] = 3 + n % 7;
      }
      if (n % 97 == 1) {  // a ship on the same place as the slot before
        place(n, BITZ[n - 1] == 139 ? 140 : 139, BITX[n - 1], BITY[n - 1]);
      }
      if (with_free_slots_and_blocks && n % 3 == 2) BITX[n] = BITFREE;
    }
    if (with_free_slots_and_blocks) {
      SHIPMODE = 1;
      static const MZINTEGER tiles[] = {16, 16, TILE_BOMB, 0};
      static const MZINTEGER hidden[] = {57, 139, 141, 152, 0, 0};
      for (MZINTEGER x = 0; x <= 15; ++x)
        for (MZINTEGER y = 3; y <= 14; ++y) {
          SPOT[x][y] = tiles[RANDOM(4)];
          SPOT4[x][y] = SPOT[x][y] ? hidden[RANDOM(6)] : 0;
        }
      // The missiles rise as they do in play, so that they reach the blocks.
      for (MZINTEGER n = 0; n <= BITMAX; ++n)
        if (bit_live(n) && (bit_kind(n) == 130 || bit_kind(n) == 131)) BITYV[n] = -15;
    }
    Outcome out;
    for (int frame = 0; frame < 3; ++frame) {
      clear_screen();
      if (as_the_frame_loop) {
        SETBITS();
      } else {
        for (MZINTEGER n = 0; n <= BITMAX; ++n)
          if (bit_live(n)) update_object(n, bit_kind(n));
      }
      for (const double* a : {BITX, BITY, BITXV, BITYV, BITZ, BITZV, BITA, BITAV})
        out.pool.insert(out.pool.end(), a, a + BITMAX + 1);
      out.counts.insert(out.counts.end(), BITB, BITB + BITMAX + 1);
      out.counts.insert(out.counts.end(), BITTYPE, BITTYPE + BITMAX + 1);
      out.counts.insert(out.counts.end(), BITTIMER, BITTIMER + BITMAX + 1);
      out.counts.insert(out.counts.end(), {BITN, ACCURACYCOUNT, ACCURACYNOT, SCORE, QUICKSCORE, int64_t(RANDSEED)});
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) out.frames.push_back(VIDEO123->GETPIXEL(x, y));
    }
    out.played = sounds();
    for (MZINTEGER x = 0; x <= 15; ++x)
      for (MZINTEGER y = 0; y <= 14; ++y) out.field.insert(out.field.end(), {SPOT[x][y], SPOT4[x][y]});
    return out;
  };
  for (bool sparse : {false, true}) {
    const Outcome plain = run(false, sparse), pass = run(true, sparse);
    EXPECT_GT(plain.played.size(), 20u) << "hits were made";
    if (sparse) {
      EXPECT_GT(std::count(plain.played.begin(), plain.played.end(), 6), 0) << "ships took off";
    }
    EXPECT_TRUE(plain.pool == pass.pool) << sparse;
    EXPECT_TRUE(plain.counts == pass.counts) << sparse;
    EXPECT_TRUE(plain.frames == pass.frames) << sparse;
    EXPECT_TRUE(plain.field == pass.field) << sparse;
    EXPECT_EQ(plain.played, pass.played) << sparse;
  }
}

TEST_F(Pass, GetBitsChangesNothing) {
  place(4, 65, 300, 100, 1, 1);
  GETBITS();
  EXPECT_EQ(BITX[4], 300);
  EXPECT_EQ(BITY[4], 100);
}

}  // namespace
}  // namespace gameobjects
