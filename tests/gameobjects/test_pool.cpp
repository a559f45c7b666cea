// The object pool: ring allocation with its two laps, explosion de-duplication, the fields of every kind, dust and debris.
#include <cmath>
#include <set>

#include "brellies/core/bshipkinds.h"
#include "brellies/core/bsounds.h"
#include "tests/gameobjects/gameobjects_fixture.h"

namespace gameobjects {
namespace {

using Pool = GameObjects;

// NEWOBJ starts its search one slot after BITN and leaves BITN on the slot it took, which is how
// the other tests find the object they just made. From 1998 it passes the live 1999, takes 2000
// (BITMAX), then goes round to 0.
TEST_F(Pool, StartsFreeAndHandsOutTheNextFreeSlotAcrossTheWrap) {
  EXPECT_EQ(BITCOUNT(), 0);
  BITN = 1998;
  BITX[1999] = 5;  // live: skipped
  NEWOBJ(KIND_LASER, 100, 200, 0, 0, 0);
  EXPECT_EQ(BITN, 2000);
  NEWOBJ(KIND_LASER, 100, 200, 0, 0, 0);
  EXPECT_EQ(BITN, 0);  // 2000 wraps to 0
  // The seeded slot 1999 and the two lasers.
  EXPECT_EQ(BITCOUNT(), 3);
}

// With neither a free slot nor a particle to give up, the request is dropped. BITN has to stay at
// 700, because a moved cursor would point at an object that this call did not make.
TEST_F(Pool, AFullPoolOfObjectsMakesNothingAndLeavesTheCursor) {
  fill_pool();
  BITN = 700;
  NEWOBJ(KIND_LASER, 100, 200, 0, 0, 0);
  EXPECT_EQ(BITN, 700);
  EXPECT_TRUE(slots_of(KIND_LASER).empty());
  EXPECT_EQ(BITCOUNT(), BITMAX + 1);
}

// The first lap looks for a free slot; only when that fails does a second lap look for a particle,
// BITTYPE 1 (dust) or 2 (debris). The second lap begins at the cursor itself, so 700 wins over
// 900, and it runs upward, so from 700 debris at 950 is met before debris at 650.
TEST_F(Pool, AFullPoolOverwritesTheFirstParticleFromTheCursorsOwnSlot) {
  struct Case {
    const char* what;
    std::vector<std::pair<MZINTEGER, MZINTEGER>> particles;  // slot, BITTYPE
    MZINTEGER expected;
  };
  const Case cases[] = {
      {"the cursor's own slot is the second lap's first", {{700, 1}, {900, 2}}, 700},
      {"debris after the cursor", {{650, 2}, {950, 2}}, 950},
      {"dust before the cursor, across the wrap", {{300, 1}}, 300},
  };
  for (const Case& c : cases) {
    fill_pool();
    for (auto [slot, type] : c.particles) BITTYPE[slot] = type;
    BITN = 700;
    NEWOBJ(KIND_LASER, 100, 200, 0, 0, 0);
    EXPECT_EQ(BITN, c.expected) << c.what;
    EXPECT_EQ(bit_kind(c.expected), KIND_LASER) << c.what;
    // The slot must lose its particle mark, or the next request in a full pool could overwrite the
    // new laser.
    EXPECT_EQ(BITTYPE[c.expected], 0) << c.what;
  }
}

// The dust in 701 is the very next slot, yet the search runs on to the free slot 1500: a particle
// is given up only after a whole lap finds nothing free.
TEST_F(Pool, AFreeSlotWinsOverParticlesInTheFirstLap) {
  fill_pool();
  BITTYPE[701] = 1;
  BITX[1500] = BITFREE;
  BITN = 700;
  NEWOBJ(KIND_POINTS, 10, 10, 0, 0, 0);
  EXPECT_EQ(BITN, 1500);
  EXPECT_EQ(BITTYPE[701], 1);
}

// A repeat is recognised by place and by BITZ still being the first image. Here the pass is
// imitated by raising BITZ by one, after which the old explosion no longer blocks a new one at
// (50, 60).
TEST_F(Pool, AnExplosionNotYetAdvancedAtTheSameSpotIsNotRepeated) {
  NEWOBJ(KIND_EXPLOSION, 50, 60, 1, 2, 0);
  NEWOBJ(KIND_EXPLOSION, 50, 60, 1, 2, 0);
  EXPECT_EQ(slots_of(KIND_EXPLOSION).size(), 1u);
  NEWOBJ(KIND_EXPLOSION, 51, 60, 0, 0, 0);  // another spot
  EXPECT_EQ(slots_of(KIND_EXPLOSION).size(), 2u);
  // Once advanced by the pass to its second frame, the same request makes a second one.
  BITZ[slots_of(KIND_EXPLOSION).front()] = KIND_EXPLOSION + 1;
  const MZINTEGER before = BITN;
  NEWOBJ(KIND_EXPLOSION, 50, 60, 1, 2, 0);
  // One is the explosion at (51, 60), the other the new one at (50, 60).
  EXPECT_EQ(slots_of(KIND_EXPLOSION).size(), 2u);
  EXPECT_EQ(slots_of(KIND_EXPLOSION + 1).size(), 1u);
  EXPECT_EQ(BITN, before + 1);
  // A thrown-away request still moves the cursor onto the slot it found.
  NEWOBJ(KIND_EXPLOSION, 50, 60, 1, 2, 0);
  EXPECT_EQ(BITN, before + 2);
  EXPECT_FALSE(bit_live(before + 2));
}

// Cells are 40 x 20 pixels, so cell (3, 4) has its corner at (120, 80). Each kind adds its own
// offset: 57 lands at (125, 75), 152 at (125, 82) and 20 at (130, 80).
TEST_F(Pool, EveryKindGetsItsFields) {
  IX = 3;
  IY = 4;
  SHIPSPEED = 70;
  LEVEL = 2;
  WINSCORE[2] = 13;
  // The value argument ends up in BITA for shots and ducks, while ships 57 and 152 get SHIPSPEED
  // there. An expected a of -1 means the field was not written. Kind 123 is stored as 121, so its
  // z differs from the kind asked for.
  struct Case {
    MZINTEGER kind, value;
    double x, y, xv, yv, z, zv, a;
  };
  // Ships take their place from the cell (3, 4); the rest from (X, Y) = (100, 200).
  const Case cases[] = {
      {57, 0, 125, 75, 10, 0, 57, 0, 70},   {63, 0, 100, 200, 0, -25, 63, 0, -1},
      {73, 0, 100, 200, 1.5, -2.5, 73, 1, -1}, {85, 0, 100, 200, 0, 2, 85, 0, -1},
      {97, 0, 100, 200, 0, 2, 97, 0, -1},   {190, 0, 100, 200, 0, 2, 190, 0, -1},
      {205, 0, 100, 200, 0, 2, 205, 0, -1}, {119, 2, 100, 200, 0, 0, 119, 0, 2},
      {121, 10, 100, 200, -4, 0, 121, 0, 10}, {122, 7, 100, 200, 4, 0, 122, 0, 7},
      {123, 3, 100, 200, -4, 0, 121, 0, 3}, {130, 0, 100, 200, 0, -15, 130, 0, -1},
      {152, 0, 125, 82, 0, 0, 152, 1, 70},  {20, 0, 130, 80, 0, 0, 20, 0, -1},
      {1000, 0, 130, 80, 0, 0, 1000, 0, -1},
  };
  for (const Case& c : cases) {
    clear_objects();
    // The pool is empty, so the object will land one past the cursor, or in slot 0 after BITMAX.
    // The marker has to be set there before the call.
    BITA[BITN + 1 > BITMAX ? 0 : BITN + 1] = -1;  // kinds without BITA leave it
    NEWOBJ(c.kind, 100, 200, 1.5, -2.5, c.value);
    const MZINTEGER n = BITN;
    EXPECT_EQ(BITX[n], c.x) << c.kind;
    EXPECT_EQ(BITY[n], c.y) << c.kind;
    EXPECT_EQ(BITXV[n], c.xv) << c.kind;
    EXPECT_EQ(BITYV[n], c.yv) << c.kind;
    EXPECT_EQ(BITZ[n], c.z) << c.kind;
    EXPECT_EQ(BITZV[n], c.zv) << c.kind;
    EXPECT_EQ(BITA[n], c.a) << c.kind;
    EXPECT_EQ(BITTYPE[n], 0) << c.kind;
  }
}

// Under a seed, the drifting ships sent take every hue of their row.
TEST_F(Pool, DriftingAndHuntingShipsDrawTheirDriftAndColour) {
  IX = 1;
  IY = 2;
  RANDSEED = 7;
  std::set<double> hues;
  for (MZINTEGER kind : {139, 141}) {
    for (int i = 0; i < 50; ++i) {
      NEWOBJ(kind, 0, 0, 0, 0, 0);
      const MZINTEGER n = BITN;
      EXPECT_EQ(BITX[n], 52);
      EXPECT_EQ(BITY[n], 43);
      // The drift is a whole number of 300ths from -30 to 30, so 0.07 is 21/300. The next check
      // holds the step, this one the range.
      EXPECT_LE(std::fabs(BITZV[n]), 0.1 + 1e-12);
      EXPECT_NEAR(std::round(BITZV[n] * 300), BITZV[n] * 300, 1e-9);
      if (kind == 139) {
        EXPECT_GE(BITAV[n], 0);
        EXPECT_LE(BITAV[n], 5);
        EXPECT_EQ(BITAV[n], std::trunc(BITAV[n]));
        hues.insert(BITAV[n]);
      }
    }
  }
  // Fifty ships of kind 139 must between them show each hue; the fixed seed keeps the draws the
  // same from run to run.
  EXPECT_EQ(hues.size(), size_t(ship_row(139)->start.hues));
}

TEST_F(Pool, DucksRestartTheirRowsTimerAndPlayTheDuckSound) {
  // The reset frees the timers.
  DUCKTIMER = new TTIMER();
  DUCKTIMER2 = new TTIMER();
  DUCKTIMER3 = new TTIMER();
  TTIMER &t1 = *DUCKTIMER, &t2 = *DUCKTIMER2, &t3 = *DUCKTIMER3;
  for (TTIMER* t : {&t1, &t2, &t3}) t->RESTART();
  advance(5.0);
  // The rows go 3, 2, 1 so that the timers not yet restarted still read about 5 seconds, which
  // shows that a duck leaves the other rows' timers alone.
  NEWOBJ(KIND_DUCK_ROW3, 640, 361, 0, 0, 10);
  EXPECT_LT(t3.GETELAPSED(), 0.5);
  EXPECT_GT(t1.GETELAPSED(), 4.5);
  EXPECT_GT(t2.GETELAPSED(), 4.5);
  NEWOBJ(KIND_DUCK_ROW2, -30, 234, 0, 0, 10);
  EXPECT_LT(t2.GETELAPSED(), 0.5);
  EXPECT_GT(t1.GETELAPSED(), 4.5);
  NEWOBJ(KIND_DUCK_ROW1, 640, 107, 0, 0, 10);
  EXPECT_LT(t1.GETELAPSED(), 0.5);
  EXPECT_EQ(sounds(), (std::vector<MZINTEGER>{DUCKSOUND, DUCKSOUND, DUCKSOUND}));
  delete DUCKTIMER;
  DUCKTIMER = nullptr;
  NEWOBJ(KIND_DUCK_ROW1, 640, 107, 0, 0, 10);  // a timer the program has not made is made and started
  // t1 refers to the deleted timer by now, so the new one is read through DUCKTIMER.
  ASSERT_NE(DUCKTIMER, nullptr);
  EXPECT_LT(DUCKTIMER->GETELAPSED(), 0.5);
  // Two ducks of row 1 and the one of row 3, which is stored under row 1's kind.
  EXPECT_EQ(slots_of(KIND_DUCK_ROW1).size(), 3u);
}

// A positive value is turned into points through the level's WINSCORE: 10 with 10 gives 100, kept
// in BITB for display and added to SCORE by NEWOBJ itself. A negative value stays in BITB as a
// code for a name.
TEST_F(Pool, AScoreTextAddsItsPointsAtOnceAndANameCodeAddsNothing) {
  LEVEL = 1;
  WINSCORE[1] = 10;
  NEWOBJ(KIND_FLOATING_TEXT, 300, 400, 0, 0, 10);
  EXPECT_EQ(BITB[BITN], 100);
  EXPECT_EQ(SCORE, 100);
  EXPECT_EQ(BITYV[BITN], -0.5);
  EXPECT_EQ(BITZV[BITN], 0);
  NEWOBJ(KIND_FLOATING_TEXT, 300, 400, 0, 0, -5);
  EXPECT_EQ(BITB[BITN], -5);
  NEWOBJ(KIND_FLOATING_TEXT, 300, 400, 0, 0, 0);
  EXPECT_EQ(BITB[BITN], 0);
  EXPECT_EQ(SCORE, 100);
  // A level outside the points table pays nothing instead of reading past it.
  LEVEL = 500;
  NEWOBJ(KIND_FLOATING_TEXT, 300, 400, 0, 0, 10);
  EXPECT_EQ(BITB[BITN], 0);
  EXPECT_EQ(SCORE, 100);
}

TEST_F(Pool, BothCountsSeeOnlyLiveSlotsAndTheSecondOnlyShipsAndRichPickups) {
  const MZINTEGER kinds[] = {57, 139, 144, 152, 161, 85, 94, 95, 97, 86, 63, 70, 20, 145, 162};
  MZINTEGER n = 0;
  // BITZ can hold a fraction, as turning debris does, so a kind is its whole part: 161.5 must
  // still count as 161.
  for (MZINTEGER k : kinds) {
    BITX[n] = 10;
    BITZ[n++] = k + 0.5;
  }
  // A free slot keeps its old BITZ. Only BITX tells that it is free, so this leftover ship kind
  // must not be counted.
  BITX[n] = BITFREE;
  BITZ[n] = 57;
  EXPECT_EQ(BITCOUNT(), 15);
  EXPECT_EQ(BITCOUNT2(), 9);
}

TEST_F(Pool, DustIsPlacedInTheCellOnlyWhenAskedAndAtTheWallOtherwise) {
  IX = 5;
  IY = 7;
  NEWDUST(0, 0, 9, -6, 0, 40, true);
  ASSERT_EQ(live_slots().size(), 40u);
  for (MZINTEGER n : live_slots()) {
    EXPECT_GE(BITX[n], 200);
    EXPECT_LT(BITX[n], 240);
    EXPECT_GE(BITY[n], 140);
    EXPECT_LT(BITY[n], 160);
    EXPECT_EQ(BITTYPE[n], 1);
    EXPECT_GE(BITTIMER[n], 20);
    EXPECT_LE(BITTIMER[n], 29);
    // A particle gets a third of the speed passed in, plus up to 3 either way: 9 gives 0 to 6, and
    // -6 gives -5 to 1.
    EXPECT_GE(BITXV[n], 3 - 3);
    EXPECT_LE(BITXV[n], 3 + 3);
    EXPECT_GE(BITYV[n], -2 - 3);
    EXPECT_LE(BITYV[n], -2 + 3);
    EXPECT_TRUE(bit_kind(n) >= 64 && bit_kind(n) <= 66);
  }
  // A ball blown up at the left wall passes X = 0: its dust starts there.
  clear_objects();
  NEWDUST(0, 300, 0, 0, 3, 3, false);
  const std::vector<MZINTEGER> live = live_slots();
  ASSERT_EQ(live.size(), 3u);
  for (size_t i = 0; i < live.size(); ++i) {
    EXPECT_EQ(BITX[live[i]], 0);
    EXPECT_EQ(BITY[live[i]], 300);
    EXPECT_EQ(BITZ[live[i]], 98 + double(i));  // set 3 gives 98, 99, 100 in turn
  }
}

TEST_F(Pool, DustSetsGiveTheirImages) {
  struct Case {
    MZINTEGER set, first;
  };
  // Low set numbers are looked up, while 1157 and 1172 are themselves the first image. A set has
  // three images in a row.
  const Case cases[] = {{0, 64}, {1, 67}, {2, 136}, {4, 127}, {5, 146}, {6, 149}, {1157, 1157}, {1172, 1172}};
  for (const Case& c : cases) {
    clear_objects();
    NEWDUST(10, 10, 0, 0, c.set, 30, false);
    for (MZINTEGER n : live_slots()) {
      EXPECT_GE(bit_kind(n), c.first) << c.set;
      EXPECT_LE(bit_kind(n), c.first + 2) << c.set;
      EXPECT_TRUE(is_dust_kind(bit_kind(n))) << c.set;
    }
  }
}

TEST_F(Pool, ParticlesNeverSearchAndThinOutUnderHeat) {
  // An occupied next slot costs that particle; the cursor moves on.
  BITN = 10;
  BITX[12] = 5;
  BITZ[12] = 20;
  // Three particles try slots 11, 12 and 13, one each. Slot 12 is taken, so only two are made, and
  // the 12 listed below is the older object.
  NEWDUST(10, 10, 0, 0, 0, 3, false);
  EXPECT_EQ(BITN, 13);
  EXPECT_EQ(live_slots(), (std::vector<MZINTEGER>{11, 12, 13}));
  BITX[14] = 5;
  NEWBIT(0, 0, 0);
  EXPECT_EQ(BITN, 14);
  EXPECT_EQ(BITZ[14], 0);  // the live slot is left alone
  // With the debris setting off nothing is made and the cursor stays.
  SHOWDEBRI = 0;
  NEWDUST(10, 10, 0, 0, 0, 3, false);
  NEWBIT(0, 0, 0);
  EXPECT_EQ(BITN, 14);
  // Heat keeps about 35 particles of 100.
  SHOWDEBRI = 1;
  FLAMEMODE = 1;
  clear_objects();
  // The 1000 tries fit in the 2001 slots without meeting each other, so the loss comes from the
  // heat alone. The bounds leave room for chance around 350.
  for (int i = 0; i < 10; ++i) NEWDUST(10, 10, 0, 0, 0, 100, false);
  const size_t made = live_slots().size();
  EXPECT_GT(made, 300u);
  EXPECT_LT(made, 400u);
  clear_objects();
  BITN = 0;
  for (int i = 0; i < 1000; ++i) NEWBIT(1, 0, 0);
  EXPECT_GT(live_slots().size(), 300u);
  EXPECT_LT(live_slots().size(), 400u);
}

TEST_F(Pool, DebrisStartsAtTheCellCornerTurningWithinAThirdOfAnImage) {
  IX = 2;
  IY = 3;
  struct Case {
    MZINTEGER set, first;
  };
  const Case cases[] = {{0, 162}, {1, 4}, {2, 40}, {1013, 1013}, {1145, 1145}};
  for (const Case& c : cases) {
    // Image, timer, speed and turn are drawn at random, so each set is tried repeatedly against
    // the limits of its ranges.
    for (int i = 0; i < 20; ++i) {
      clear_objects();
      NEWBIT(c.set, 12, 0);
      const MZINTEGER n = BITN;
      ASSERT_TRUE(bit_live(n)) << c.set;
      EXPECT_EQ(BITX[n], 80);
      EXPECT_EQ(BITY[n], 60);
      EXPECT_EQ(BITTYPE[n], 2);
      EXPECT_GE(BITTIMER[n], 15);
      EXPECT_LE(BITTIMER[n], 24);
      EXPECT_GE(bit_kind(n), c.first) << c.set;
      // Debris sets have 12 images, so set 1 covers 4 to 15.
      EXPECT_LE(bit_kind(n), c.first + 11) << c.set;
      EXPECT_LE(std::fabs(BITZV[n]), 1.0 / 3 + 1e-12);
      // As with dust, a third of the given 12, plus up to 3 either way.
      EXPECT_GE(BITXV[n], 4 - 3);
      EXPECT_LE(BITXV[n], 4 + 3);
      EXPECT_TRUE(is_debris_kind(bit_kind(n)));
    }
  }
}

}  // namespace
}  // namespace gameobjects
