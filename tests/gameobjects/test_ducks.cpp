// Ducks: rows of eleven spaced by their follower points, speeds by difficulty, escape damage, freeze and the end of time.
#include <set>

#include "tests/gameobjects/gameobjects_fixture.h"
#include "brellies/core/bmodes.h"

namespace gameobjects {
namespace {

class Ducks : public GameObjects {
 protected:
  void SetUp() override {
    GameObjects::SetUp();
    put_sprites(KIND_DUCK_ROW1, KIND_DUCK_ROW2, 30, 20);
    put_sprites(KIND_DUCK_SHOT, KIND_DUCK_SHOT_LAST, 30, 14);
    GAMELEVELMODE = MODE_DUCK_SHOOTING_RANGE;
    LEFT = 1;
    SHIPDIFFICULTY = 3;
  }
  // Runs the pass until no duck is left (at most FRAMES), noting each new duck's
  // slot and where the duck before it was when it came.
  struct Row {
    int ducks = 0;
    std::vector<double> leader_x;  // the previous duck's x when each follower appeared
  };
  static Row run_row(int frames = 3000) {
    Row row;
    std::set<MZINTEGER> seen;
    MZINTEGER last = -1;
    for (int f = 0; f < frames; ++f) {
      const double leader = last >= 0 ? BITX[last] : 0;
      SETBITS();
      for (MZINTEGER n = 0; n <= BITMAX; ++n) {
        if (!bit_live(n) || bit_kind(n) < 121 || bit_kind(n) > 124 || seen.count(n)) continue;
        seen.insert(n);
        ++row.ducks;
        if (last >= 0) row.leader_x.push_back(leader);
        last = n;
      }
      bool any = false;
      for (MZINTEGER n = 0; n <= BITMAX; ++n) any = any || (bit_live(n) && bit_kind(n) >= 121);
      if (!any) break;
    }
    return row;
  }
};

TEST_F(Ducks, ARowSendsElevenDucksSpacedByItsFollowerPoint) {
  struct Case {
    MZINTEGER kind;
    double x, y;
  };
  const Case cases[] = {{121, 640, DUCKROW1}, {122, -30, DUCKROW2}, {123, 640, DUCKROW3}};
  for (const Case& c : cases) {
    clear_objects();
    BITN = 0;
    PADDLEHEALTH = 1000.0;
    NEWOBJ(c.kind, c.x, c.y, 0, 0, 10);
    const Row row = run_row();
    EXPECT_EQ(row.ducks, 11) << c.kind;
    ASSERT_EQ(row.leader_x.size(), 10u);
    // The follower comes in the frame the leader passed its point (4 pixels a frame, then moved again: the
    // leader's x before that pass).
    for (double x : row.leader_x) {
      if (c.kind == 122)
        EXPECT_TRUE(x > 136 && x <= 140) << x;
      else
        EXPECT_TRUE(x + 30 >= 500 && x + 30 < 504) << c.kind << " " << x;
    }
    EXPECT_EQ(PADDLEHEALTH, 1000.0 - 11 * 20.0) << c.kind;  // every duck escaped
  }
}

TEST_F(Ducks, TheThirdRowFliesLeftAsImage121) {
  NEWOBJ(KIND_DUCK_ROW3, 640, DUCKROW3, 0, 0, 0);
  EXPECT_EQ(bit_kind(BITN), 121);
  EXPECT_EQ(BITXV[BITN], -4.0);
}

TEST_F(Ducks, DifficultySetsTheSpeed) {
  struct Case {
    MZINTEGER difficulty;
    int frames;
  };
  const Case cases[] = {{3, 160}, {2, 240}, {1, 480}};
  for (const Case& c : cases) {
    SHIPDIFFICULTY = c.difficulty;
    clear_objects();
    NEWOBJ(KIND_DUCK_ROW1, 640, DUCKROW1, 0, 0, 0);
    const MZINTEGER n = BITN;
    for (int f = 0; f < c.frames; ++f) update_duck(n, KIND_DUCK_ROW1);
    EXPECT_NEAR(BITX[n], 0, 1e-9) << c.difficulty;
  }
}

TEST_F(Ducks, OnlyAnUnshotDuckEscapingHurtsAVulnerablePaddle) {
  struct Case {
    MZINTEGER kind, dead, invincible;
    double x, xv;
    double health;
  };
  const Case cases[] = {
      {121, 0, 0, -30, -4, 80},  {122, 0, 0, 636, 4, 80},  {123, 0, 0, -30, -4, 100}, {124, 0, 0, 636, 4, 100},
      {121, 0, 1, -30, -4, 100}, {121, 1, 0, -30, -4, 100}, {121, 0, 0, -26, -4, 100},
  };
  for (const Case& c : cases) {
    clear_objects();
    PADDLEHEALTH = 100.0;
    DEADPADDLEMODE = c.dead;
    INVINCIBLEPADDLE = c.invincible;
    place(0, c.kind, c.x, DUCKROW1, c.xv, 0);
    update_duck(0, c.kind);
    EXPECT_EQ(bit_live(0), c.x == -26) << c.kind;
    EXPECT_EQ(PADDLEHEALTH, c.health) << c.kind << " " << c.dead << c.invincible;
  }
}

TEST_F(Ducks, FreezeAndTheEndOfTimeStopTheFollowers) {
  struct Case {
    MZINTEGER freeze, left;
    double x_after;
    bool follower;
  };
  const Case cases[] = {{1, 1, 400, false}, {0, 0, 396, false}, {0, 1, 396, true}};
  for (const Case& c : cases) {
    clear_objects();
    FREEZEMODE = c.freeze;
    LEFT = c.left;
    place(0, KIND_DUCK_ROW1, 400, DUCKROW1, -4, 0);
    BITA[0] = 5;
    update_duck(0, KIND_DUCK_ROW1);
    EXPECT_EQ(BITX[0], c.x_after) << c.freeze << c.left;
    EXPECT_EQ(slots_of(121).size(), c.follower ? 2u : 1u) << c.freeze << c.left;
    EXPECT_EQ(BITA[0], c.follower ? 0 : 5) << c.freeze << c.left;
  }
  // A shot duck still sends its follower, one less than it carried.
  clear_objects();
  FREEZEMODE = 0;
  place(0, KIND_DUCK_SHOT, 400, DUCKROW1, -4, 0);
  BITA[0] = 5;
  update_duck(0, KIND_DUCK_SHOT);
  ASSERT_EQ(slots_of(121).size(), 1u);
  EXPECT_EQ(BITA[slots_of(121).front()], 4);
}

TEST_F(Ducks, AShotDuckSitsOnTheLiveDucksBottomLine) {
  clear_screen();
  place(0, KIND_DUCK_SHOT, 200, DUCKROW1, -4, 0);
  update_duck(0, KIND_DUCK_SHOT);
  EXPECT_FALSE(drawn_at(196, DUCKROW1, 226, DUCKROW1 + 5));
  EXPECT_TRUE(drawn_at(196, DUCKROW1 + 6, 226, DUCKROW1 + 19));
}

}  // namespace
}  // namespace gameobjects
